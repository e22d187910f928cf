#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace Vorn {

// DockLayoutNode: one node of a dock layout drawn as nested splitters: either
// a splitter (side by side when horizontal, else stacked) with its panes and
// their sizes in pixels, or an area: docks shown as tabs, by object name, with
// their closed flags and the current one.
struct DockLayoutNode
{
    bool isArea = false;
    bool horizontal = true;
    QList<int> sizes;
    QList<DockLayoutNode> children;
    QStringList docks;
    QList<bool> closed;
    QString current;

    // All dock names of the subtree, depth first.
    QStringList allDocks() const;
};

// DockLayoutContainer: the main window's container (floating false) or one
// floating window with its geometry (empty when not stored).
struct DockLayoutContainer
{
    bool floating = false;
    QRect geometry;
    DockLayoutNode root;
};

// parseDockLayout: reads the containers of a layout document ("Container",
// "Splitter" with "Orientation" and a last "Sizes" child, "Area" with
// "Widget" children carrying "Name" and "Closed"). False with a reason when
// the XML is malformed or holds no container.
[[nodiscard]] bool parseDockLayout(const QByteArray &xml, QList<DockLayoutContainer> *containers,
                                   QString *error);

} // namespace Vorn
