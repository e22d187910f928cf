#include "render2d/GroupViewProvider.h"

namespace Vorn {

GroupViewProvider::GroupViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : ViewProvider(object, parent)
{
    setRenderer(renderer);
}

GroupViewProvider::~GroupViewProvider()
{
    clearChildren();
}

void GroupViewProvider::addChild(ViewProvider *child, bool update)
{
    if (!child || child->parentGroup() == this)
        return;
    // A provider sits in one group at a time: the old group lets go first, so
    // no group ever lists a child that another group may see destroyed.
    if (GroupViewProvider *previous = child->parentGroup())
        previous->removeChild(child);
    // Also guards a child listed here whose parentGroup was moved elsewhere.
    if (!m_childIndex.contains(child)) {
        m_childIndex.insert(child, m_children.size());
        m_children.append(child);
    }
    child->setParentGroup(this);
    if (update)
        child->update2DRepresentation();
}

void GroupViewProvider::removeChild(ViewProvider *child)
{
    if (!child)
        return;
    if (child->parentGroup() == this)
        child->setParentGroup(nullptr);
    const auto found = m_childIndex.constFind(child);
    if (found == m_childIndex.constEnd())
        return;
    const qsizetype index = found.value();
    const qsizetype last = m_children.size() - 1;
    if (index != last) {
        ViewProvider *moved = m_children.at(last);
        m_children[index] = moved;
        m_childIndex[moved] = index;
    }
    m_children.removeLast();
    m_childIndex.remove(child);
}

void GroupViewProvider::clearChildren()
{
    for (ViewProvider *child : std::as_const(m_children))
        if (child->parentGroup() == this)
            child->setParentGroup(nullptr);
    m_children.clear();
    m_childIndex = {};
}

void GroupViewProvider::setOpacityOverride(double opacity)
{
    for (ViewProvider *child : std::as_const(m_children))
        child->setOpacityOverride(opacity);
}

void GroupViewProvider::setSelectionOutlineHidden(bool hidden)
{
    m_selectionOutlineHidden = hidden;
    for (ViewProvider *child : std::as_const(m_children))
        child->setSelectionOutlineHidden(hidden);
}

void GroupViewProvider::update2DRepresentation()
{
    // A child's rebuild may reach back into the list (a composite laying out
    // its children); walk a copy.
    const QList<ViewProvider *> children = m_children;
    for (ViewProvider *child : children)
        if (m_childIndex.contains(child))
            child->update2DRepresentation();
}

void GroupViewProvider::setSelected(bool selected)
{
    m_selected = selected;
    for (ViewProvider *child : std::as_const(m_children))
        child->setSelected(selected);
}

void GroupViewProvider::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    for (ViewProvider *child : std::as_const(m_children))
        child->setHighlighted(highlighted);
}

} // namespace Vorn
