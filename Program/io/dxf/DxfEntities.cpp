#include "io/dxf/DxfEntities.h"

#include "io/dxf/DxfColours.h"

#include <algorithm>

namespace Vorn::Dxf {

namespace {
namespace dxfentities {

// Kinds with no counterpart in a 2D drawing of the program; they are
// counted and named in a warning.
bool isKnownSkipped(std::string_view type)
{
    static const std::string_view kinds[] = {"3DSOLID", "BODY", "REGION", "SURFACE", "EXTRUDEDSURFACE",
        "LOFTEDSURFACE", "REVOLVEDSURFACE", "SWEPTSURFACE", "PLANESURFACE", "NURBSURFACE", "MESH", "LIGHT",
        "SUN", "OLE2FRAME", "OLEFRAME", "SHAPE", "TOLERANCE", "HELIX", "SECTION", "DWFUNDERLAY", "DGNUNDERLAY",
        "ARCALIGNEDTEXT", "RTEXT", "ACAD_PROXY_ENTITY", "POINTCLOUD", "POINTCLOUDEX", "GEOPOSITIONMARKER",
        "CAMERA"};
    return std::find(std::begin(kinds), std::end(kinds), type) != std::end(kinds);
}

} // namespace dxfentities
} // namespace

void ReadStats::merge(ReadStats &&other)
{
    for (const auto &[kind, count] : other.skipped)
        skipped[kind] += count;
    liveDimensionBlocks.merge(other.liveDimensionBlocks);
    for (std::string &warning : other.warnings)
        warnings.push_back(std::move(warning));
    entities += other.entities;
}

EntityReader::EntityReader(const DrawingInfo &info, const ReadOptions &options) : m_info(info), m_options(options)
{
}

void EntityReader::readCommon(std::string_view type, const GroupList &groups, Common &common) const
{
    common.type = type;
    common.layer = std::string_view("0");
    common.xdata = groups.size();
    bool inBraces = false;
    for (size_t i = 0; i < groups.size(); ++i) {
        const DxfGroup &g = groups[i];
        switch (g.code) {
        case 1001:
        case 101:   // an MTEXT's embedded column data repeats codes: not the entity's own
            common.xdata = i;
            return;
        case 102:
            inBraces = !g.text.empty() && g.text.front() == '{';
            break;
        case 8: if (!inBraces) common.layer = g.text; break;
        case 62: common.colour = static_cast<int>(g.toInt()); break;
        case 420: common.trueColour = static_cast<long>(g.toInt() & 0xFFFFFF); break;
        case 440: common.transparency = static_cast<long>(g.toInt()); break;
        case 370: common.lineweight = static_cast<int>(g.toInt()); break;
        case 5: common.handle = parseHandle(g.text); break;
        case 67: common.paperSpace = g.toInt() == 1; break;
        case 60: common.invisible = g.toInt() == 1; break;
        case 210: common.extrusion.x = g.toDouble(); break;
        case 220: common.extrusion.y = g.toDouble(); break;
        case 230: common.extrusion.z = g.toDouble(); break;
        default: break;
        }
    }
}

void EntityReader::writeLayer(JsonOut &out, const Common &common)
{
    out.key("layer");
    const std::string raw(common.layer);
    auto it = m_layerNames.find(raw);
    if (it == m_layerNames.end()) {
        std::string quoted;
        JsonOut::appendQuoted(quoted, m_info.text(common.layer));
        it = m_layerNames.emplace(raw, std::move(quoted)).first;
    }
    out.raw(it->second);
    out.valueWritten();
}

void EntityReader::writeColour(JsonOut &out, const Common &common) const
{
    int alpha = -1;
    if (common.transparency >= 0 && (common.transparency & 0x02000000))
        alpha = static_cast<int>(common.transparency & 0xFF);
    if (common.colour == 0) {
        out.fieldString("color", "K");
        return;
    }
    Rgb rgb;
    if (common.trueColour >= 0) {
        rgb = Rgb{static_cast<int>((common.trueColour >> 16) & 0xFF), static_cast<int>((common.trueColour >> 8) & 0xFF),
                  static_cast<int>(common.trueColour & 0xFF)};
    } else if (common.colour == 7 && alpha < 0) {
        out.fieldString("color", "W");
        return;
    } else if (common.colour >= 1 && common.colour <= 255) {
        rgb = common.colour == 7 ? Rgb{} : aciToRgb(common.colour);
    } else {
        // By layer: only a transparency of the entity's own needs the colour spelled out.
        if (alpha < 0)
            return;
        const LayerInfo *layer = m_info.layer(common.layer);
        if (!layer)
            return;
        if (layer->trueColour >= 0)
            rgb = Rgb{static_cast<int>((layer->trueColour >> 16) & 0xFF), static_cast<int>((layer->trueColour >> 8) & 0xFF),
                      static_cast<int>(layer->trueColour & 0xFF)};
        else if (std::abs(layer->colour) != 7)
            rgb = aciToRgb(std::abs(layer->colour));
    }
    out.key("color");
    out.beginObject();
    out.fieldInt("r", rgb.r);
    out.fieldInt("g", rgb.g);
    out.fieldInt("b", rgb.b);
    if (alpha >= 0)
        out.fieldInt("a", alpha);
    out.endObject();
}

void EntityReader::writeLineweight(JsonOut &out, const Common &common) const
{
    if (common.lineweight >= 0)
        out.fieldInt("lw", common.lineweight);
    else if (common.lineweight == -3)
        out.fieldInt("lw", 25);
}

void EntityReader::writeText(JsonOut &out, std::string_view key, std::string_view raw) const
{
    if (needsConversion(raw))
        out.fieldString(key, toUtf8(raw, m_info.encoding));
    else
        out.fieldString(key, raw);
}

void EntityReader::begin(JsonOut &out, std::string_view recordType, const Common &common)
{
    out.beginObject();
    out.fieldString("type", recordType);
    writeLayer(out, common);
    writeColour(out, common);
    writeLineweight(out, common);
    if (m_options.sourceKinds)
        out.fieldString("dxfType", printable(common.type));
}

void EntityReader::finishRecord(RecordList &list)
{
    list.out.endObject();
    ++list.count;
}

void EntityReader::skipKind(std::string_view type)
{
    ++m_stats.skipped[printable(type)];
}

void EntityReader::entity(std::string_view type, const GroupList &groups, RecordList &target,
                          RecordList *paperSpaceTarget)
{
    // Sequences: VERTEX and SEQEND continue a POLYLINE, ATTRIB and SEQEND an INSERT.
    if (type == "VERTEX") {
        if (m_polyline.open)
            vertex(groups);
        return;
    }
    if (type == "SEQEND") {
        if (m_polyline.open)
            polylineEnd();
        if (m_insert.open)
            insertEnd();
        return;
    }
    Common common;
    readCommon(type, groups, common);
    if (type == "ATTRIB") {
        if (m_insert.open)
            attrib(common, groups);
        return;
    }
    if (m_polyline.open)
        polylineEnd();
    if (m_insert.open)
        insertEnd();
    ++m_stats.entities;
    RecordList &out = (common.paperSpace && paperSpaceTarget) ? *paperSpaceTarget : target;

    if (type == "LINE") line(common, groups, out);
    else if (type == "LWPOLYLINE") lwpolyline(common, groups, out);
    else if (type == "ARC" || type == "CIRCLE") circleOrArc(common, groups, out);
    else if (type == "TEXT") text(common, groups, out);
    else if (type == "INSERT") insertStart(common, groups, out);
    else if (type == "POLYLINE") polylineStart(common, groups, out);
    else if (type == "HATCH") hatch(common, groups, out);
    else if (type == "MTEXT") mtext(common, groups, out);
    else if (type == "POINT") point(common, groups, out);
    else if (type == "ELLIPSE") ellipse(common, groups, out);
    else if (type == "SPLINE") spline(common, groups, out);
    else if (type == "DIMENSION") dimension(common, groups, out);
    else if (type == "SOLID" || type == "TRACE") solid(common, groups, out);
    else if (type == "3DFACE") face3d(common, groups, out);
    else if (type == "RAY" || type == "XLINE") rayOrXline(common, groups, out);
    else if (type == "ATTDEF") attdef(common, groups, out);
    else if (type == "LEADER") leader(common, groups, out);
    else if (type == "MULTILEADER" || type == "MLEADER") multileader(common, groups, out);
    else if (type == "WIPEOUT" || type == "IMAGE") wipeoutOrImage(common, groups, out);
    else if (type == "PDFUNDERLAY") underlay(common, groups, out);
    else if (type == "VIEWPORT") viewport(common, groups, out);
    else if (type == "MLINE") mline(common, groups, out);
    else if (type == "ACAD_TABLE" || type == "ARC_DIMENSION" || type == "LARGE_RADIAL_DIMENSION") {
        // Their drawn form is an anonymous block: placed as an insert of it.
        for (size_t i = 0; i < common.xdata; ++i)
            if (groups[i].code == 2) {
                blockInsert(common, groups[i].text, out);
                return;
            }
        skipKind(type);
    } else {
        skipKind(type);
        (void)dxfentities::isKnownSkipped;
    }
}

void EntityReader::finish()
{
    if (m_polyline.open)
        polylineEnd();
    if (m_insert.open)
        insertEnd();
}

void EntityReader::line(const Common &c, const GroupList &g, RecordList &list)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    for (size_t i = 0; i < c.xdata; ++i) {
        switch (g[i].code) {
        case 10: x1 = g[i].toDouble(); break;
        case 20: y1 = g[i].toDouble(); break;
        case 11: x2 = g[i].toDouble(); break;
        case 21: y2 = g[i].toDouble(); break;
        default: break;
        }
    }
    JsonOut &out = list.out;
    begin(out, "LINE", c);
    out.field("startX", x1);
    out.field("startY", y1);
    out.field("endX", x2);
    out.field("endY", y2);
    finishRecord(list);
}

void EntityReader::point(const Common &c, const GroupList &g, RecordList &list)
{
    double x = 0, y = 0;
    for (size_t i = 0; i < c.xdata; ++i) {
        if (g[i].code == 10) x = g[i].toDouble();
        else if (g[i].code == 20) y = g[i].toDouble();
    }
    JsonOut &out = list.out;
    begin(out, "POINT", c);
    out.field("x", x);
    out.field("y", y);
    finishRecord(list);
}

void EntityReader::rayOrXline(const Common &c, const GroupList &g, RecordList &list)
{
    double x = 0, y = 0, dx = 0, dy = 0;
    for (size_t i = 0; i < c.xdata; ++i) {
        switch (g[i].code) {
        case 10: x = g[i].toDouble(); break;
        case 20: y = g[i].toDouble(); break;
        case 11: dx = g[i].toDouble(); break;
        case 21: dy = g[i].toDouble(); break;
        default: break;
        }
    }
    JsonOut &out = list.out;
    begin(out, c.type, c);
    out.field("x", x);
    out.field("y", y);
    out.field("dx", dx);
    out.field("dy", dy);
    finishRecord(list);
}

void EntityReader::circleOrArc(const Common &c, const GroupList &g, RecordList &list)
{
    double x = 0, y = 0, z = 0, r = 0, start = 0, end = 360;
    for (size_t i = 0; i < c.xdata; ++i) {
        switch (g[i].code) {
        case 10: x = g[i].toDouble(); break;
        case 20: y = g[i].toDouble(); break;
        case 30: z = g[i].toDouble(); break;
        case 40: r = g[i].toDouble(); break;
        case 50: start = g[i].toDouble(); break;
        case 51: end = g[i].toDouble(); break;
        default: break;
        }
    }
    const Ocs ocs(c.extrusion);
    double cx = x, cy = y;
    ocs.toWcs(x, y, z, cx, cy);
    JsonOut &out = list.out;
    const bool arc = c.type == "ARC";
    begin(out, arc ? "ARC" : "CIRCLE", c);
    out.field("cx", cx);
    out.field("cy", cy);
    out.field("radius", r);
    if (arc) {
        double a0 = ocs.angle(start * kDegree), a1 = ocs.angle(end * kDegree);
        if (ocs.mirrored())
            std::swap(a0, a1);
        out.field("startAngleRad", a0);
        out.field("endAngleRad", a1);
    }
    finishRecord(list);
    if (c.paperSpace && c.handle && !arc) {
        ClipShape shape;
        shape.circle = true;
        shape.cx = cx;
        shape.cy = cy;
        shape.radius = r;
        rememberClip(c, std::move(shape));
    }
}

void EntityReader::ellipse(const Common &c, const GroupList &g, RecordList &list)
{
    double cx = 0, cy = 0, mx = 1, my = 0, ratio = 1, start = 0, end = kTwoPi;
    for (size_t i = 0; i < c.xdata; ++i) {
        switch (g[i].code) {
        case 10: cx = g[i].toDouble(); break;
        case 20: cy = g[i].toDouble(); break;
        case 11: mx = g[i].toDouble(); break;
        case 21: my = g[i].toDouble(); break;
        case 40: ratio = g[i].toDouble(); break;
        case 41: start = g[i].toDouble(); break;
        case 42: end = g[i].toDouble(); break;
        default: break;
        }
    }
    // Seen from below (extrusion -Z) the parameter runs the other way.
    if (c.extrusion.z < 0) {
        const double s = kTwoPi - end, e = kTwoPi - start;
        start = s;
        end = e;
    }
    JsonOut &out = list.out;
    begin(out, "ELLIPSE", c);
    out.field("cx", cx);
    out.field("cy", cy);
    out.field("smAxisX", mx);
    out.field("smAxisY", my);
    out.field("semiMajor", std::sqrt(mx * mx + my * my));
    out.field("axisRatio", ratio);
    out.field("startAngleRad", start);
    out.field("endAngleRad", end);
    finishRecord(list);
}

void EntityReader::lwpolyline(const Common &c, const GroupList &g, RecordList &list)
{
    std::vector<double> xy;
    std::vector<double> bulges;
    bool closed = false;
    double elevation = 0;
    for (size_t i = 0; i < c.xdata; ++i) {
        switch (g[i].code) {
        case 10:
            xy.push_back(g[i].toDouble());
            xy.push_back(0.0);
            bulges.push_back(0.0);
            break;
        case 20: if (!xy.empty()) xy.back() = g[i].toDouble(); break;
        case 42: if (!bulges.empty()) bulges.back() = g[i].toDouble(); break;
        case 70: closed = (g[i].toInt() & 1) != 0; break;
        case 38: elevation = g[i].toDouble(); break;
        default: break;
        }
    }
    const Ocs ocs(c.extrusion);
    const bool mirrored = ocs.mirrored();
    JsonOut &out = list.out;
    begin(out, "LWPOLYLINE", c);
    out.key("points");
    out.beginArray();
    bool anyBulge = false;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        double x = xy[i], y = xy[i + 1];
        ocs.toWcs(xy[i], xy[i + 1], elevation, x, y);
        out.point(x, y);
        if (bulges[i / 2] != 0)
            anyBulge = true;
    }
    out.endArray();
    if (anyBulge) {
        out.key("bulges");
        out.beginArray();
        for (const double b : bulges)
            out.number(mirrored ? -b : b);
        out.endArray();
    }
    out.fieldBool("closed", closed);
    finishRecord(list);
    if (c.paperSpace && c.handle) {
        ClipShape shape;
        for (size_t i = 0; i + 1 < xy.size(); i += 2) {
            double x = 0, y = 0;
            ocs.toWcs(xy[i], xy[i + 1], elevation, x, y);
            shape.xy.push_back(x);
            shape.xy.push_back(y);
            shape.bulges.push_back(mirrored ? -bulges[i / 2] : bulges[i / 2]);
        }
        rememberClip(c, std::move(shape));
    }
}

void EntityReader::rememberClip(const Common &c, ClipShape shape)
{
    m_clips[c.handle] = std::move(shape);
}

void EntityReader::polylineStart(const Common &c, const GroupList &g, RecordList &list)
{
    m_polyline = OpenPolyline();
    m_polyline.open = true;
    m_polyline.common = c;
    m_polyline.target = &list;
    for (size_t i = 0; i < c.xdata; ++i) {
        if (g[i].code == 70) m_polyline.flags = static_cast<int>(g[i].toInt());
        else if (g[i].code == 30) m_polyline.elevation = g[i].toDouble();
    }
    m_polyline.mesh = (m_polyline.flags & (16 | 64)) != 0;
}

void EntityReader::vertex(const GroupList &g)
{
    double x = 0, y = 0, z = 0, bulge = 0;
    int flags = 0;
    for (const DxfGroup &group : g) {
        if (group.code == 1001)
            break;
        switch (group.code) {
        case 10: x = group.toDouble(); break;
        case 20: y = group.toDouble(); break;
        case 30: z = group.toDouble(); break;
        case 42: bulge = group.toDouble(); break;
        case 70: flags = static_cast<int>(group.toInt()); break;
        default: break;
        }
    }
    // The frame of a spline-fit polyline is not drawn; nor are face records.
    if (flags & 16)
        return;
    if ((flags & 128) && !(flags & 64))
        return;
    m_polyline.xyz.push_back(x);
    m_polyline.xyz.push_back(y);
    m_polyline.xyz.push_back(z);
    m_polyline.bulges.push_back(bulge);
}

void EntityReader::polylineEnd()
{
    OpenPolyline polyline = std::move(m_polyline);
    m_polyline = OpenPolyline();
    const Common &c = polyline.common;
    if (polyline.mesh) {
        skipKind("POLYLINE (mesh)");
        return;
    }
    const bool is3d = (polyline.flags & 8) != 0;
    RecordList &list = *polyline.target;
    JsonOut &out = list.out;
    const Ocs ocs(is3d ? Vec3{0, 0, 1} : c.extrusion);
    begin(out, is3d ? "POLYLINE_3D" : "POLYLINE_2D", c);
    out.key("points");
    out.beginArray();
    ClipShape shape;
    for (size_t i = 0; i + 2 < polyline.xyz.size(); i += 3) {
        double x = 0, y = 0;
        if (is3d) {
            out.point(polyline.xyz[i], polyline.xyz[i + 1], polyline.xyz[i + 2]);
            continue;
        }
        ocs.toWcs(polyline.xyz[i], polyline.xyz[i + 1], polyline.elevation, x, y);
        out.point(x, y);
        shape.xy.push_back(x);
        shape.xy.push_back(y);
    }
    out.endArray();
    bool anyBulge = false;
    for (const double b : polyline.bulges)
        anyBulge = anyBulge || b != 0;
    if (anyBulge && !is3d) {
        out.key("bulges");
        out.beginArray();
        for (const double b : polyline.bulges) {
            out.number(ocs.mirrored() ? -b : b);
            shape.bulges.push_back(ocs.mirrored() ? -b : b);
        }
        out.endArray();
    }
    out.fieldBool("closed", (polyline.flags & 1) != 0);
    finishRecord(list);
    if (!is3d && c.paperSpace && c.handle) {
        shape.bulges.resize(shape.xy.size() / 2, 0.0);
        rememberClip(c, std::move(shape));
    }
}

void EntityReader::solid(const Common &c, const GroupList &g, RecordList &list)
{
    double p[4][3] = {};
    bool has[4] = {};
    for (size_t i = 0; i < c.xdata; ++i) {
        const int code = g[i].code;
        if (code >= 10 && code <= 13) { p[code - 10][0] = g[i].toDouble(); has[code - 10] = true; }
        else if (code >= 20 && code <= 23) p[code - 20][1] = g[i].toDouble();
        else if (code >= 30 && code <= 33) p[code - 30][2] = g[i].toDouble();
    }
    if (!has[3]) {
        p[3][0] = p[2][0];
        p[3][1] = p[2][1];
        p[3][2] = p[2][2];
    }
    const Ocs ocs(c.extrusion);
    // The corners run 1, 2, 4, 3 around the outline.
    const int order[4] = {0, 1, 3, 2};
    double xy[4][2];
    for (int k = 0; k < 4; ++k)
        ocs.toWcs(p[order[k]][0], p[order[k]][1], p[order[k]][2], xy[k][0], xy[k][1]);
    const bool triangle = std::fabs(xy[2][0] - xy[3][0]) < 1e-12 && std::fabs(xy[2][1] - xy[3][1]) < 1e-12;
    JsonOut &out = list.out;
    begin(out, "SOLID", c);
    out.key("pts");
    out.beginArray();
    for (int k = 0; k < 4; ++k) {
        if (triangle && k == 2)
            continue;   // corners 3 and 4 coincide
        out.point(xy[k][0], xy[k][1]);
    }
    out.endArray();
    finishRecord(list);
}

void EntityReader::face3d(const Common &c, const GroupList &g, RecordList &list)
{
    double p[4][3] = {};
    for (size_t i = 0; i < c.xdata; ++i) {
        const int code = g[i].code;
        if (code >= 10 && code <= 13) p[code - 10][0] = g[i].toDouble();
        else if (code >= 20 && code <= 23) p[code - 20][1] = g[i].toDouble();
        else if (code >= 30 && code <= 33) p[code - 30][2] = g[i].toDouble();
    }
    JsonOut &out = list.out;
    begin(out, "POLYLINE_3D", c);
    out.key("points");
    out.beginArray();
    const bool triangle = p[2][0] == p[3][0] && p[2][1] == p[3][1] && p[2][2] == p[3][2];
    for (int k = 0; k < (triangle ? 3 : 4); ++k)
        out.point(p[k][0], p[k][1], p[k][2]);
    out.endArray();
    out.fieldBool("closed", true);
    finishRecord(list);
}

void EntityReader::mline(const Common &c, const GroupList &g, RecordList &list)
{
    std::vector<double> xyz;
    int flags = 0;
    for (size_t i = 0; i < c.xdata; ++i) {
        switch (g[i].code) {
        case 71: flags = static_cast<int>(g[i].toInt()); break;
        case 11: xyz.push_back(g[i].toDouble()); xyz.push_back(0); xyz.push_back(0); break;
        case 21: if (!xyz.empty()) xyz[xyz.size() - 2] = g[i].toDouble(); break;
        case 31: if (!xyz.empty()) xyz.back() = g[i].toDouble(); break;
        default: break;
        }
    }
    // The multiline's spine: its elements' offsets are not drawn.
    JsonOut &out = list.out;
    begin(out, "POLYLINE_3D", c);
    out.key("points");
    out.beginArray();
    for (size_t i = 0; i + 2 < xyz.size(); i += 3)
        out.point(xyz[i], xyz[i + 1], xyz[i + 2]);
    out.endArray();
    out.fieldBool("closed", (flags & 2) != 0);
    finishRecord(list);
}

} // namespace Vorn::Dxf
