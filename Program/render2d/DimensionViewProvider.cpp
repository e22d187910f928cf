#include "render2d/DimensionViewProvider.h"

#include "render2d/DataTagInstanceViewProvider.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/DimensionObject.h"
#include "scene/data/Viewport.h"

namespace Vorn {

DimensionViewProvider::DimensionViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : GroupViewProvider(object, renderer, parent)
    , m_frameId(UniqueId::create())
{
    if (auto *dimension = qobject_cast<DimensionObject *>(object)) {
        connect(dimension, &DocumentObject::objectChanged, dimension, &DimensionObject::layoutParts);
        connect(dimension, &DocumentObject::objectChanged, this, &DimensionViewProvider::refreshFrame);
        if (auto *v1 = qobject_cast<Viewport *>(dimension->endpoint(0).viewport.target()))
            m_endpoint1Connection
                = connect(v1, &Viewport::visibleObjectIndexChanged, this, &DimensionViewProvider::refreshFrame);
        if (auto *v2 = qobject_cast<Viewport *>(dimension->endpoint(1).viewport.target()))
            m_endpoint2Connection
                = connect(v2, &Viewport::visibleObjectIndexChanged, this, &DimensionViewProvider::refreshFrame);
    }
    refreshFrame();
}

DimensionViewProvider::~DimensionViewProvider()
{
    if (m_frameShown && renderer())
        renderer()->removeRenderable(UniqueId(m_frameId));
    QObject::disconnect(m_endpoint1Connection);
    QObject::disconnect(m_endpoint2Connection);
}

void DimensionViewProvider::update2DRepresentation()
{
    GroupViewProvider::update2DRepresentation();
    refreshFrame();
}

void DimensionViewProvider::refreshFrame()
{
    auto *dimension = qobject_cast<DimensionObject *>(object());
    Scene2DRenderer *r = renderer();
    if (!dimension || !r)
        return;
    const DimensionObject::Endpoint &end1 = dimension->endpoint(0);
    const DimensionObject::Endpoint &end2 = dimension->endpoint(1);
    const bool viewports = !end1.viewport.targetId().isNull() || !end2.viewport.targetId().isNull();
    if (!viewports || (end1.valid.get() && end2.valid.get())) {
        if (m_frameShown) {
            r->removeRenderable(UniqueId(m_frameId));
            m_frameShown = false;
        }
        return;
    }
    const QRectF box = dimension->boundingRect().adjusted(-80.0, -80.0, 80.0, 80.0);
    if (!(box.width() > 0.0) || !(box.height() > 0.0))
        return;
    if (Renderable2D *frame = r->getRenderable(m_frameId, true)) {
        m_frameShown = true;
        QPainterPath path;
        path.addRect(box);
        frame->setPath(path);
        applyDetachedFrameStyle(*frame);
        r->renderableChanged(m_frameId);
    }
}

} // namespace Vorn
