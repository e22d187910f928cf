#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace Vorn {

// A layout comes from files the user may be handed (panel presets) or from a
// damaged profile: sizes are clamped to kDockLayoutMaxSize pixels, so that no
// sum of them overflows, and splitters nest at most kDockLayoutMaxDepth deep,
// so that the recursive walks over a layout stay shallow.
inline constexpr int kDockLayoutMaxSize = 1 << 20;
inline constexpr int kDockLayoutMaxDepth = 32;

// dockLayoutAddSizes: a + b, saturated at INT_MAX (both are at least 0).
int dockLayoutAddSizes(int a, int b);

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
// the XML is malformed, nests deeper than kDockLayoutMaxDepth or holds no
// container. Sizes below 0 read as 0, above kDockLayoutMaxSize as that.
[[nodiscard]] bool parseDockLayout(const QByteArray &xml, QList<DockLayoutContainer> *containers,
                                   QString *error);

} // namespace Vorn
