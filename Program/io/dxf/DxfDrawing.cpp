#include "io/dxf/DxfDrawing.h"

#include "io/dxf/DxfTokenizer.h"

#include <algorithm>
#include <functional>

namespace Vorn::Dxf {

namespace {
namespace dxfdrawing {

using Body = std::vector<DxfGroup>;
using Handler = std::function<void(std::string_view name, const Body &body)>;

// forEachItem: calls handler for every "0 NAME" item of a section with the
// groups that follow it, up to the section's ENDSEC.
bool forEachItem(DxfTokenizer &tokens, const char *section, const Handler &handler)
{
    DxfGroup head;
    if (!tokens.next(head))
        return false;
    Body body;
    body.reserve(64);
    for (;;) {
        if (head.code == 0 && head.text == "ENDSEC")
            return true;
        if (head.code == 0 && head.text == "EOF")
            return true;   // a writer that forgot ENDSEC
        const std::string_view name = head.code == 0 ? head.text : std::string_view();
        body.clear();
        DxfGroup group;
        bool more = false;
        while ((more = tokens.next(group)) && group.code != 0)
            body.push_back(group);
        if (tokens.failed())
            return false;
        if (!name.empty())
            handler(name, body);
        if (!more) {
            // The file ended before ENDSEC: the caller reports it.
            (void)section;
            return false;
        }
        head = group;
    }
}

std::string fontFamily(std::string_view file)
{
    const size_t slash = file.find_last_of("/\\");
    if (slash != std::string_view::npos)
        file.remove_prefix(slash + 1);
    const size_t dot = file.rfind('.');
    if (dot != std::string_view::npos)
        file = file.substr(0, dot);
    return std::string(file);
}

// readDimVariable: one dimension variable, by its group code in a DIMSTYLE
// entry (or, for the header, by its name).
void dimStyleGroup(DimStyleInfo &style, int code, const DxfGroup &g)
{
    switch (code) {
    case 3: style.post = std::string(g.text); break;
    case 40: style.scale = g.toDouble(); break;
    case 41: style.arrowSize = g.toDouble(); break;
    case 45: style.rounding = g.toDouble(); break;
    case 140: style.textHeight = g.toDouble(); break;
    case 144: style.linearFactor = g.toDouble(); break;
    case 78: style.zeroSuppression = static_cast<int>(g.toInt()); break;
    case 271: style.decimals = static_cast<int>(g.toInt()); break;
    case 277: style.linearUnit = static_cast<int>(g.toInt()); break;
    case 176: style.lineColour = static_cast<int>(g.toInt()); break;
    case 178: style.textColour = static_cast<int>(g.toInt()); break;
    case 340: style.textStyle = parseHandle(g.text); break;
    default: break;
    }
}

} // namespace dxfdrawing
} // namespace

void applyDimVariable(DimStyleInfo &style, int code, const DxfGroup &value)
{
    dxfdrawing::dimStyleGroup(style, code, value);
}

std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

const LayerInfo *DrawingInfo::layer(std::string_view rawName) const
{
    const auto exact = layerByName.find(std::string(rawName));
    if (exact != layerByName.end())
        return &layers[exact->second];
    const auto upper = layerByUpper.find(upperAscii(rawName));
    return upper == layerByUpper.end() ? nullptr : &layers[upper->second];
}

const TextStyleInfo *DrawingInfo::style(std::string_view rawName) const
{
    const auto it = stylesByUpper.find(upperAscii(rawName.empty() ? std::string_view("STANDARD") : rawName));
    return it == stylesByUpper.end() ? nullptr : &it->second;
}

const DimStyleInfo &DrawingInfo::dimStyle(std::string_view rawName) const
{
    const auto it = dimStylesByUpper.find(upperAscii(rawName.empty() ? std::string_view("STANDARD") : rawName));
    return it == dimStylesByUpper.end() ? headerDimStyle : it->second;
}

bool readHeader(DxfTokenizer &tokens, DrawingInfo &info)
{
    DxfGroup group;
    std::string variable;
    while (tokens.next(group)) {
        if (group.code == 0 && (group.text == "ENDSEC" || group.text == "EOF"))
            return true;
        if (group.code == 9) {
            variable = std::string(group.text);
            continue;
        }
        DimStyleInfo &dim = info.headerDimStyle;
        if (variable == "$ACADVER" && group.code == 1) {
            info.version = std::string(group.text);
            info.encoding = info.version >= "AC1021" ? TextEncoding::Utf8 : TextEncoding::Windows1252;
        } else if (variable == "$INSUNITS" && group.code == 70) {
            info.insunits = static_cast<int>(group.toInt());
        } else if (variable == "$DWGCODEPAGE" && group.code == 3) {
            info.codepage = std::string(group.text);
        } else if (variable == "$PLIMMIN") {
            if (group.code == 10) info.pLimMin[0] = group.toDouble();
            if (group.code == 20) info.pLimMin[1] = group.toDouble();
        } else if (variable == "$PLIMMAX") {
            if (group.code == 10) info.pLimMax[0] = group.toDouble();
            if (group.code == 20) info.pLimMax[1] = group.toDouble();
        } else if (variable == "$PEXTMIN") {
            if (group.code == 10) info.pExtMin[0] = group.toDouble();
            if (group.code == 20) info.pExtMin[1] = group.toDouble();
        } else if (variable == "$PEXTMAX") {
            if (group.code == 10) info.pExtMax[0] = group.toDouble();
            if (group.code == 20) info.pExtMax[1] = group.toDouble();
        } else if (variable == "$DIMSCALE") { dim.scale = group.toDouble();
        } else if (variable == "$DIMASZ") { dim.arrowSize = group.toDouble();
        } else if (variable == "$DIMTXT") { dim.textHeight = group.toDouble();
        } else if (variable == "$DIMLFAC") { dim.linearFactor = group.toDouble();
        } else if (variable == "$DIMRND") { dim.rounding = group.toDouble();
        } else if (variable == "$DIMZIN") { dim.zeroSuppression = static_cast<int>(group.toInt());
        } else if (variable == "$DIMDEC") { dim.decimals = static_cast<int>(group.toInt());
        } else if (variable == "$DIMLUNIT") { dim.linearUnit = static_cast<int>(group.toInt());
        } else if (variable == "$DIMCLRD") { dim.lineColour = static_cast<int>(group.toInt());
        } else if (variable == "$DIMCLRT") { dim.textColour = static_cast<int>(group.toInt());
        } else if (variable == "$DIMPOST") { dim.post = std::string(group.text);
        }
    }
    return false;
}

bool readTables(DxfTokenizer &tokens, DrawingInfo &info)
{
    using dxfdrawing::Body;
    std::string table;
    return dxfdrawing::forEachItem(tokens, "TABLES", [&](std::string_view name, const Body &body) {
        if (name == "TABLE") {
            table.clear();
            for (const DxfGroup &g : body)
                if (g.code == 2) {
                    table = std::string(g.text);
                    break;
                }
            return;
        }
        if (name == "ENDTAB")
            return;
        if (name == "LAYER") {
            LayerInfo layer;
            std::string raw;
            bool inXdata = false;
            bool transparencyApp = false;
            for (const DxfGroup &g : body) {
                if (g.code == 1001) {
                    inXdata = true;
                    transparencyApp = g.text == "AcCmTransparency";
                    continue;
                }
                if (inXdata) {
                    if (transparencyApp && g.code == 1071) {
                        const long long value = g.toInt();
                        if (value & 0x02000000)
                            layer.alpha = static_cast<int>(value & 0xFF);
                    }
                    continue;
                }
                switch (g.code) {
                case 2: raw = std::string(g.text); break;
                case 5: layer.handle = parseHandle(g.text); break;
                case 62: layer.colour = static_cast<int>(g.toInt()); break;
                case 420: layer.trueColour = static_cast<long>(g.toInt() & 0xFFFFFF); break;
                case 370: layer.lineweight = static_cast<int>(g.toInt()); break;
                case 70: layer.frozen = (g.toInt() & 1) != 0; break;
                default: break;
                }
            }
            if (raw.empty())
                return;
            layer.name = info.text(raw);
            const size_t index = info.layers.size();
            info.layers.push_back(std::move(layer));
            info.layerByName.emplace(raw, index);
            info.layerByUpper.emplace(upperAscii(raw), index);
            if (info.layers.back().handle)
                info.layerByHandle.emplace(info.layers.back().handle, index);
        } else if (name == "STYLE") {
            std::string raw, file, family;
            uint64_t handle = 0;
            bool inXdata = false;
            for (const DxfGroup &g : body) {
                if (g.code == 1001) { inXdata = true; continue; }
                if (inXdata) {
                    if (g.code == 1000 && family.empty())
                        family = std::string(g.text);
                    continue;
                }
                if (g.code == 2) raw = std::string(g.text);
                else if (g.code == 3) file = std::string(g.text);
                else if (g.code == 5) handle = parseHandle(g.text);
            }
            TextStyleInfo style;
            style.name = info.text(raw);
            style.font = info.text(family.empty() ? dxfdrawing::fontFamily(file) : family);
            if (handle)
                info.styleNameByHandle.emplace(handle, raw);
            info.stylesByUpper[upperAscii(raw)] = std::move(style);
        } else if (name == "DIMSTYLE") {
            DimStyleInfo style;
            uint64_t handle = 0;
            for (const DxfGroup &g : body) {
                if (g.code == 1001)
                    break;
                if (g.code == 2) style.name = std::string(g.text);
                else if (g.code == 105) handle = parseHandle(g.text);
                else dxfdrawing::dimStyleGroup(style, g.code, g);
            }
            if (handle)
                info.dimStyleNameByHandle.emplace(handle, style.name);
            info.dimStylesByUpper[upperAscii(style.name)] = std::move(style);
        } else if (name == "BLOCK_RECORD") {
            std::string raw;
            uint64_t handle = 0;
            for (const DxfGroup &g : body) {
                if (g.code == 1001)
                    break;
                if (g.code == 2) raw = std::string(g.text);
                else if (g.code == 5) handle = parseHandle(g.text);
            }
            if (handle)
                info.blockRecordNames[handle] = raw;
        }
    });
}

bool readObjects(DxfTokenizer &tokens, DrawingInfo &info)
{
    using dxfdrawing::Body;
    return dxfdrawing::forEachItem(tokens, "OBJECTS", [&](std::string_view name, const Body &body) {
        if (name == "LAYOUT") {
            LayoutInfo layout;
            bool layoutPart = false;
            for (const DxfGroup &g : body) {
                if (g.code == 100) {
                    layoutPart = g.text == "AcDbLayout";
                    continue;
                }
                if (g.code == 1001)
                    break;
                if (layoutPart) {
                    switch (g.code) {
                    case 1: layout.name = info.text(g.text); break;
                    case 71: layout.tabOrder = static_cast<int>(g.toInt()); break;
                    case 10: layout.limMinX = g.toDouble(); break;
                    case 20: layout.limMinY = g.toDouble(); break;
                    case 11: layout.limMaxX = g.toDouble(); break;
                    case 21: layout.limMaxY = g.toDouble(); break;
                    case 14: layout.extMinX = g.toDouble(); break;
                    case 24: layout.extMinY = g.toDouble(); break;
                    case 15: layout.extMaxX = g.toDouble(); break;
                    case 25: layout.extMaxY = g.toDouble(); break;
                    case 330: layout.blockRecord = parseHandle(g.text); break;
                    default: break;
                    }
                    continue;
                }
                switch (g.code) {
                case 40: layout.marginL = g.toDouble(); break;
                case 41: layout.marginB = g.toDouble(); break;
                case 42: layout.marginR = g.toDouble(); break;
                case 43: layout.marginT = g.toDouble(); break;
                case 44: layout.paperW = g.toDouble(); break;
                case 45: layout.paperH = g.toDouble(); break;
                case 46: layout.plotOriginX = g.toDouble(); break;
                case 47: layout.plotOriginY = g.toDouble(); break;
                case 142: layout.scaleNum = g.toDouble(); break;
                case 143: layout.scaleDen = g.toDouble(); break;
                case 72: layout.paperUnit = static_cast<int>(g.toInt()); break;
                case 73: layout.rotation = static_cast<int>(g.toInt()); break;
                case 70: layout.plotFlags = static_cast<int>(g.toInt()); break;
                default: break;
                }
            }
            info.layouts.push_back(std::move(layout));
        } else if (name == "IMAGEDEF") {
            uint64_t handle = 0;
            std::string path;
            for (const DxfGroup &g : body) {
                if (g.code == 5) handle = parseHandle(g.text);
                else if (g.code == 1) path = info.text(g.text);
            }
            if (handle)
                info.imagePaths[handle] = std::move(path);
        } else if (name == "PDFDEFINITION") {
            uint64_t handle = 0;
            UnderlayInfo underlay;
            for (const DxfGroup &g : body) {
                if (g.code == 5) handle = parseHandle(g.text);
                else if (g.code == 1) underlay.path = info.text(g.text);
                else if (g.code == 2) underlay.page = info.text(g.text);
            }
            if (handle)
                info.underlays[handle] = std::move(underlay);
        }
    });
}

bool skipSection(DxfTokenizer &tokens)
{
    DxfGroup group;
    while (tokens.next(group))
        if (group.code == 0 && (group.text == "ENDSEC" || group.text == "EOF"))
            return true;
    return false;
}

} // namespace Vorn::Dxf
