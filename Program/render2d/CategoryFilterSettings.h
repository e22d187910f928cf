#pragma once

#include <QObject>

namespace Vorn {

// CategoryFilterSettings: the process-wide view mode of each organisation
// category (0 design layer, 1 object type, 2 department), kept in the
// application settings under "CategoryFilter/...". A mode says how objects on
// a non-active item of that category are shown: 0 "Active Only" (hidden),
// 1 "Active & Translucent Others" (faded, not selectable), 2 "All Visible".
// The 2D and 3D views follow `changed`; GUI thread only.
class CategoryFilterSettings : public QObject
{
    Q_OBJECT

public:
    enum Category : int { DesignLayer = 0, ObjectType = 1, Department = 2 };
    enum Mode : int { ActiveOnly = 0, ActiveAndTranslucentOthers = 1, AllVisible = 2 };

    // instance: created and loaded on first use, destroyed at program exit.
    static CategoryFilterSettings *instance();

    [[nodiscard]] int mode(int category) const;
    // setMode: stores, saves and announces a change; nothing when unchanged.
    void setMode(int category, int mode);
    // load: values outside 0 to 2 (and missing ones) read as All Visible.
    void load();
    void save() const;

    int modes[3] = {AllVisible, AllVisible, AllVisible};

Q_SIGNALS:
    void changed();

private:
    CategoryFilterSettings();
};

} // namespace Vorn
