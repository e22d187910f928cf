#include "ops/BooleanCombine.h"

#include "ops/OperationStep.h"
#include "ops/SceneShapeQueries.h"
#include "ops/SolidBoolean.h"

#include "scene/data/Document.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vorn::Ops {

namespace {

struct BooleanOperand
{
    SceneObject2D *object;
    QPainterPath path;
};

// Equal within a relative tolerance of 1e-12; against an exact 0, within 1e-12.
bool booleanNearlyEqual(double a, double b)
{
    if (a == 0.0 || b == 0.0)
        return std::abs(a - b) <= 1e-12;
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// The result loops as open point lists (a repeated closing point dropped);
// loops of fewer than three points are no shape.
QList<QPolygonF> booleanLoops(const QPainterPath &path)
{
    QList<QPolygonF> loops;
    for (QPolygonF polygon : path.simplified().toSubpathPolygons()) {
        if (polygon.size() >= 2 && booleanNearlyEqual(polygon.first().x(), polygon.last().x())
            && booleanNearlyEqual(polygon.first().y(), polygon.last().y()))
            polygon.removeLast();
        if (polygon.size() >= 3)
            loops.append(polygon);
    }
    return loops;
}

QString booleanUndoText(int operation)
{
    switch (static_cast<BooleanOperation>(operation)) {
    case BooleanOperation::Difference:
        return QStringLiteral("Boolean Difference");
    case BooleanOperation::Intersection:
        return QStringLiteral("Boolean Intersection");
    default:
        return QStringLiteral("Boolean Union");
    }
}

// The stroke and fill settings that a result takes from the first operand;
// texture, gradient, filter, clip and the inherited stroke stay at defaults.
void booleanCopyStrokeFill(const StrokeFillAttributes &from, StrokeFillAttributes &to)
{
    to.strokeColor.set(from.strokeColor.get());
    to.strokeWidth.set(from.strokeWidth.get());
    to.strokeStyle.set(from.strokeStyle.get());
    to.useClassStrokeColor.set(from.useClassStrokeColor.get());
    to.fillColor.set(from.fillColor.get());
    to.fillOpacity.set(from.fillOpacity.get());
    to.useClassFillColor.set(from.useClassFillColor.get());
    to.fillType.set(from.fillType.get());
    to.isClosed.set(true);
}

} // namespace

PolylineObject *booleanCombine(Document *document, const QList<SceneObject2D *> &shapes, int operation,
                               const UniqueId &primary)
{
    if (!document)
        return nullptr;
    std::vector<BooleanOperand> operands;
    for (SceneObject2D *shape : shapes) {
        if (!shape)
            continue;
        QPainterPath path = shapeOutlinePath(shape);
        if (!path.isEmpty())
            operands.push_back({shape, std::move(path)});
    }
    std::stable_sort(operands.begin(), operands.end(), [](const BooleanOperand &a, const BooleanOperand &b) {
        return a.object->sortKey() < b.object->sortKey();
    });
    if (!primary.isNull()) {
        auto it = std::find_if(operands.begin(), operands.end(),
                               [&primary](const BooleanOperand &o) { return o.object->id() == primary; });
        if (it != operands.end())
            std::rotate(operands.begin(), it, it + 1);
    }
    if (operands.size() < 2)
        return nullptr;

    QPainterPath folded = operands.front().path;
    for (size_t i = 1; i < operands.size(); ++i) {
        switch (static_cast<BooleanOperation>(operation)) {
        case BooleanOperation::Difference:
            folded = folded.subtracted(operands[i].path);
            break;
        case BooleanOperation::Intersection:
            folded = folded.intersected(operands[i].path);
            break;
        default:
            folded = folded.united(operands[i].path);
            break;
        }
    }
    // Loops are worked out before anything changes: a result without a usable
    // loop keeps the operands instead of removing them for nothing.
    const QList<QPolygonF> loops = booleanLoops(folded);
    if (loops.isEmpty())
        return nullptr;

    SceneObject2D *first = operands.front().object;
    DocumentObject *layer = first->designLayerLink().target();
    DocumentObject *type = first->objectTypeLink().target();
    QList<UniqueId> consumed;
    for (const BooleanOperand &operand : operands)
        consumed.append(operand.object->id());

    OperationStep step(*document, booleanUndoText(operation));
    PolylineObject *firstShape = nullptr;
    for (const QPolygonF &loop : loops) {
        const QRectF bounds = loop.boundingRect();
        const QPointF centre(bounds.left() + bounds.width() * 0.5, bounds.top() + bounds.height() * 0.5);
        auto *shape = document->createObject<PolylineObject>(layer, type);
        shape->locationAttribute().set(centre.x(), centre.y(), 0.0);
        std::vector<glm::dvec3> points;
        points.reserve(size_t(loop.size()));
        for (const QPointF &p : loop)
            points.emplace_back(p.x() - centre.x(), p.y() - centre.y(), 0.0);
        shape->pointsAttribute().set(points);
        booleanCopyStrokeFill(first->strokeFill(), shape->strokeFill());
        if (!firstShape)
            firstShape = shape;
    }
    document->removeObjects(consumed);
    step.commit();
    return firstShape;
}

SceneObject3D *booleanCombineSolids(Document *document, const QList<SceneObject *> &objects, int operation)
{
    if (!document)
        return nullptr;
    QList<SceneObject *> kept;
    std::vector<TriangleMesh> meshes;
    for (SceneObject *object : objects) {
        if (!object)
            continue;
        TriangleMesh mesh = solidWorldTriangles(object);
        if (mesh.empty())
            continue;
        kept.append(object);
        meshes.push_back(std::move(mesh));
    }
    if (kept.size() < 2)
        return nullptr;
    const SolidBooleanResult result = computeSolidBoolean(meshes, operation);
    if (!result.ok || result.triangles.empty())
        return nullptr;

    QList<UniqueId> consumed;
    for (SceneObject *object : std::as_const(kept)) {
        consumed.append(object->id());
        if (auto *group = qobject_cast<SceneGroup *>(object)) {
            for (SceneObject *member : group->sceneDescendants())
                consumed.append(member->id());
        }
    }
    SceneObject *first = kept.first();
    return insertBooleanSolid(document, result.triangles, result.edges, consumed, first->designLayerLink().target(),
                              first->objectTypeLink().target());
}

} // namespace Vorn::Ops
