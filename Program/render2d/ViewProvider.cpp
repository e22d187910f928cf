#include "render2d/ViewProvider.h"

#include "render2d/GroundInk.h"
#include "render2d/GroupViewProvider.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/DocumentObject.h"

#include <QDebug>

namespace Vorn {

ViewProvider::ViewProvider(DocumentObject *object, QObject *parent)
    : QObject(parent)
    , m_object(object)
    , m_objectId(object ? object->id() : UniqueId())
{
    if (object)
        connect(object, &DocumentObject::objectChanged, this, &ViewProvider::onObjectChanged);
}

DocumentObject *ViewProvider::object() const
{
    return static_cast<DocumentObject *>(m_object.data());
}

QColor ViewProvider::shownInk(const QColor &colour) const
{
    return groundInk(colour, m_renderer && m_renderer->darkGround);
}

ViewProvider::~ViewProvider()
{
    // A group must never keep calling a provider that is gone.
    if (m_parentGroup)
        m_parentGroup->removeChild(this);
    if (m_renderer)
        m_renderer->releaseObject(m_objectId, this);
}

void ViewProvider::setRenderer(Scene2DRenderer *renderer)
{
    if (renderer == m_renderer)
        return;
    if (m_renderer)
        m_renderer->releaseObject(m_objectId, this);
    m_renderer = nullptr;
    if (renderer && !m_objectId.isNull() && !renderer->claimObject(m_objectId, this)) {
        qWarning().noquote() << "ViewProvider: object" << m_objectId.toString()
                             << "already has a view provider in this renderer; the second one draws nothing";
        return;
    }
    m_renderer = renderer;
}

void ViewProvider::setOpacityOverride(double) {}
void ViewProvider::setZOffset(double) {}
void ViewProvider::setSelectionOutlineHidden(bool) {}
void ViewProvider::refreshVisibility() {}
void ViewProvider::update2DRepresentation() {}
void ViewProvider::update3DRepresentation() {}
void ViewProvider::setSelected(bool) {}
void ViewProvider::setHighlighted(bool) {}

void ViewProvider::onObjectChanged()
{
    if (m_renderer && m_renderer->updatesSuppressed)
        return;
    update2DRepresentation();
    update3DRepresentation();
}

} // namespace Vorn
