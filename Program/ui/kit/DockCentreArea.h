#pragma once

#include <QList>
#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace Vorn {

class DockWidget;

// DockCentreArea: the central widget of a docked main window: the docks of
// the centre area (the drawing views) as tabs over one stack. A closed dock
// keeps its place in the order but shows no tab; the tab row is shown only
// while more than one dock is open.
class DockCentreArea : public QWidget
{
    Q_OBJECT

public:
    explicit DockCentreArea(QWidget *parent = nullptr);

    void addDock(DockWidget *dock);
    void removeDock(DockWidget *dock);
    void setDockOpen(DockWidget *dock, bool open);
    void setCurrentDock(DockWidget *dock);
    // Puts the docks in this order (docks not named keep their relative order
    // after them).
    void reorder(const QList<DockWidget *> &order);

    QList<DockWidget *> docks() const { return m_docks; }
    DockWidget *currentDock() const;
    QTabBar *tabBar() const { return m_tabs; }

Q_SIGNALS:
    void currentDockChanged(Vorn::DockWidget *dock);

private:
    void rebuildTabs();

    QList<DockWidget *> m_docks;
    QList<bool> m_open;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_stack = nullptr;
    bool m_rebuilding = false;
};

} // namespace Vorn
