#pragma once

#include "render2d/ViewProvider.h"

#include <QHash>
#include <QList>

namespace Vorn {

// GroupViewProvider: the provider of groups and the base of the composite
// providers. A group draws nothing of its own: it lists the providers of the
// objects inside it (owned by the canvas view, not by the group) and passes
// selection, highlight, the selection-outline flag, opacity overrides and
// rebuilds on to them. A listed child points back through parentGroup; a child
// that is destroyed takes itself off the list.
class GroupViewProvider : public ViewProvider
{
    Q_OBJECT

public:
    GroupViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~GroupViewProvider() override;

    // addChild: appends the child (ignored for null or a child already listed
    // here) and, with `update`, rebuilds it once.
    void addChild(ViewProvider *child, bool update);
    // removeChild: takes the child off the list in constant time; the last
    // child takes its place, so the order of the others is not kept.
    void removeChild(ViewProvider *child);
    void clearChildren();
    const QList<ViewProvider *> &children() const { return m_children; }

    void setOpacityOverride(double opacity) override;
    void setSelectionOutlineHidden(bool hidden) override;
    void update2DRepresentation() override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    bool isSelected() const { return m_selected; }
    bool isHighlighted() const { return m_highlighted; }

private:
    QList<ViewProvider *> m_children;
    QHash<ViewProvider *, qsizetype> m_childIndex;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_selectionOutlineHidden = false;
};

} // namespace Vorn
