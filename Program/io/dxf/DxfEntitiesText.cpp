// Texts, inserts and annotations: TEXT, MTEXT, ATTDEF, INSERT with its
// ATTRIBs, DIMENSION, LEADER, MULTILEADER.
#include "io/dxf/DxfEntities.h"

#include "io/dxf/DxfColours.h"

#include <algorithm>

namespace Vorn::Dxf {

namespace {
namespace dxfentitiestext {

constexpr long kMaxArrayCopies = 4096;

void writeAci(JsonOut &out, std::string_view key, int index)
{
    if (index == 256 || index < 0)
        return;   // by layer: the dimension keeps the entity's colour
    if (index == 0) {
        out.fieldString(key, "K");
        return;
    }
    if (index == 7) {
        out.fieldString(key, "W");
        return;
    }
    const Rgb rgb = aciToRgb(index);
    out.key(key);
    out.beginObject();
    out.fieldInt("r", rgb.r);
    out.fieldInt("g", rgb.g);
    out.fieldInt("b", rgb.b);
    out.endObject();
}

// dimensionStyle: the style a DIMENSION or LEADER names, with the overrides
// in its "ACAD" / "DSTYLE" extended data.
DimStyleInfo dimensionStyle(const DrawingInfo &info, std::string_view name, const GroupList &g, size_t xdata)
{
    DimStyleInfo style = info.dimStyle(name);
    bool acad = false, dstyle = false;
    for (size_t i = xdata; i < g.size(); ++i) {
        if (g[i].code == 1001) {
            acad = g[i].text == "ACAD";
            dstyle = false;
            continue;
        }
        if (!acad)
            continue;
        if (g[i].code == 1000 && g[i].text == "DSTYLE") {
            dstyle = true;
            continue;
        }
        if (dstyle && g[i].code == 1070 && i + 1 < g.size() && g[i + 1].code != 1002) {
            applyDimVariable(style, static_cast<int>(g[i].toInt()), g[i + 1]);
            ++i;
        }
    }
    if (style.textStyle) {
        const auto it = info.styleNameByHandle.find(style.textStyle);
        if (it != info.styleNameByHandle.end())
            style.textStyleName = it->second;
    }
    return style;
}

} // namespace dxfentitiestext
} // namespace

void EntityReader::writeTextRecordBody(JsonOut &out, const Common &c, const GroupList &g, bool attribute)
{
    double x = 0, y = 0, z = 0, ax = 0, ay = 0, height = 0, rotation = 0;
    int halign = 0, valign = 0;
    bool hasAlign = false;
    std::string_view value, styleName;
    for (size_t i = 0; i < c.xdata; ++i) {
        const DxfGroup &group = g[i];
        switch (group.code) {
        case 10: x = group.toDouble(); break;
        case 20: y = group.toDouble(); break;
        case 30: z = group.toDouble(); break;
        case 11: ax = group.toDouble(); hasAlign = true; break;
        case 21: ay = group.toDouble(); break;
        case 40: height = group.toDouble(); break;
        case 50: rotation = group.toDouble() * kDegree; break;
        case 1: value = group.text; break;
        case 7: styleName = group.text; break;
        case 72: halign = static_cast<int>(group.toInt()); break;
        case 73: if (!attribute) valign = static_cast<int>(group.toInt()); break;
        case 74: if (attribute) valign = static_cast<int>(group.toInt()); break;
        default: break;
        }
    }
    const Ocs ocs(c.extrusion);
    double wx = x, wy = y;
    ocs.toWcs(x, y, z, wx, wy);
    out.field("x", wx);
    out.field("y", wy);
    const std::string text = plainText(m_info.text(value));
    out.fieldString("html", htmlParagraph(text));
    out.field("height", height);
    if (const TextStyleInfo *style = m_info.style(styleName); style && !style->font.empty())
        out.fieldString("fontFamily", style->font);
    out.field("rotationRad", ocs.angle(rotation));
    if (halign != 0 || valign != 0) {
        out.fieldInt("halign", halign);
        out.fieldInt("valign", valign);
        double wax = ax, way = ay;
        if (!hasAlign) {
            wax = x;
            way = y;
        }
        ocs.toWcs(wax, way, z, wax, way);
        out.field("ax", wax);
        out.field("ay", way);
    }
}

void EntityReader::text(const Common &c, const GroupList &g, RecordList &list)
{
    JsonOut &out = list.out;
    begin(out, "TEXT", c);
    writeTextRecordBody(out, c, g, false);
    finishRecord(list);
}

void EntityReader::mtext(const Common &c, const GroupList &g, RecordList &list)
{
    double x = 0, y = 0, height = 0, width = 0, rotation = 0, dx = 0, dy = 0;
    bool hasDirection = false;
    int attachment = 1;
    std::string raw;
    std::string_view styleName;
    for (size_t i = 0; i < c.xdata; ++i) {
        const DxfGroup &group = g[i];
        switch (group.code) {
        case 10: x = group.toDouble(); break;
        case 20: y = group.toDouble(); break;
        case 40: height = group.toDouble(); break;
        case 41: width = group.toDouble(); break;
        case 71: attachment = static_cast<int>(group.toInt()); break;
        case 50: rotation = group.toDouble(); break;
        case 11: dx = group.toDouble(); hasDirection = true; break;
        case 21: dy = group.toDouble(); break;
        case 1: case 3: raw.append(group.text); break;
        case 7: styleName = group.text; break;
        default: break;
        }
    }
    if (hasDirection && (dx != 0 || dy != 0))
        rotation = std::atan2(dy, dx);
    else
        rotation = Ocs(c.extrusion).angle(rotation);
    const MTextContent content = parseMText(m_info.text(raw), height);
    JsonOut &out = list.out;
    begin(out, "MTEXT", c);
    out.field("x", x);
    out.field("y", y);
    out.fieldString("html", content.html);
    out.field("height", height);
    if (const TextStyleInfo *style = m_info.style(styleName); style && !style->font.empty())
        out.fieldString("fontFamily", style->font);
    out.field("rotationRad", rotation);
    out.field("width", width);
    out.fieldInt("attachment", attachment);
    out.key("runs");
    out.raw(content.runsJson);
    out.valueWritten();
    out.key("blocks");
    out.raw(content.blocksJson);
    out.valueWritten();
    finishRecord(list);
}

void EntityReader::attdef(const Common &c, const GroupList &g, RecordList &list)
{
    std::string_view tag, prompt, value;
    int flags = 0;
    for (size_t i = 0; i < c.xdata; ++i) {
        switch (g[i].code) {
        case 1: value = g[i].text; break;
        case 2: tag = g[i].text; break;
        case 3: prompt = g[i].text; break;
        case 70: flags = static_cast<int>(g[i].toInt()); break;
        default: break;
        }
    }
    JsonOut &out = list.out;
    begin(out, "DYNTEXT", c);
    writeTextRecordBody(out, c, g, true);
    writeText(out, "tag", tag);
    writeText(out, "prompt", prompt);
    out.fieldString("defaultValue", plainText(m_info.text(value)));
    out.fieldInt("flags", flags);
    finishRecord(list);
}

void EntityReader::insertStart(const Common &c, const GroupList &g, RecordList &list)
{
    double x = 0, y = 0, z = 0, sx = 1, sy = 1, sz = 1, rotation = 0, columnSpacing = 0, rowSpacing = 0;
    long columns = 1, rows = 1;
    std::string_view name;
    for (size_t i = 0; i < c.xdata; ++i) {
        const DxfGroup &group = g[i];
        switch (group.code) {
        case 2: name = group.text; break;
        case 10: x = group.toDouble(); break;
        case 20: y = group.toDouble(); break;
        case 30: z = group.toDouble(); break;
        case 41: sx = group.toDouble(); break;
        case 42: sy = group.toDouble(); break;
        case 43: sz = group.toDouble(); break;
        case 50: rotation = group.toDouble() * kDegree; break;
        case 70: columns = static_cast<long>(group.toInt()); break;
        case 71: rows = static_cast<long>(group.toInt()); break;
        case 44: columnSpacing = group.toDouble(); break;
        case 45: rowSpacing = group.toDouble(); break;
        default: break;
        }
    }
    columns = std::max(1L, columns);
    rows = std::max(1L, rows);
    if (columns * rows > dxfentitiestext::kMaxArrayCopies) {
        m_stats.warnings.push_back("An array insert of \"" + m_info.text(name) + "\" asks for " + std::to_string(columns)
                                   + " x " + std::to_string(rows) + " copies; only the first "
                                   + std::to_string(dxfentitiestext::kMaxArrayCopies) + " were imported.");
    }
    const Ocs ocs(c.extrusion);
    const double worldRotation = ocs.angle(rotation);
    const double worldScaleY = ocs.mirrored() ? -sy : sy;
    m_insert = OpenInsert();
    m_insert.open = true;
    m_insert.target = &list;
    m_insert.block = m_info.text(name);
    long made = 0;
    for (long row = 0; row < rows; ++row) {
        for (long column = 0; column < columns; ++column) {
            if (made++ >= dxfentitiestext::kMaxArrayCopies)
                break;
            // Array offsets run along the insert's own rotated axes.
            const double ox = column * columnSpacing, oy = row * rowSpacing;
            const double lx = x + ox * std::cos(rotation) - oy * std::sin(rotation);
            const double ly = y + ox * std::sin(rotation) + oy * std::cos(rotation);
            double wx = lx, wy = ly;
            ocs.toWcs(lx, ly, z, wx, wy);
            std::string record;
            JsonOut out(record);
            begin(out, "INSERT", c);
            out.field("x", wx);
            out.field("y", wy);
            out.field("rotationRad", worldRotation);
            out.field("scaleX", sx);
            out.field("scaleY", worldScaleY);
            out.field("scaleZ", sz);
            out.fieldString("blockName", m_insert.block);
            m_insert.copies.push_back(std::move(record));
        }
    }
}

void EntityReader::attrib(const Common &c, const GroupList &g)
{
    std::string_view tag;
    int flags = 0;
    for (size_t i = 0; i < c.xdata; ++i) {
        if (g[i].code == 2) tag = g[i].text;
        else if (g[i].code == 70) flags = static_cast<int>(g[i].toInt());
    }
    JsonOut out(m_insert.attribs);
    if (!m_insert.attribs.empty())
        out.valueWritten();
    begin(out, "TEXT", c);
    writeTextRecordBody(out, c, g, true);
    writeText(out, "tag", tag);
    out.fieldInt("flags", flags);
    out.endObject();
}

void EntityReader::insertEnd()
{
    OpenInsert insert = std::move(m_insert);
    m_insert = OpenInsert();
    RecordList &list = *insert.target;
    for (size_t k = 0; k < insert.copies.size(); ++k) {
        RecordList::InsertSpan span;
        span.begin = list.json.size();
        span.block = insert.block;
        if (list.count > 0)
            list.json.push_back(',');
        list.json.append(insert.copies[k]);
        if (k == 0 && !insert.attribs.empty()) {
            list.json.append(",\"attribs\":[");
            list.json.append(insert.attribs);
            list.json.push_back(']');
        }
        list.json.push_back('}');
        list.out.valueWritten();
        ++list.count;
        span.end = list.json.size();
        list.inserts.push_back(std::move(span));
    }
}

void EntityReader::blockInsert(const Common &c, std::string_view rawBlock, RecordList &list)
{
    RecordList::InsertSpan span;
    span.begin = list.json.size();
    span.block = m_info.text(rawBlock);
    JsonOut &out = list.out;
    begin(out, "INSERT", c);
    out.field("x", 0.0);
    out.field("y", 0.0);
    out.field("rotationRad", 0.0);
    out.field("scaleX", 1.0);
    out.field("scaleY", 1.0);
    out.field("scaleZ", 1.0);
    out.fieldString("blockName", span.block);
    finishRecord(list);
    span.end = list.json.size();
    list.inserts.push_back(std::move(span));
}

void EntityReader::dimension(const Common &c, const GroupList &g, RecordList &list)
{
    double p10[2] = {}, p11[2] = {}, p13[2] = {}, p14[2] = {}, p15[2] = {}, leaderLength = 0, rotation = 0;
    bool hasTextMid = false;
    int type = 0;
    std::string_view block, styleName, userText;
    for (size_t i = 0; i < c.xdata; ++i) {
        const DxfGroup &group = g[i];
        switch (group.code) {
        case 2: block = group.text; break;
        case 3: styleName = group.text; break;
        case 1: userText = group.text; break;
        case 70: type = static_cast<int>(group.toInt()); break;
        case 10: p10[0] = group.toDouble(); break;
        case 20: p10[1] = group.toDouble(); break;
        case 11: p11[0] = group.toDouble(); hasTextMid = true; break;
        case 21: p11[1] = group.toDouble(); break;
        case 13: p13[0] = group.toDouble(); break;
        case 23: p13[1] = group.toDouble(); break;
        case 14: p14[0] = group.toDouble(); break;
        case 24: p14[1] = group.toDouble(); break;
        case 15: p15[0] = group.toDouble(); break;
        case 25: p15[1] = group.toDouble(); break;
        case 40: leaderLength = group.toDouble(); break;
        case 50: rotation = group.toDouble() * kDegree; break;
        default: break;
        }
    }
    const int kind = type & 7;
    const char *recordType = kind == 0 ? "DIMENSION_LINEAR" : kind == 1 ? "DIMENSION_ALIGNED" : kind == 4 ? "DIMENSION_RADIUS" : nullptr;
    if (!recordType) {
        // Angular, diameter and ordinate dimensions: their drawn geometry.
        if (block.empty())
            skipKind("DIMENSION");
        else
            blockInsert(c, block, list);
        return;
    }
    if (!block.empty())
        m_stats.liveDimensionBlocks.insert(m_info.text(block));
    const DimStyleInfo style = dxfentitiestext::dimensionStyle(m_info, styleName, g, c.xdata);
    const double scale = style.scale > 0 ? style.scale : 1.0;
    JsonOut &out = list.out;
    begin(out, recordType, c);
    if (kind == 4) {
        out.field("defX", p10[0]);
        out.field("defY", p10[1]);
        out.field("arcX", p15[0]);
        out.field("arcY", p15[1]);
        out.field("leaderLen", leaderLength);
    } else {
        out.field("x1", p13[0]);
        out.field("y1", p13[1]);
        out.field("x2", p14[0]);
        out.field("y2", p14[1]);
        out.field("defX", p10[0]);
        out.field("defY", p10[1]);
        if (kind == 0)
            out.field("dimRotationRad", rotation);
    }
    if (!userText.empty())
        out.fieldString("userText", plainText(m_info.text(userText)));
    if (hasTextMid) {
        out.field("textMidX", p11[0]);
        out.field("textMidY", p11[1]);
    }
    out.field("textHeight", style.textHeight * scale);
    out.field("arrowSize", style.arrowSize * scale);
    if (const TextStyleInfo *font = m_info.style(style.textStyleName); font && !font->font.empty())
        out.fieldString("fontFamily", font->font);
    dxfentitiestext::writeAci(out, "textColorRgb", style.textColour);
    dxfentitiestext::writeAci(out, "lineColorRgb", style.lineColour);
    out.fieldInt("dimLUnit", style.linearUnit);
    out.fieldInt("dimDec", style.decimals);
    out.field("dimLFac", style.linearFactor);
    out.field("dimRnd", style.rounding);
    out.fieldInt("dimZin", style.zeroSuppression);
    if (!style.post.empty())
        out.fieldString("dimPost", m_info.text(style.post));
    finishRecord(list);
}

void EntityReader::leader(const Common &c, const GroupList &g, RecordList &list)
{
    std::vector<double> xy;
    std::string_view styleName;
    bool arrow = true;
    for (size_t i = 0; i < c.xdata; ++i) {
        switch (g[i].code) {
        case 3: styleName = g[i].text; break;
        case 71: arrow = g[i].toInt() != 0; break;
        case 10: xy.push_back(g[i].toDouble()); xy.push_back(0); break;
        case 20: if (!xy.empty()) xy.back() = g[i].toDouble(); break;
        default: break;
        }
    }
    const DimStyleInfo style = dxfentitiestext::dimensionStyle(m_info, styleName, g, c.xdata);
    JsonOut &out = list.out;
    begin(out, "LEADER", c);
    out.key("points");
    out.beginArray();
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        out.point(xy[i], xy[i + 1]);
    out.endArray();
    out.field("arrowSize", arrow ? style.arrowSize * (style.scale > 0 ? style.scale : 1.0) : 0.0);
    finishRecord(list);
}

void EntityReader::multileader(const Common &c, const GroupList &g, RecordList &list)
{
    std::vector<std::vector<double>> lines;
    std::vector<double> leaderEnd;       // the last leader point of the current LEADER{ block
    size_t leaderFirstLine = 0;
    bool inContext = false, inLeader = false, inLine = false, leaderEndSet = false;
    double textX = 0, textY = 0, textHeight = 0, arrowSize = 0, rotation = 0;
    bool heightSet = false, arrowSet = false;
    std::string raw;
    for (size_t i = 0; i < c.xdata; ++i) {
        const DxfGroup &group = g[i];
        if (group.code == 300 && group.text == "CONTEXT_DATA{") { inContext = true; continue; }
        if (group.code == 301) { inContext = false; continue; }
        if (group.code == 302 && group.text == "LEADER{") {
            inLeader = true;
            leaderEndSet = false;
            leaderFirstLine = lines.size();
            continue;
        }
        if (group.code == 303) {
            // Each line of this leader runs on to its last point.
            if (leaderEndSet)
                for (size_t k = leaderFirstLine; k < lines.size(); ++k)
                    lines[k].insert(lines[k].end(), leaderEnd.begin(), leaderEnd.end());
            inLeader = false;
            continue;
        }
        if (group.code == 304 && group.text == "LEADER_LINE{") { inLine = true; lines.emplace_back(); continue; }
        if (group.code == 305) { inLine = false; continue; }
        if (!inContext)
            continue;
        if (inLine) {
            if (group.code == 10) { lines.back().push_back(group.toDouble()); lines.back().push_back(0); }
            else if (group.code == 20 && !lines.back().empty()) lines.back().back() = group.toDouble();
            continue;
        }
        if (inLeader) {
            if (group.code == 10) { leaderEnd = {group.toDouble(), 0}; leaderEndSet = true; }
            else if (group.code == 20 && leaderEndSet) leaderEnd[1] = group.toDouble();
            continue;
        }
        switch (group.code) {
        case 304: raw.append(group.text); break;
        case 12: textX = group.toDouble(); break;
        case 22: textY = group.toDouble(); break;
        case 41: if (!heightSet) { textHeight = group.toDouble(); heightSet = true; } break;
        case 140: if (!arrowSet) { arrowSize = group.toDouble(); arrowSet = true; } break;
        case 42: rotation = group.toDouble(); break;
        default: break;
        }
    }
    JsonOut &out = list.out;
    begin(out, "MULTILEADER", c);
    out.key("lines");
    out.beginArray();
    for (const auto &line : lines) {
        out.beginArray();
        for (const double v : line)
            out.number(v);
        out.endArray();
    }
    out.endArray();
    out.field("arrowSize", arrowSize);
    if (!raw.empty()) {
        const MTextContent content = parseMText(m_info.text(raw), textHeight);
        out.key("text");
        out.beginObject();
        out.field("x", textX);
        out.field("y", textY);
        out.fieldString("html", content.html);
        out.field("height", textHeight);
        out.field("rotationRad", rotation);
        out.endObject();
    }
    finishRecord(list);
}

} // namespace Vorn::Dxf
