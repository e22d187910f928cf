#pragma once

#include "library/PickerPopupBase.h"

#include <QList>
#include <QString>

namespace Vorn {

class LibrarySource;

// FixturePickerPopup: picks the fixture type the lighting device tool places:
// every "Lighting Device" item of the sources whose items live outside the
// document, searched by name and folder. The main window keeps one and shows
// it again for each request.
class FixturePickerPopup : public PickerPopupBase
{
    Q_OBJECT

public:
    struct Entry
    {
        QString sourceId;
        QString itemId;
        QString name;
        QString folder;
    };

    explicit FixturePickerPopup(QWidget *parent = nullptr);

    // Collects the entries afresh, clears the search and shows the popup over
    // the anchor (null: the parent).
    void showAt(const QList<LibrarySource *> &sources, QWidget *anchor);
    const QList<Entry> &entries() const { return m_entries; }

Q_SIGNALS:
    // After the popup hid itself.
    void fixtureChosen(const QString &sourceId, const QString &itemId, const QString &displayName);

protected:
    void rowChosen(int entry) override;

private:
    QList<Entry> m_entries;
};

} // namespace Vorn
