#include "render2d/SymbolOutline.h"

#include "render2d/ObjectOutline.h"
#include "render2d/PlacementTransform2D.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>

#include <climits>
#include <cmath>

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

// Qt's own readers of QPainterPath and QColor trust what they read: the
// element count, the element types, the current sub-path start and the colour
// model all go into the object unchecked, and a damaged payload then crashes
// the first addPath or loads an invalid enum. So the payload is read here field
// by field, every count, index and enum checked, and the path rebuilt through
// QPainterPath's own builders.

// The largest coordinate QPainterPath takes (its reader drops larger ones).
constexpr double kSymbolOutlineMaxCoordinate = 1e128;

bool symbolOutlineFinite(double value)
{
    return std::isfinite(value) && std::fabs(value) < kSymbolOutlineMaxCoordinate;
}

bool symbolOutlineReadPath(QDataStream &stream, QPainterPath *path)
{
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0)
        return false;
    *path = QPainterPath();
    if (count == 0)
        return true; // an empty path is the count alone
    // 20 bytes an element: a count the remaining data cannot hold is damage.
    if (qint64(count) * 20 > stream.device()->bytesAvailable())
        return false;
    std::vector<QPainterPath::Element> elements;
    elements.reserve(size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        qint32 type = 0;
        double x = 0.0;
        double y = 0.0;
        stream >> type >> x >> y;
        if (type < QPainterPath::MoveToElement || type > QPainterPath::CurveToDataElement || !symbolOutlineFinite(x)
            || !symbolOutlineFinite(y))
            return false;
        elements.push_back({x, y, QPainterPath::ElementType(type)});
    }
    qint32 subpathStart = -1;
    qint32 fillRule = -1;
    stream >> subpathStart >> fillRule;
    if (stream.status() != QDataStream::Ok || subpathStart < 0 || subpathStart >= count
        || elements[size_t(subpathStart)].type != QPainterPath::MoveToElement
        || (fillRule != Qt::OddEvenFill && fillRule != Qt::WindingFill))
        return false;
    if (elements.front().type != QPainterPath::MoveToElement)
        return false;
    QPainterPath built;
    built.setFillRule(Qt::FillRule(fillRule));
    for (size_t i = 0; i < elements.size(); ++i) {
        const QPainterPath::Element &e = elements[i];
        switch (e.type) {
        case QPainterPath::MoveToElement:
            built.moveTo(e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            built.lineTo(e.x, e.y);
            break;
        case QPainterPath::CurveToElement:
            // A curve is its end control point and two data elements.
            if (i + 2 >= elements.size() || elements[i + 1].type != QPainterPath::CurveToDataElement
                || elements[i + 2].type != QPainterPath::CurveToDataElement)
                return false;
            built.cubicTo(e.x, e.y, elements[i + 1].x, elements[i + 1].y, elements[i + 2].x, elements[i + 2].y);
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            return false; // only ever after a curve element
        }
    }
    *path = built;
    return true;
}

// A half-precision float with all exponent bits set is infinite or NaN.
bool symbolOutlineFiniteHalf(quint16 bits)
{
    return (bits & 0x7c00) != 0x7c00;
}

// The colour as QColor writes it (colour model, alpha, three components,
// padding), read only once the model is one QColor knows and the components fit it.
bool symbolOutlineReadColor(QDataStream &stream, QColor *color)
{
    QIODevice *device = stream.device();
    const qint64 start = device->pos();
    qint8 model = 0;
    quint16 alpha = 0;
    quint16 c1 = 0;
    quint16 c2 = 0;
    quint16 c3 = 0;
    quint16 padding = 0;
    stream >> model >> alpha >> c1 >> c2 >> c3 >> padding;
    if (stream.status() != QDataStream::Ok || model < QColor::Invalid || model > QColor::ExtendedRgb)
        return false;
    if ((model == QColor::Hsv || model == QColor::Hsl) && c1 >= 36000 && c1 != USHRT_MAX)
        return false; // hue in hundredths of a degree, or "achromatic"
    if (model == QColor::ExtendedRgb
        && !(symbolOutlineFiniteHalf(alpha) && symbolOutlineFiniteHalf(c1) && symbolOutlineFiniteHalf(c2)
             && symbolOutlineFiniteHalf(c3)))
        return false;
    if (!device->seek(start))
        return false;
    stream >> *color;
    return stream.status() == QDataStream::Ok;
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
        if (!symbolOutlineReadPath(stream, &shape.path))
            return {};
        stream >> fill;
        if (stream.status() != QDataStream::Ok || fill > 1)
            return {};
        if (!symbolOutlineReadColor(stream, &shape.fillColor) || !symbolOutlineReadColor(stream, &shape.strokeColor))
            return {};
        stream >> shape.strokeWidth;
        if (stream.status() != QDataStream::Ok || !symbolOutlineFinite(shape.strokeWidth))
            return {};
        shape.hasFill = fill != 0;
        shapes.append(shape);
    }
    if (!stream.atEnd())
        return {};
    return shapes;
}

QList<SymbolOutlineShape> mergeSymbolOutlinesByStyle(const QList<SymbolOutlineShape> &shapes)
{
    const auto styleKey = [](const SymbolOutlineShape &shape) {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(shape.hasFill ? qint32(shape.fillColor.rgba()) : -1)
            .arg(qint32(shape.strokeColor.rgba()))
            .arg(QString::number(shape.strokeWidth, 'g'))
            .arg(shape.hasFill ? 1 : 0);
    };
    QList<SymbolOutlineShape> merged;
    QHash<QString, qsizetype> byKey;
    for (const SymbolOutlineShape &shape : shapes) {
        const QString key = styleKey(shape);
        const auto found = byKey.constFind(key);
        if (found == byKey.constEnd()) {
            byKey.insert(key, merged.size());
            merged.append(shape);
        } else {
            merged[*found].path.addPath(shape.path);
        }
    }
    return merged;
}

} // namespace Vorn
