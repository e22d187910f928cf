// Curves and areas: SPLINE, HATCH, WIPEOUT, IMAGE, PDFUNDERLAY, VIEWPORT.
#include "io/dxf/DxfEntities.h"

#include <algorithm>

namespace Vorn::Dxf {

namespace {
namespace dxfentitiesareas {

constexpr size_t kMaxSamples = 4096;

// Cursor: walks a HATCH's groups in order, as its boundary data must be read.
struct Cursor
{
    const GroupList &g;
    size_t i;
    size_t end;

    bool at(int code) const { return i < end && g[i].code == code; }
    double real(int code, double fallback = 0.0)
    {
        if (!at(code))
            return fallback;
        return g[i++].toDouble();
    }
    long long whole(int code, long long fallback = 0)
    {
        if (!at(code))
            return fallback;
        return g[i++].toInt();
    }
    // skipTo: advances to the next group of `code` before `stop`, if any.
    bool skipTo(int code)
    {
        while (i < end && g[i].code != code)
            ++i;
        return i < end;
    }
};

void sampleEllipse(std::vector<double> &xy, double cx, double cy, double mx, double my, double ratio, double t0,
                   double t1)
{
    const double sweep = t1 - t0;
    int segments = static_cast<int>(std::ceil(std::fabs(sweep) / kTwoPi * 64.0));
    segments = std::clamp(segments, 4, 256);
    // Minor axis: the major turned a quarter counter-clockwise, times the ratio.
    const double nx = -my * ratio, ny = mx * ratio;
    for (int k = 0; k <= segments; ++k) {
        const double t = t0 + sweep * k / segments;
        xy.push_back(cx + mx * std::cos(t) + nx * std::sin(t));
        xy.push_back(cy + my * std::cos(t) + ny * std::sin(t));
    }
}

} // namespace dxfentitiesareas
} // namespace

void EntityReader::spline(const Common &c, const GroupList &g, RecordList &list)
{
    int flags = 0, degree = 3;
    std::vector<double> knots, weights;
    std::vector<Vec3> control, fit;
    bool hasStart = false, hasEnd = false;
    Vec3 startTangent, endTangent;
    for (size_t i = 0; i < c.xdata; ++i) {
        const DxfGroup &group = g[i];
        switch (group.code) {
        case 70: flags = static_cast<int>(group.toInt()); break;
        case 71: degree = static_cast<int>(group.toInt()); break;
        case 40: knots.push_back(group.toDouble()); break;
        case 41: weights.push_back(group.toDouble()); break;
        case 10: control.push_back({group.toDouble(), 0, 0}); break;
        case 20: if (!control.empty()) control.back().y = group.toDouble(); break;
        case 30: if (!control.empty()) control.back().z = group.toDouble(); break;
        case 11: fit.push_back({group.toDouble(), 0, 0}); break;
        case 21: if (!fit.empty()) fit.back().y = group.toDouble(); break;
        case 31: if (!fit.empty()) fit.back().z = group.toDouble(); break;
        case 12: hasStart = true; startTangent.x = group.toDouble(); break;
        case 22: startTangent.y = group.toDouble(); break;
        case 13: hasEnd = true; endTangent.x = group.toDouble(); break;
        case 23: endTangent.y = group.toDouble(); break;
        default: break;
        }
    }
    // Without fit points the curve is sampled from its control points, so the
    // spline the program fits through them follows the same course.
    bool sampled = false;
    if (fit.size() < 2 && !control.empty()) {
        const int count = static_cast<int>(std::min<size_t>(dxfentitiesareas::kMaxSamples, std::max<size_t>(8, control.size() * 4)));
        fit = evaluateSpline(degree, knots, control, weights, count);
        if (fit.empty())
            fit = control;   // inconsistent knots: the control polygon is the best guess
        sampled = true;
    }
    JsonOut &out = list.out;
    begin(out, "SPLINE", c);
    out.key("fit_pts");
    out.beginArray();
    for (const Vec3 &p : fit)
        out.point(p.x, p.y);
    out.endArray();
    out.fieldBool("closed", (flags & 1) != 0);
    if (!sampled && hasStart) {
        out.key("beg_tan");
        out.point(startTangent.x, startTangent.y);
    }
    if (!sampled && hasEnd) {
        out.key("end_tan");
        out.point(endTangent.x, endTangent.y);
    }
    finishRecord(list);
}

void EntityReader::hatch(const Common &c, const GroupList &g, RecordList &list)
{
    using dxfentitiesareas::Cursor;
    Cursor cursor{g, 0, c.xdata};
    bool solidFill = true;
    double elevation = 0;
    // Header groups before the boundary data.
    for (size_t i = 0; i < c.xdata && g[i].code != 91; ++i) {
        if (g[i].code == 70) solidFill = g[i].toInt() == 1;
        else if (g[i].code == 30) elevation = g[i].toDouble();
    }
    std::vector<std::vector<double>> loops;
    if (cursor.skipTo(91)) {
        const long long claimed = cursor.whole(91);
        for (long long path = 0; path < claimed && cursor.i < cursor.end; ++path) {
            if (!cursor.at(92))
                break;   // the count said more paths than there are
            const long long type = cursor.whole(92);
            std::vector<double> xy;
            if (type & 2) {
                const bool bulged = cursor.whole(72) != 0;
                cursor.whole(73);
                const long long count = cursor.whole(93);
                std::vector<double> pts, bulges;
                for (long long v = 0; v < count && cursor.at(10); ++v) {
                    pts.push_back(cursor.real(10));
                    pts.push_back(cursor.real(20));
                    bulges.push_back(bulged ? cursor.real(42) : 0.0);
                }
                const size_t n = pts.size() / 2;
                if (n > 0) {
                    xy.push_back(pts[0]);
                    xy.push_back(pts[1]);
                }
                for (size_t v = 0; v < n; ++v) {
                    const size_t w = (v + 1) % n;
                    if (w == 0 && bulges[v] == 0)
                        break;   // the closing straight segment is implied
                    appendBulgeSegment(xy, pts[2 * v], pts[2 * v + 1], pts[2 * w], pts[2 * w + 1], bulges[v]);
                }
            } else {
                const long long edges = cursor.whole(93);
                for (long long e = 0; e < edges && cursor.at(72); ++e) {
                    const long long kind = cursor.whole(72);
                    std::vector<double> piece;
                    if (kind == 1) {
                        piece = {cursor.real(10), cursor.real(20), cursor.real(11), cursor.real(21)};
                    } else if (kind == 2) {
                        const double cx = cursor.real(10), cy = cursor.real(20), r = cursor.real(40);
                        double a0 = cursor.real(50) * kDegree, a1 = cursor.real(51) * kDegree;
                        const bool ccw = cursor.whole(73, 1) != 0;
                        if (!ccw) {
                            a0 = -a0;
                            a1 = -a1;
                            if (a1 >= a0) a1 -= kTwoPi;
                        } else if (a1 <= a0) {
                            a1 += kTwoPi;
                        }
                        appendArc(piece, cx, cy, r, a0, a1);
                    } else if (kind == 3) {
                        const double cx = cursor.real(10), cy = cursor.real(20);
                        const double mx = cursor.real(11), my = cursor.real(21), ratio = cursor.real(40);
                        double a0 = cursor.real(50) * kDegree, a1 = cursor.real(51) * kDegree;
                        const bool ccw = cursor.whole(73, 1) != 0;
                        if (!ccw) {
                            a0 = -a0;
                            a1 = -a1;
                            if (a1 >= a0) a1 -= kTwoPi;
                        } else if (a1 <= a0) {
                            a1 += kTwoPi;
                        }
                        dxfentitiesareas::sampleEllipse(piece, cx, cy, mx, my, ratio, a0, a1);
                    } else if (kind == 4) {
                        const int degree = static_cast<int>(cursor.whole(94, 3));
                        cursor.whole(73);
                        cursor.whole(74);
                        const long long knotCount = cursor.whole(95);
                        const long long controlCount = cursor.whole(96);
                        std::vector<double> knots, weights;
                        std::vector<Vec3> control;
                        for (long long k = 0; k < knotCount && cursor.at(40); ++k)
                            knots.push_back(cursor.real(40));
                        for (long long k = 0; k < controlCount && cursor.at(10); ++k) {
                            control.push_back({cursor.real(10), cursor.real(20), 0});
                            if (cursor.at(42))
                                weights.push_back(cursor.real(42));
                        }
                        if (cursor.at(97)) {
                            const long long fitCount = cursor.whole(97);
                            for (long long k = 0; k < fitCount && cursor.at(11); ++k) {
                                cursor.real(11);
                                cursor.real(21);
                            }
                        }
                        if (cursor.at(12)) { cursor.real(12); cursor.real(22); }
                        if (cursor.at(13)) { cursor.real(13); cursor.real(23); }
                        const auto points = evaluateSpline(degree, knots, control, weights,
                            static_cast<int>(std::min<size_t>(dxfentitiesareas::kMaxSamples, std::max<size_t>(8, control.size() * 4))));
                        for (const Vec3 &p : points.empty() ? control : points) {
                            piece.push_back(p.x);
                            piece.push_back(p.y);
                        }
                    } else {
                        break;   // unknown edge kind: the rest of this path is unreadable
                    }
                    // Edges share their end points; keep each joint once.
                    size_t from = 0;
                    if (xy.size() >= 2 && piece.size() >= 2 && std::fabs(xy[xy.size() - 2] - piece[0]) < 1e-9
                        && std::fabs(xy.back() - piece[1]) < 1e-9)
                        from = 2;
                    xy.insert(xy.end(), piece.begin() + static_cast<long>(from), piece.end());
                }
            }
            // The source boundary objects of an associative hatch.
            if (cursor.at(97)) {
                const long long sources = cursor.whole(97);
                for (long long s = 0; s < sources && cursor.at(330); ++s)
                    ++cursor.i;
            }
            if (xy.size() >= 4 && std::fabs(xy[0] - xy[xy.size() - 2]) < 1e-9 && std::fabs(xy[1] - xy.back()) < 1e-9)
                xy.resize(xy.size() - 2);
            loops.push_back(std::move(xy));
        }
    }
    const Ocs ocs(c.extrusion);
    JsonOut &out = list.out;
    begin(out, "HATCH", c);
    out.key("loops");
    out.beginArray();
    for (const auto &loop : loops) {
        out.beginArray();
        for (size_t i = 0; i + 1 < loop.size(); i += 2) {
            double x = 0, y = 0;
            ocs.toWcs(loop[i], loop[i + 1], elevation, x, y);
            out.number(x);
            out.number(y);
        }
        out.endArray();
    }
    out.endArray();
    out.fieldBool("solid", solidFill);
    finishRecord(list);
}

void EntityReader::wipeoutOrImage(const Common &c, const GroupList &g, RecordList &list)
{
    double px = 0, py = 0, ux = 1, uy = 0, vx = 0, vy = 1, sw = 1, sh = 1;
    int clipType = 1;
    uint64_t definition = 0;
    std::vector<double> clip;
    for (size_t i = 0; i < c.xdata; ++i) {
        const DxfGroup &group = g[i];
        switch (group.code) {
        case 10: px = group.toDouble(); break;
        case 20: py = group.toDouble(); break;
        case 11: ux = group.toDouble(); break;
        case 21: uy = group.toDouble(); break;
        case 12: vx = group.toDouble(); break;
        case 22: vy = group.toDouble(); break;
        case 13: sw = group.toDouble(); break;
        case 23: sh = group.toDouble(); break;
        case 71: clipType = static_cast<int>(group.toInt()); break;
        case 340: definition = parseHandle(group.text); break;
        case 14: clip.push_back(group.toDouble()); clip.push_back(0); break;
        case 24: if (!clip.empty()) clip.back() = group.toDouble(); break;
        default: break;
        }
    }
    JsonOut &out = list.out;
    if (c.type == "IMAGE") {
        begin(out, "IMAGE", c);
        out.field("ux", ux);
        out.field("uy", uy);
        out.field("vx", vx);
        out.field("vy", vy);
        out.field("sw", sw);
        out.field("sh", sh);
        out.field("px0", px);
        out.field("py0", py);
        const auto path = m_info.imagePaths.find(definition);
        out.fieldString("path", path == m_info.imagePaths.end() ? std::string_view() : std::string_view(path->second));
        finishRecord(list);
        return;
    }
    // Clip vertices are in pixel units, origin at the first pixel's centre,
    // rows counted downwards.
    if (clipType == 1 && clip.size() == 4) {
        const double x0 = clip[0], y0 = clip[1], x1 = clip[2], y1 = clip[3];
        clip = {x0, y0, x1, y0, x1, y1, x0, y1};
    }
    if (clip.empty())
        clip = {-0.5, -0.5, sw - 0.5, -0.5, sw - 0.5, sh - 0.5, -0.5, sh - 0.5};
    if (clip.size() >= 6 && clip[0] == clip[clip.size() - 2] && clip[1] == clip.back())
        clip.resize(clip.size() - 2);
    begin(out, "WIPEOUT", c);
    out.key("verts");
    out.beginArray();
    for (size_t i = 0; i + 1 < clip.size(); i += 2) {
        const double a = clip[i] + 0.5, b = sh - 0.5 - clip[i + 1];
        out.point(px + ux * a + vx * b, py + uy * a + vy * b);
    }
    out.endArray();
    finishRecord(list);
}

void EntityReader::underlay(const Common &c, const GroupList &g, RecordList &list)
{
    double x = 0, y = 0, sx = 1, sy = 1, angle = 0;
    uint64_t definition = 0;
    for (size_t i = 0; i < c.xdata; ++i) {
        switch (g[i].code) {
        case 10: x = g[i].toDouble(); break;
        case 20: y = g[i].toDouble(); break;
        case 41: sx = g[i].toDouble(); break;
        case 42: sy = g[i].toDouble(); break;
        case 50: angle = g[i].toDouble() * kDegree; break;
        case 340: definition = parseHandle(g[i].text); break;
        default: break;
        }
    }
    const auto def = m_info.underlays.find(definition);
    int page = 1;
    if (def != m_info.underlays.end()) {
        page = std::atoi(def->second.page.c_str());
        if (page < 1)
            page = 1;
    }
    JsonOut &out = list.out;
    begin(out, "PDFUNDERLAY", c);
    out.fieldString("path", def == m_info.underlays.end() ? std::string_view() : std::string_view(def->second.path));
    out.fieldInt("page", page);
    out.field("sx", sx);
    out.field("sy", sy);
    out.field("angle", angle);
    out.field("ix", x);
    out.field("iy", y);
    finishRecord(list);
}

void EntityReader::viewport(const Common &c, const GroupList &g, RecordList &list)
{
    double cx = 0, cy = 0, width = 0, height = 0, viewSize = 0, twist = 0;
    double dir[3] = {0, 0, 1}, target[3] = {0, 0, 0}, centre[2] = {0, 0};
    long long status = 0;
    int id = 0;
    uint64_t clip = 0;
    std::vector<uint64_t> frozen;
    for (size_t i = 0; i < c.xdata; ++i) {
        const DxfGroup &group = g[i];
        switch (group.code) {
        case 10: cx = group.toDouble(); break;
        case 20: cy = group.toDouble(); break;
        case 40: width = group.toDouble(); break;
        case 41: height = group.toDouble(); break;
        case 45: viewSize = group.toDouble(); break;
        case 51: twist = group.toDouble() * kDegree; break;
        case 12: centre[0] = group.toDouble(); break;
        case 22: centre[1] = group.toDouble(); break;
        case 16: dir[0] = group.toDouble(); break;
        case 26: dir[1] = group.toDouble(); break;
        case 36: dir[2] = group.toDouble(); break;
        case 17: target[0] = group.toDouble(); break;
        case 27: target[1] = group.toDouble(); break;
        case 37: target[2] = group.toDouble(); break;
        case 90: status = group.toInt(); break;
        case 69: id = static_cast<int>(group.toInt()); break;
        case 331: frozen.push_back(parseHandle(group.text)); break;
        case 340: clip = parseHandle(group.text); break;
        default: break;
        }
    }
    // Viewport 1 of a layout is the sheet's own view, not a viewport on it.
    if (id == 1)
        return;
    PendingViewport pending;
    pending.space = &list;
    pending.clipHandle = clip;
    JsonOut out(pending.json);
    begin(out, "VIEWPORT", c);
    out.field("cx", cx);
    out.field("cy", cy);
    out.field("width", width);
    out.field("height", height);
    out.field("viewSize", viewSize);
    out.field("dirX", dir[0]);
    out.field("dirY", dir[1]);
    out.field("dirZ", dir[2]);
    out.field("targetX", target[0]);
    out.field("targetY", target[1]);
    out.field("targetZ", target[2]);
    out.field("viewCtrX", centre[0]);
    out.field("viewCtrY", centre[1]);
    out.fieldInt("status", status);
    out.field("twist", twist);
    out.key("frozenLayers");
    out.beginArray();
    for (const uint64_t handle : frozen) {
        const auto layer = m_info.layerByHandle.find(handle);
        if (layer != m_info.layerByHandle.end())
            out.string(m_info.layers[layer->second].name);
    }
    out.endArray();
    // Left open: the clip boundary, which may come later, is added on writing.
    m_viewports.push_back(std::move(pending));
}

} // namespace Vorn::Dxf
