// DockManager::restoreLayout: a layout of nested splitters (the shape the
// default layouts are drawn in) mapped onto the QMainWindow's areas. The area
// holding the drawing views is the centre; along the path from the root to it,
// panes before the centre's pane go to the left (side by side) or top (stacked)
// area and panes after it to the right or bottom area. Which area owns the
// window's corners follows which split is outermost.

#include "ui/kit/DockManager.h"

#include "ui/kit/DockCentreArea.h"
#include "ui/kit/DockLayoutTree.h"
#include "ui/kit/DockWidget.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>

#include <climits>

namespace Vorn {

namespace {

struct DockManagerLayoutArea
{
    bool used = false;
    int depth = INT_MAX;
    DockLayoutNode subtree;
    int extent = 0;
};

bool dockManagerLayoutPath(const DockLayoutNode &node, const QSet<QString> &centreNames, QList<int> *path)
{
    if (node.isArea) {
        for (const QString &name : node.docks) {
            if (centreNames.contains(name))
                return true;
        }
        return false;
    }
    for (int i = 0; i < node.children.size(); ++i) {
        path->append(i);
        if (dockManagerLayoutPath(node.children[i], centreNames, path))
            return true;
        path->removeLast();
    }
    return false;
}

// Panes [from, to) of a splitter as one subtree (the pane itself when single).
DockLayoutNode dockManagerLayoutSlice(const DockLayoutNode &splitter, int from, int to, int *extent)
{
    *extent = 0;
    for (int i = from; i < to; ++i)
        *extent = dockLayoutAddSizes(*extent, i < splitter.sizes.size() ? splitter.sizes[i] : 0);
    if (to - from == 1)
        return splitter.children[from];
    DockLayoutNode slice;
    slice.horizontal = splitter.horizontal;
    slice.children = splitter.children.mid(from, to - from);
    slice.sizes = splitter.sizes.mid(from, to - from);
    return slice;
}

// Adds a subtree to an area; a deeper one lies nearer the centre.
void dockManagerLayoutAssign(DockManagerLayoutArea &area, const DockLayoutNode &subtree, int extent, int depth,
                             bool horizontal, bool nearCentreLast)
{
    if (!area.used) {
        area.used = true;
        area.depth = depth;
        area.subtree = subtree;
        area.extent = extent;
        return;
    }
    DockLayoutNode joined;
    joined.horizontal = horizontal;
    if (nearCentreLast) {
        joined.children = {area.subtree, subtree};
        joined.sizes = {area.extent, extent};
    } else {
        joined.children = {subtree, area.subtree};
        joined.sizes = {extent, area.extent};
    }
    area.subtree = joined;
    area.extent = dockLayoutAddSizes(area.extent, extent);
}

} // namespace

bool DockManager::restoreLayout(const QList<DockLayoutContainer> &containers)
{
    const DockLayoutContainer *main = nullptr;
    for (const DockLayoutContainer &container : containers) {
        if (!container.floating) {
            main = &container;
            break;
        }
    }
    if (!main)
        return false;
    QSet<QString> centreNames;
    bool anyKnown = false;
    for (DockWidget *dock : dockWidgets()) {
        if (dock->isCentreDock())
            centreNames.insert(dock->objectName());
    }
    for (const DockLayoutContainer &container : containers) {
        for (const QString &name : container.root.allDocks())
            anyKnown = anyKnown || findDockWidget(name);
    }
    QList<int> path;
    if (!anyKnown || !dockManagerLayoutPath(main->root, centreNames, &path))
        return false;

    // Areas by index: left, right, top, bottom.
    DockManagerLayoutArea areas[4];
    const DockLayoutNode *node = &main->root;
    const DockLayoutNode *centreNode = nullptr;
    for (int depth = 0; depth <= path.size(); ++depth) {
        if (depth == path.size()) {
            centreNode = node;
            break;
        }
        const int k = path[depth];
        const int before = node->horizontal ? 0 : 2;
        const int after = node->horizontal ? 1 : 3;
        int extent = 0;
        if (k > 0) {
            const DockLayoutNode slice = dockManagerLayoutSlice(*node, 0, k, &extent);
            dockManagerLayoutAssign(areas[before], slice, extent, depth, node->horizontal, true);
        }
        if (k + 1 < node->children.size()) {
            const DockLayoutNode slice = dockManagerLayoutSlice(*node, k + 1, int(node->children.size()), &extent);
            dockManagerLayoutAssign(areas[after], slice, extent, depth, node->horizontal, false);
        }
        node = &node->children[k];
    }

    // Every outer dock leaves the window and comes back where the layout says.
    const QList<DockWidget *> docks = dockWidgets();
    for (DockWidget *dock : docks) {
        if (!dock->isCentreDock())
            m_window->removeDockWidget(dock);
    }
    const Qt::DockWidgetArea qtAreas[4] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea,
                                           Qt::BottomDockWidgetArea};
    for (int i = 0; i < 4; ++i) {
        if (areas[i].used)
            placeSubtree(areas[i].subtree, qtAreas[i]);
    }
    QHash<QString, bool> closedByName;
    QHash<QString, QString> currentByDock;
    const auto collect = [&closedByName, &currentByDock](const DockLayoutNode &root, auto &&self) -> void {
        if (root.isArea) {
            for (int i = 0; i < root.docks.size(); ++i) {
                closedByName.insert(root.docks[i], i < root.closed.size() && root.closed[i]);
                currentByDock.insert(root.docks[i], root.current);
            }
            return;
        }
        for (const DockLayoutNode &child : root.children)
            self(child, self);
    };
    for (const DockLayoutContainer &container : containers)
        collect(container.root, collect);
    for (const DockLayoutContainer &container : containers) {
        if (!container.floating)
            continue;
        for (const QString &name : container.root.allDocks()) {
            DockWidget *dock = findDockWidget(name);
            if (!dock || dock->isCentreDock())
                continue;
            m_window->addDockWidget(Qt::RightDockWidgetArea, dock);
            dock->QDockWidget::setFloating(true);
            if (container.geometry.isValid())
                dock->setGeometry(container.geometry);
        }
    }
    for (DockWidget *dock : docks) {
        if (dock->isCentreDock())
            continue;
        if (!closedByName.contains(dock->objectName())) {
            // Not in this layout: kept in the window, closed.
            m_window->addDockWidget(Qt::RightDockWidgetArea, dock);
            dock->hide();
            dock->setClosedState(true);
            continue;
        }
        const bool closed = closedByName.value(dock->objectName());
        dock->setVisible(!closed);
        dock->setClosedState(closed);
    }
    for (DockWidget *dock : docks) {
        const QString current = currentByDock.value(dock->objectName());
        if (!dock->isCentreDock() && !dock->isClosed() && current == dock->objectName())
            dock->raise();
    }

    // The centre's tabs in the layout's order, open as the layout says.
    QList<DockWidget *> order;
    for (const QString &name : centreNode->docks) {
        if (DockWidget *dock = findDockWidget(name); dock && dock->isCentreDock())
            order.append(dock);
    }
    m_centre->reorder(order);
    for (DockWidget *dock : m_centre->docks())
        setCentreDockOpen(dock, closedByName.contains(dock->objectName()) && !closedByName.value(dock->objectName()));
    if (DockWidget *current = findDockWidget(centreNode->current); current && current->isCentreDock())
        m_centre->setCurrentDock(current);

    // Corners: the area split off nearer the root owns them.
    const auto depthOf = [&areas](int i) { return areas[i].used ? areas[i].depth : INT_MAX; };
    m_window->setCorner(Qt::TopLeftCorner,
                        depthOf(0) <= depthOf(2) ? Qt::LeftDockWidgetArea : Qt::TopDockWidgetArea);
    m_window->setCorner(Qt::TopRightCorner,
                        depthOf(1) <= depthOf(2) ? Qt::RightDockWidgetArea : Qt::TopDockWidgetArea);
    m_window->setCorner(Qt::BottomLeftCorner,
                        depthOf(0) <= depthOf(3) ? Qt::LeftDockWidgetArea : Qt::BottomDockWidgetArea);
    m_window->setCorner(Qt::BottomRightCorner,
                        depthOf(1) <= depthOf(3) ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea);

    // Sizes: each area's extent across the window, then the splits inside.
    for (int i = 0; i < 4; ++i) {
        if (!areas[i].used)
            continue;
        DockWidget *first = firstKnownDock(areas[i].subtree);
        if (first && !first->isClosed() && areas[i].extent > 0)
            m_window->resizeDocks({first}, {areas[i].extent}, i < 2 ? Qt::Horizontal : Qt::Vertical);
        sizeSubtree(areas[i].subtree);
    }
    return true;
}

} // namespace Vorn
