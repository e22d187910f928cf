// Viewport3D: the drawing tools' chrome in 3D, drawn as coloured lines into
// the always-on-top preview geometry and rebuilt from scratch each time: the
// tool's own preview on the working plane, a chord snap of the rigging
// tools, the snap marker, the in-plane alignment guide, the world-axis guide,
// the guide to a snap point off the plane and the acquired inference points.
// Chrome lying on the plane is lifted two pixels towards the camera so that
// the surface it lies on does not hide it; sizes are screen pixels turned
// into world units with the latest event's pixel scale.

#include "view3d/host/Viewport3D.h"

#include "tools/ChordSnapProvider.h"
#include "tools/Tool.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <QColor>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

constexpr double kViewport3DDrawPreviewDiagonal = 0.7071067811865476;

// Viewport3DDrawPreviewLines: the line buffer with the three builders of the
// preview.
class Viewport3DDrawPreviewLines
{
public:
    Viewport3DDrawPreviewLines(const RenderOrigin &origin, double pixel)
        : m_origin(origin)
        , m_pixel(pixel)
    {
    }

    void segment(const glm::dvec3 &a, const glm::dvec3 &b, const QColor &colour, float alpha)
    {
        buffer.addWorldSegment(a, b, m_origin, glm::vec3(0.0f, 1.0f, 0.0f), float(colour.redF()),
                               float(colour.greenF()), float(colour.blueF()), alpha);
    }

    // dashed: dashes and gaps of 6 pixels from a, never more than 600.
    void dashed(const glm::dvec3 &a, const glm::dvec3 &b, const QColor &colour, float alpha)
    {
        const double length = glm::length(b - a);
        if (!(length >= 1e-9))
            return;
        double dash = 6.0 * m_pixel;
        if (length / (2.0 * dash) > 600.0)
            dash = length / 1200.0;
        const glm::dvec3 w = (b - a) / length;
        for (double s = 0.0; s < length; s += 2.0 * dash)
            segment(a + s * w, a + std::min(length, s + dash) * w, colour, alpha);
    }

    // cross: three world-axis arms of half length h through p.
    void cross(const glm::dvec3 &p, double h, const QColor &colour, float alpha)
    {
        for (int index = 0; index < 3; ++index) {
            glm::dvec3 arm(0.0);
            arm[index] = h;
            segment(p - arm, p + arm, colour, alpha);
        }
    }

    MeshBuffer3D buffer;

private:
    RenderOrigin m_origin;
    double m_pixel;
};

} // namespace

void Viewport3D::rebuildDrawPreview()
{
    if (!geomPreview)
        return;
    if (!activeTool || !drawToolActive() || !(gestureArmed || hoverPreviewShown)) {
        geomPreview->clearData();
        return;
    }
    // A size of s pixels is s / k world units (k pixels per unit).
    const double k = pixelScale;
    const auto scaled = [k](double pixels) { return k < 1e-12 ? 1e12 * pixels : pixels / k; };
    Viewport3DDrawPreviewLines lines(renderOrigin, scaled(1.0));
    const QColor blue(0, 174, 255), amber(255, 170, 0), grey(235, 235, 235), acquired(255, 190, 60);
    const glm::dvec3 lift = -viewDirection * scaled(2.0);
    const auto planePolyline = [&](const QPolygonF &polygon) {
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            lines.segment(planeToWorld(workPlane, polygon[i].x(), polygon[i].y(), 0.0) + lift,
                          planeToWorld(workPlane, polygon[i + 1].x(), polygon[i + 1].y(), 0.0) + lift, blue, 0.95f);
        }
    };

    // The tool's own preview, in its plane coordinates.
    if (gestureArmed || activeTool->wantsHoverIn3D()) {
        const QPainterPath path = activeTool->previewPathForScale(k);
        if (!path.isEmpty()) {
            for (const QPolygonF &polygon : path.toSubpathPolygons(QTransform()))
                planePolyline(polygon);
        }
        const QLineF line = activeTool->previewLine();
        if (line.p1() != line.p2())
            planePolyline(QPolygonF({line.p1(), line.p2()}));
    }

    // The chord a rigging tool snaps to.
    if (auto *chords = dynamic_cast<ChordSnapProvider *>(activeTool)) {
        const std::optional<RigChordHit> &state = chords->chordSnapState();
        if (state && state->valid) {
            const double r = state->radius;
            const glm::dvec3 raise = -viewDirection * (2.0 * r + scaled(4.0));
            if (state->footprint.size() > 3) {
                const QList<QPointF> &q = state->footprint;
                const double heights[4] = {state->tubeStart.z, state->tubeEnd.z, state->tubeEnd.z,
                                           state->tubeStart.z};
                for (int i = 0; i < 4; ++i) {
                    const int j = (i + 1) % 4;
                    lines.segment(glm::dvec3(q[i].x(), q[i].y(), heights[i]) + raise,
                                  glm::dvec3(q[j].x(), q[j].y(), heights[j]) + raise, blue, 0.95f);
                }
            }
            lines.segment(state->tubeStart + raise, state->tubeEnd + raise, amber, 1.0f);
            const glm::dvec3 c = state->worldPoint;
            const double rho = std::max(scaled(8.0), 1.5 * r);
            for (int i = 0; i < 24; ++i) {
                const double a0 = i * 2.0 * std::numbers::pi / 24.0, a1 = (i + 1) * 2.0 * std::numbers::pi / 24.0;
                lines.segment(c + rho * glm::dvec3(std::cos(a0), std::sin(a0), 0.0) + raise,
                              c + rho * glm::dvec3(std::cos(a1), std::sin(a1), 0.0) + raise, amber, 1.0f);
            }
            const glm::dvec3 resolved = planeToWorld(workPlane, resolvedPoint.x(), resolvedPoint.y(), 0.0);
            if (glm::length(resolved - c) > 1e-6)
                lines.dashed(resolved, c + raise, amber, 0.7f);
        }
    }

    // The snap marker: an X on the plane.
    if (snapMarkerShown) {
        const double h = scaled(7.0);
        const double u = resolvedPoint.x(), v = resolvedPoint.y();
        planePolyline(QPolygonF({QPointF(u - h, v - h), QPointF(u + h, v + h)}));
        planePolyline(QPolygonF({QPointF(u - h, v + h), QPointF(u + h, v - h)}));
    }

    // The alignment line through the anchor, in the plane.
    if (alignmentGuideIndex >= 0) {
        QPointF w(1.0, 0.0);
        if (alignmentGuideIndex == 1)
            w = QPointF(0.0, 1.0);
        else if (alignmentGuideIndex == 2)
            w = QPointF(kViewport3DDrawPreviewDiagonal, kViewport3DDrawPreviewDiagonal);
        else if (alignmentGuideIndex >= 3)
            w = QPointF(kViewport3DDrawPreviewDiagonal, -kViewport3DDrawPreviewDiagonal);
        const QPointF a = alignmentGuideAnchor;
        const double h = std::abs(QPointF::dotProduct(resolvedPoint - a, w)) * 1.3 + scaled(60.0);
        planePolyline(QPolygonF({a - h * w, a + h * w}));
    }

    // The world axis the point runs along.
    if (axisGuideIndex >= 0 && axisGuideIndex <= 2) {
        static const QColor colours[3] = {QColor(230, 80, 80), QColor(90, 200, 110), QColor(90, 150, 255)};
        glm::dvec3 axis(0.0);
        axis[axisGuideIndex] = 1.0;
        const glm::dvec3 a = axisGuideAnchor;
        const glm::dvec3 resolved = planeToWorld(workPlane, resolvedPoint.x(), resolvedPoint.y(), 0.0);
        const double h = std::max(4.0 * double(sceneRadiusValue),
                                  std::max(scaled(8000.0), 2.0 * std::abs(glm::dot(resolved - a, axis))));
        lines.dashed(a - h * axis, a + h * axis, colours[axisGuideIndex], 0.85f);
    }

    // A snap point off the plane and where it lands on it.
    if (offPlaneGuideShown) {
        lines.dashed(offPlanePoint, offPlaneProjection, grey, 0.8f);
        lines.cross(offPlanePoint, scaled(5.0), grey, 0.9f);
    }

    for (const AcquiredPoint3D &point : std::as_const(acquiredPoints))
        lines.cross(point.position, scaled(6.0), acquired, 0.9f);

    uploadMeshBuffer3D(geomPreview, lines.buffer, true);
}

} // namespace Vorn
