// Viewport3D: the inference points of the 3D view: a snap point the pointer
// rests on for 450 ms is acquired (two at most, the oldest goes first), and
// a change of the object a point lies on drops the point. The canvas keeps
// its own list; the two are never shared.

#include "view3d/host/Viewport3D.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/SceneObject.h"

#include <QTimer>

#include <glm/geometric.hpp>

#include <cstdlib>

namespace Vorn {

void Viewport3D::trackHoverDwell(const QPoint &screenPos, const glm::dvec3 &position, double strength,
                                 const UniqueId &objectId)
{
    if (!dwellTimer) {
        dwellTimer = new QTimer(this);
        dwellTimer->setSingleShot(true);
        connect(dwellTimer, &QTimer::timeout, this, &Viewport3D::onHoverDwellTimeout);
    }
    // A pointer that stays within 4 pixels over the same point lets the
    // running dwell go on; the distance is measured from the last arming, so
    // a slow drift restarts it too.
    const int travel = std::abs(screenPos.x() - dwellScreenPos.x()) + std::abs(screenPos.y() - dwellScreenPos.y());
    if (dwellArmed && travel < 4 && glm::length(position - dwellCandidate.position) < 1e-6 && dwellTimer->isActive())
        return;
    dwellArmed = true;
    dwellScreenPos = screenPos;
    dwellCandidate = {position, strength, objectId};
    dwellTimer->start(450);
}

void Viewport3D::stopHoverDwell()
{
    dwellArmed = false;
    if (dwellTimer)
        dwellTimer->stop();
}

void Viewport3D::onHoverDwellTimeout()
{
    if (!dwellArmed)
        return;
    dwellArmed = false;
    for (const AcquiredPoint3D &point : std::as_const(acquiredPoints)) {
        if (glm::length(point.position - dwellCandidate.position) < 1e-6)
            return;
    }
    acquiredPoints.append(dwellCandidate);
    while (acquiredPoints.size() > 2)
        acquiredPoints.removeFirst();
    reconnectAcquiredPoints();
    rebuildDrawPreview();
}

void Viewport3D::reconnectAcquiredPoints()
{
    for (const auto &entry : std::as_const(acquiredConnections))
        disconnect(entry.second);
    acquiredConnections.clear();
    if (!canvasView)
        return;
    for (const AcquiredPoint3D &point : std::as_const(acquiredPoints)) {
        if (point.objectId.isNull())
            continue;
        const auto found = canvasView->renderer.renderables.find(point.objectId);
        if (found == canvasView->renderer.renderables.end() || !found->second)
            continue;
        SceneObject *object = sceneObjectForRenderable(point.objectId, *found->second);
        if (!object)
            continue;
        const UniqueId id = point.objectId;
        acquiredConnections.append(
            {id, connect(object, &DocumentObject::objectChanged, this, [this, id] { dropAcquiredPointsOf(id); })});
    }
}

void Viewport3D::dropAcquiredPointsOf(const UniqueId &objectId)
{
    bool removed = false;
    for (qsizetype i = acquiredPoints.size() - 1; i >= 0; --i) {
        if (acquiredPoints[i].objectId == objectId) {
            acquiredPoints.removeAt(i);
            removed = true;
        }
    }
    if (!removed)
        return;
    reconnectAcquiredPoints();
    rebuildDrawPreview();
}

void Viewport3D::clearAcquiredPoints()
{
    stopHoverDwell();
    for (const auto &entry : std::as_const(acquiredConnections))
        disconnect(entry.second);
    acquiredConnections.clear();
    acquiredPoints.clear();
}

} // namespace Vorn
