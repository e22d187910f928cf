#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QMainWindow;

namespace Vorn {

class DockCentreArea;
class DockWidget;
struct DockLayoutContainer;
struct DockLayoutNode;

// DockManager: the docking layer of the main window, on QMainWindow and
// QDockWidget. Panels go into the four outer areas (nested splits and tabs as
// QMainWindow lays them out, floating windows of their own); the drawing
// views go into the centre area, a tab stack that is the window's central
// widget. Docks are known by their object names, which are the keys of saved
// states.
//
// saveState writes an XML document (compressed with qCompress) that records
// every dock's closed state, the centre tabs and the QMainWindow's own state.
// restoreState takes that, or a layout drawn by hand as nested "Container",
// "Splitter" and "Area" elements (the shipped default layouts), and refuses a
// document it cannot read without changing anything.
class DockManager : public QObject
{
    Q_OBJECT

public:
    enum DockWidgetArea {
        NoDockWidgetArea = 0x0,
        LeftDockWidgetArea = 0x1,
        RightDockWidgetArea = 0x2,
        TopDockWidgetArea = 0x4,
        BottomDockWidgetArea = 0x8,
        CenterDockWidgetArea = 0x10,
        OuterDockAreas = 0xf,
        AllDockAreas = 0x1f,
    };

    explicit DockManager(QMainWindow *window);
    ~DockManager() override;

    QMainWindow *mainWindow() const { return m_window; }
    DockCentreArea *centreArea() const { return m_centre; }

    // Adds the dock at an outer edge of the window, or below / above / right /
    // left of relativeTo when given (the area must then be the direction).
    void addDockWidget(DockWidgetArea area, DockWidget *dock, DockWidget *relativeTo = nullptr);
    // Adds the dock as the last tab of the group that holds target (the centre
    // area when target is a centre dock).
    void addDockWidgetTabToArea(DockWidget *dock, DockWidget *target);
    // Adds the dock in a floating window of its own.
    void addDockWidgetFloating(DockWidget *dock);
    void removeDockWidget(DockWidget *dock);

    QMap<QString, DockWidget *> dockWidgetsMap() const;
    QList<DockWidget *> dockWidgets() const;
    DockWidget *findDockWidget(const QString &objectName) const;
    DockWidgetArea dockWidgetArea(DockWidget *dock) const;

    [[nodiscard]] QByteArray saveState(int version = 0) const;
    // False, changing nothing, when the state cannot be read or does not fit.
    [[nodiscard]] bool restoreState(const QByteArray &state, int version = 0);

    // The style sheet of the docks and their separators (the window's).
    void setStyleSheet(const QString &styleSheet);

    // Called by DockWidget.
    void setCentreDockOpen(DockWidget *dock, bool open);
    void setCurrentCentreDock(DockWidget *dock);
    void forgetDockWidget(DockWidget *dock);

Q_SIGNALS:
    void dockWidgetAdded(Vorn::DockWidget *dock);
    void floatingWidgetCreated(Vorn::DockWidget *dock);
    void stateRestored();

private:
    void adopt(DockWidget *dock, bool centre);
    bool restoreSavedState(const QByteArray &xml, int version);
    bool restoreLayout(const QList<DockLayoutContainer> &containers);
    void placeSubtree(const DockLayoutNode &node, int qtArea);
    void buildInside(const DockLayoutNode &node);
    void sizeSubtree(const DockLayoutNode &node);
    DockWidget *firstKnownDock(const DockLayoutNode &node) const;

    QMainWindow *m_window = nullptr;
    DockCentreArea *m_centre = nullptr;
    QList<QPointer<DockWidget>> m_docks;
};

} // namespace Vorn
