#include "render2d/SymbolOutline.h"

#include "render2d/ObjectOutline.h"
#include "render2d/PlacementTransform2D.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"

#include <QDataStream>
#include <QIODevice>

namespace Vorn {

namespace {

void symbolOutlineWalk(const std::vector<DocumentObject *> &children, const QTransform &transform,
                       const std::function<void(SceneObject2D &, const QTransform &)> &visit, int level)
{
    if (level >= kSymbolMaxLevels)
        return;
    for (DocumentObject *child : children) {
        if (!child)
            continue;
        if (auto *actor = qobject_cast<Actor *>(child)) {
            if (auto *asset = qobject_cast<Asset *>(actor->assetDefLink().target()))
                symbolOutlineWalk(asset->childObjectsAttribute().targets(), worldTransform2D(actor) * transform, visit,
                                  level + 1);
        } else if (auto *group = qobject_cast<SceneGroup *>(child)) {
            symbolOutlineWalk(group->childrenLinks().targets(), localTransform2D(group) * transform, visit, level + 1);
        } else if (auto *shape = qobject_cast<SceneObject2D *>(child)) {
            visit(*shape, localTransform2D(shape) * transform);
        }
    }
}

// Qt's path reader trusts the element count it reads and loops that often
// even past the end of the data; a count the remaining bytes cannot hold
// (20 bytes an element) marks damaged data before the reader sees it.
bool symbolOutlinePathFits(QDataStream &stream)
{
    QIODevice *device = stream.device();
    const qint64 start = device->pos();
    qint32 elements = 0;
    stream >> elements;
    const bool fits = stream.status() == QDataStream::Ok && elements >= 0
                      && qint64(elements) * 20 <= device->bytesAvailable();
    device->seek(start);
    return fits;
}

} // namespace

void forEachSymbolPrimitive(const std::vector<DocumentObject *> &children, const QTransform &transform,
                            const std::function<void(SceneObject2D &, const QTransform &)> &visit)
{
    symbolOutlineWalk(children, transform, visit, 0);
}

void collectSymbolChildren(const std::vector<DocumentObject *> &children, const QTransform &transform,
                           QList<SymbolChildPath> &out)
{
    forEachSymbolPrimitive(children, transform, [&out](SceneObject2D &shape, const QTransform &placement) {
        const QPainterPath path = objectOutlinePath(&shape);
        if (!path.isEmpty())
            out.append({placement.map(path), &shape});
    });
}

QList<SymbolOutlineShape> symbolOutlineShapes(const Asset *asset)
{
    QList<SymbolOutlineShape> shapes;
    if (!asset || asset->childObjectsAttribute().size() == 0)
        return shapes;
    QList<SymbolChildPath> paths;
    collectSymbolChildren(asset->childObjectsAttribute().targets(), QTransform(), paths);
    shapes.reserve(paths.size());
    for (const SymbolChildPath &child : std::as_const(paths)) {
        const StrokeFillAttributes &style = child.object->strokeFill();
        SymbolOutlineShape shape;
        shape.path = child.path;
        if (isClosedShapeObject(child.object)) {
            shape.hasFill = true;
            shape.fillColor = QColor::fromRgba(QRgb(style.fillColor.get()));
            shape.fillColor.setAlphaF(float(style.fillOpacity.get()));
        }
        shape.strokeColor = QColor::fromRgba(QRgb(style.strokeColor.get()));
        shape.strokeWidth = style.strokeWidth.get();
        shapes.append(shape);
    }
    return shapes;
}

QByteArray writeSymbolOutlineShapes(const QList<SymbolOutlineShape> &shapes)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << qint32(shapes.size());
    for (const SymbolOutlineShape &shape : shapes)
        stream << shape.path << quint8(shape.hasFill ? 1 : 0) << shape.fillColor << shape.strokeColor
               << shape.strokeWidth;
    return bytes;
}

QList<SymbolOutlineShape> readSymbolOutlineShapes(const QByteArray &bytes)
{
    QList<SymbolOutlineShape> shapes;
    if (bytes.isEmpty())
        return shapes;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_6_0);
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0)
        return {};
    // A count larger than the bytes could hold is garbage; no huge reserve for it.
    shapes.reserve(std::min<qint32>(count, qint32(bytes.size() / 8)));
    for (qint32 i = 0; i < count; ++i) {
        SymbolOutlineShape shape;
        quint8 fill = 0;
        if (!symbolOutlinePathFits(stream))
            return {};
        stream >> shape.path >> fill >> shape.fillColor >> shape.strokeColor >> shape.strokeWidth;
        if (stream.status() != QDataStream::Ok)
            return {};
        shape.hasFill = fill != 0;
        shapes.append(shape);
    }
    return shapes;
}

} // namespace Vorn
