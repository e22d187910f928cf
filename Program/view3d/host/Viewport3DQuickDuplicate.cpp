// Viewport3D: the one-key duplicate of the 3D view. Every selected object
// (or the group it belongs to) is copied once, the copies set diagonally
// beside their sources in plan so that they show at once, and the copies
// become the selection, ready to be moved. One undo step "Duplicate".

#include "view3d/host/Viewport3D.h"

#include "ops/RigAttachmentCopy.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"

#include <algorithm>

namespace Vorn {

namespace {

// The copies stand this share of the larger plan side of the largest
// source away, and never closer than 50 mm.
constexpr double kQuickDuplicateOffsetShare = 0.15;
constexpr double kQuickDuplicateMinimumOffset = 500.0;

} // namespace

void Viewport3D::quickDuplicate()
{
    if (!document || !canvasView)
        return;
    QList<SceneObject *> sources;
    for (DocumentObject *selected : canvasView->selectedObjects()) {
        auto *object = qobject_cast<SceneObject *>(canvasView->pickTarget(selected));
        if (object && !object->layerLocked() && !sources.contains(object))
            sources.append(object);
    }
    if (sources.isEmpty()) {
        setReadout(tr("Select an object first, then Q to duplicate"), lastPointerPos);
        return;
    }
    double offset = 0.0;
    for (const SceneObject *object : std::as_const(sources)) {
        const QRectF bounds = object->boundingRect();
        offset = std::max(offset, kQuickDuplicateOffsetShare * std::max(bounds.width(), bounds.height()));
    }
    if (!(offset >= kQuickDuplicateMinimumOffset))
        offset = kQuickDuplicateMinimumOffset;

    document->openTransaction(QStringLiteral("Duplicate"));
    QList<DocumentObject *> copies;
    QList<CopyPair> pairs;
    for (SceneObject *source : std::as_const(sources)) {
        SceneObject *copy = source->clone(document);
        if (!copy)
            continue;
        const glm::dvec3 at = copy->locationAttribute().get();
        copy->locationAttribute().set(at.x + offset, at.y + offset, at.z);
        copies.append(copy);
        pairs.append(CopyPair(source, copy));
    }
    fixUpRigAttachmentsAfterCopy(document, pairs);
    if (copies.isEmpty()) {
        document->abortTransaction();
        return;
    }
    document->commitTransaction();
    canvasView->setSelectedObjects(copies);
    scheduleRebuild();
}

} // namespace Vorn
