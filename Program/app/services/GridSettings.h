#pragma once

#include <QObject>

namespace Vorn {

// GridSettings: the process-wide drafting grid (shown, spacing, snapping to
// it), kept in the "Grid" group of config.ini. Every setter that changes a
// value saves the whole group at once, so the file always holds the last
// values set. Changes made to the file by other processes are not seen.
// GUI thread only.
class GridSettings : public QObject
{
    Q_OBJECT

public:
    static GridSettings *instance();

    // Reads the group (a spacing that is not above 0, or no number, gives 100.0).
    void load();
    void save() const;

    bool visible() const { return m_visible; }
    // Scene units (0.1 mm): 100.0 is 10 mm. Always above 0.
    double spacingSu() const { return m_spacingSu; }
    bool snapToGrid() const { return m_snapToGrid; }

    void setVisible(bool visible);
    // Ignored when not above 0 or fuzzy-equal to the current spacing.
    void setSpacingSu(double spacing);
    void setSnapToGrid(bool on);

signals:
    void changed();
    void snapToGridChanged(bool on);

private:
    GridSettings();

    bool m_visible = true;
    double m_spacingSu = 100.0;
    bool m_snapToGrid = false;
};

} // namespace Vorn
