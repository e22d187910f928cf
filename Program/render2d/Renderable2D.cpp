#include "render2d/Renderable2D.h"

#include "render2d/RhiObjectRelease.h"

namespace Vorn {

Renderable2D::Renderable2D(const UniqueId &recordId)
    : id(recordId)
{
}

Renderable2D::~Renderable2D()
{
    releaseGpuResources();
}

bool Renderable2D::setPath(const QPainterPath &newPath)
{
    path = newPath;
    bounds = path.boundingRect();
    hasCenter = false;
    center = QPointF();
    geometryDirty = true;
    gpuDirty = true;
    return true;
}

bool Renderable2D::setCenter(const QPointF &point)
{
    center = point;
    hasCenter = true;
    geometryDirty = true;
    gpuDirty = true;
    // The old rectangle counts even when it is empty, so a record without an
    // outline grows from its (0, 0, 0, 0) bounds to the point.
    bounds = rectUnitedWithPoint(bounds, point);
    return true;
}

void Renderable2D::clearCenter()
{
    if (!hasCenter)
        return;
    hasCenter = false;
    center = QPointF();
    geometryDirty = true;
    gpuDirty = true;
}

void Renderable2D::setImage(const QImage &newImage)
{
    image = newImage.format() == QImage::Format_RGBA8888 ? newImage
                                                         : newImage.convertToFormat(QImage::Format_RGBA8888);
    textureDirty = true;
}

bool Renderable2D::releaseGpuResources()
{
    releaseRhiObjects(stencilVertexBuffer, stencilIndexBuffer, coverBuffer, strokeVertexBuffer, strokeIndexBuffer,
                      imageQuadBuffer, textureBindings, texture);
    textureDirty = true;
    gpuDirty = true;
    return true;
}

} // namespace Vorn
