// Viewport3D: the reference grid on the working plane and the choice of the
// working plane for a standard view.

#include "view3d/host/Viewport3D.h"

#include "app/services/GridSettings.h"
#include "scene/data/SceneUnits.h"
#include "view3d/scene/Environment3D.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

bool viewport3DGridStandardAngle(double degrees)
{
    const double r = std::fmod(std::abs(degrees), 90.0);
    return r <= 0.75 || r >= 89.25;
}

bool viewport3DGridMajor(long long i)
{
    return i % 5 == 0;
}

} // namespace

void Viewport3D::setWorkPlaneForView(double pitchDeg, double yawDeg)
{
    const double p = pitchDeg * std::numbers::pi / 180.0;
    const double y = yawDeg * std::numbers::pi / 180.0;
    const double a = std::abs(std::sin(p));
    const double b = std::abs(std::sin(y) * std::cos(p));
    const double c = std::abs(std::cos(p) * std::cos(y));
    int axis = 0;
    if (!(a >= b && a >= c))
        axis = c >= b ? 1 : 2;
    Environment3D::instance()->setWorkingPlaneAxis(axis);
    gridPlaneAxis = axis;
    viewPitch = pitchDeg;
    viewYaw = yawDeg;
}

void Viewport3D::updateGridForCamera(double tx, double ty, double tz, double dist, double wpp)
{
    bool zoomJump = false;
    if (wpp > 0.0) {
        gridWpp = wpp;
        zoomJump = lastGridWpp > 0.0 && std::abs(std::log(wpp / lastGridWpp)) >= 0.03;
    }
    const bool sameSize = size() == lastGridSize;
    if (gridBuilt && gridMinorStep > 0.0 && dist > 0.0 && gridDist > 0.0 && !zoomJump && sameSize) {
        const float dx = float(tx) - gridTarget[0];
        const float dy = float(ty) - gridTarget[1];
        const float dz = float(tz) - gridTarget[2];
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < 2.0 * gridMinorStep && std::abs(std::log(dist / gridDist)) < 0.03)
            return;
    }
    gridDist = dist;
    gridTarget[0] = float(tx);
    gridTarget[1] = float(ty);
    gridTarget[2] = float(tz);
    updateGrid();
}

void Viewport3D::updateGridPlaneForCamera(double pitchDeg, double yawDeg)
{
    const bool moved = std::abs(pitchDeg - viewPitch) > 0.25 || std::abs(yawDeg - viewYaw) > 0.25;
    viewPitch = pitchDeg;
    viewYaw = yawDeg;
    if (moved)
        updateGrid();
}

void Viewport3D::updateGrid()
{
    if (!geomGrid)
        return;
    if (!gridVisible || !GridSettings::instance()->visible()) {
        geomGrid->clearData();
        gridBuilt = false;
        return;
    }
    double extent = gridDist;
    if (!(extent > 0.0))
        extent = std::max(400000.0, 2.4 * double(sceneRadiusValue));
    double w = gridWpp;
    if (!(w > 0.0))
        w = extent / 900.0;
    lastGridWpp = w;
    lastGridSize = size();

    const double major = SceneUnits::pickDisplayUnit(w, 60.0, SceneUnits::instance().unit());
    const double minor = major / 5.0;
    if (!(minor > 0.0) || !std::isfinite(minor)) {
        geomGrid->clearData();
        gridBuilt = false;
        return;
    }
    gridMinorStep = minor;

    const double pixels = w <= 1e-12 ? minor : minor / w;
    const double r = (pixels - 4.0) * 0.125;
    bool minorOn = false;
    double minorAlpha = 0.0;
    if (r > 1.0) {
        minorOn = true;
        minorAlpha = 0.06;
    } else if (r >= 0.0) {
        minorAlpha = 0.06 * r;
        minorOn = minorAlpha > 0.002;
    }

    const bool standard = viewport3DGridStandardAngle(viewPitch) && viewport3DGridStandardAngle(viewYaw);
    const int axis = standard ? Environment3D::instance()->workingPlaneAxis : 0;
    gridPlaneAxis = axis;
    glm::dvec3 n(0.0, 0.0, 1.0), u(1.0, 0.0, 0.0), v(0.0, 1.0, 0.0);
    if (axis == 1) {
        n = {0.0, 1.0, 0.0};
        u = {1.0, 0.0, 0.0};
        v = {0.0, 0.0, 1.0};
    } else if (axis == 2) {
        n = {1.0, 0.0, 0.0};
        u = {0.0, 1.0, 0.0};
        v = {0.0, 0.0, 1.0};
    }

    const double pitch = viewPitch * std::numbers::pi / 180.0;
    const double yaw = viewYaw * std::numbers::pi / 180.0;
    const glm::dvec3 d(std::sin(yaw) * std::cos(pitch), std::cos(yaw) * std::cos(pitch), -std::sin(pitch));
    const double s = glm::dot(n, d);
    const double a = std::abs(s);
    double grazing = 1.0;
    if (a <= 1.0) {
        const double theta = std::asin(a) * 180.0 / std::numbers::pi;
        const double dd = (theta - 1.0) / 9.0;
        grazing = dd < 0.0 ? 0.1 : (dd > 1.0 ? 1.0 : 0.1 + 0.9 * dd * dd * (3.0 - 2.0 * dd));
    }

    const double lift = 0.0005 * std::max({minor, double(sceneRadiusValue), extent});
    const double h = Environment3D::instance()->workingPlaneY - lift;
    const bool lightBackground = backgroundColor().lightnessF() >= 0.5;
    const float ink = lightBackground ? 0.0f : 1.0f;

    double field = 0.0;
    if (width() > 1 && height() > 1)
        field = 0.5 * std::hypot(double(width()), double(height())) * w;
    else
        field = 0.62 * extent;
    field /= std::max(0.25, a);
    const long long lines = std::clamp<long long>((long long)(std::ceil(1.15 * field / minor)), 60, 260);
    const double half = double(lines) * minor;

    glm::dvec3 centre = toWorldXYZ(gridTarget[0], gridTarget[1], gridTarget[2]);
    if (a > 0.02)
        centre = centre + ((h - glm::dot(n, centre)) / s) * d;
    const auto roundAway = [](double x) { return x >= 0.0 ? std::floor(x + 0.5) : -std::floor(-x + 0.5); };
    const long long L = (long long)roundAway(glm::dot(u, centre) / minor);
    const long long M = (long long)roundAway(glm::dot(v, centre) / minor);
    const glm::dvec3 snapped = double(L) * minor * u + double(M) * minor * v;
    const double fadeStart = std::min(0.931 * half, field);
    const double fadeEnd = 0.98 * half;

    MeshBuffer3D buffer;
    const glm::vec3 normal = toRenderDirection(n);
    const auto fadeAt = [&](const glm::dvec3 &p) {
        const glm::dvec3 q = p - snapped;
        const double rho = std::hypot(glm::dot(q, u), glm::dot(q, v));
        if (rho <= fadeStart)
            return 1.0;
        if (rho >= fadeEnd)
            return 0.0;
        const double t = (rho - fadeStart) / (fadeEnd - fadeStart);
        return 1.0 - t * t * (3.0 - 2.0 * t);
    };
    const auto emitLine = [&](const glm::dvec3 &from, const glm::dvec3 &to, float cr, float cg, float cb, double alpha) {
        glm::dvec3 previous = from;
        double previousFade = fadeAt(from);
        for (int k = 1; k <= 24; ++k) {
            const glm::dvec3 p = from + (to - from) * (double(k) / 24.0);
            const double fade = fadeAt(p);
            if (previousFade > 0.0 || fade > 0.0) {
                const std::uint32_t i0 = buffer.addWorldVertex(previous, renderOrigin, normal, cr, cg, cb,
                                                               float(alpha * grazing * previousFade));
                const std::uint32_t i1 = buffer.addWorldVertex(p, renderOrigin, normal, cr, cg, cb,
                                                               float(alpha * grazing * fade));
                buffer.indices.push_back(i0);
                buffer.indices.push_back(i1);
            }
            previous = p;
            previousFade = fade;
        }
    };
    for (long long i = L - lines; i <= L + lines; ++i) {
        const bool uMajor = viewport3DGridMajor(i);
        if (uMajor || minorOn) {
            const glm::dvec3 base = double(i) * minor * u + h * n;
            emitLine(base + (double(M) * minor - half) * v, base + (double(M) * minor + half) * v, ink, ink, ink,
                 uMajor ? 0.14 : minorAlpha);
        }
        const long long j = M + (i - L);
        const bool vMajor = viewport3DGridMajor(j);
        if (vMajor || minorOn) {
            const glm::dvec3 base = double(j) * minor * v + h * n;
            emitLine(base + (double(L) * minor - half) * u, base + (double(L) * minor + half) * u, ink, ink, ink,
                 vMajor ? 0.14 : minorAlpha);
        }
    }
    const glm::dvec3 axes[3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    const float colours[3][3] = {{230.0f, 80.0f, 80.0f}, {90.0f, 200.0f, 110.0f}, {90.0f, 150.0f, 255.0f}};
    for (int k = 0; k < 3; ++k) {
        const double t = glm::dot(axes[k], snapped);
        const glm::dvec3 offset = -0.5 * lift * n;
        emitLine((t - half) * axes[k] + offset, (t + half) * axes[k] + offset, colours[k][0] / 255.0f,
             colours[k][1] / 255.0f, colours[k][2] / 255.0f, 0.55);
    }
    uploadMeshBuffer3D(geomGrid, buffer, true);
    gridBuilt = true;
}

} // namespace Vorn
