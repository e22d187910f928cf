#pragma once

#include "io/dxf/DxfText.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vorn::Dxf {

class DxfTokenizer;
struct DxfGroup;

struct LayerInfo
{
    std::string name;        // UTF-8
    uint64_t handle = 0;
    int colour = 7;          // ACI; negative: the layer is off
    long trueColour = -1;    // 0xRRGGBB when group 420 is present
    int lineweight = -3;     // hundredths of a millimetre, or -1/-2/-3
    int alpha = -1;          // 0-255 from the layer's transparency, -1 none
    bool frozen = false;
};

struct TextStyleInfo
{
    std::string name;
    std::string font;        // family name, or the font file without its suffix
};

// DimStyleInfo: the dimension variables the import reads, with AutoCAD's
// defaults for a style that does not set them.
struct DimStyleInfo
{
    std::string name;
    double scale = 1.0;      // DIMSCALE
    double arrowSize = 0.18; // DIMASZ
    double textHeight = 0.18;// DIMTXT
    double linearFactor = 1.0;   // DIMLFAC
    double rounding = 0.0;   // DIMRND
    int zeroSuppression = 0; // DIMZIN
    int decimals = 4;        // DIMDEC
    int linearUnit = 2;      // DIMLUNIT
    int lineColour = 0;      // DIMCLRD
    int textColour = 0;      // DIMCLRT
    std::string post;        // DIMPOST
    uint64_t textStyle = 0;  // DIMTXSTY handle
    std::string textStyleName;
};

struct LayoutInfo
{
    std::string name;
    int tabOrder = -1;
    uint64_t blockRecord = 0;   // the paper-space block record it draws
    double paperW = 0, paperH = 0;   // millimetres
    int plotFlags = 0;
    int paperUnit = 1;          // 0 inches, 1 millimetres
    double scaleNum = 1, scaleDen = 1;
    int rotation = 0;
    double marginL = 0, marginB = 0, marginR = 0, marginT = 0;
    double plotOriginX = 0, plotOriginY = 0;
    double limMinX = 0, limMinY = 0, limMaxX = 0, limMaxY = 0;
    double extMinX = 0, extMinY = 0, extMaxX = 0, extMaxY = 0;
};

struct UnderlayInfo
{
    std::string path;
    std::string page;
};

// DrawingInfo: what the header, tables and objects sections tell about a
// drawing, read before its blocks and entities so that entity records can
// be written in one pass.
struct DrawingInfo
{
    std::string version = "AC1009";   // $ACADVER
    int insunits = 0;
    TextEncoding encoding = TextEncoding::Windows1252;
    std::string codepage;

    std::vector<LayerInfo> layers;
    std::unordered_map<std::string, size_t> layerByName;   // exact raw name
    std::unordered_map<std::string, size_t> layerByUpper;  // upper-cased
    std::unordered_map<uint64_t, size_t> layerByHandle;
    std::unordered_map<std::string, TextStyleInfo> stylesByUpper;
    std::unordered_map<uint64_t, std::string> styleNameByHandle;
    std::unordered_map<std::string, DimStyleInfo> dimStylesByUpper;
    std::unordered_map<uint64_t, std::string> dimStyleNameByHandle;
    std::unordered_map<uint64_t, std::string> blockRecordNames;   // handle to raw name
    std::vector<LayoutInfo> layouts;
    std::unordered_map<uint64_t, std::string> imagePaths;          // IMAGEDEF handle to path
    std::unordered_map<uint64_t, UnderlayInfo> underlays;          // PDFDEFINITION handle
    DimStyleInfo headerDimStyle;
    double pLimMin[2] = {0, 0}, pLimMax[2] = {0, 0};
    double pExtMin[2] = {0, 0}, pExtMax[2] = {0, 0};
    std::vector<std::string> warnings;

    // text: a raw string of the file as UTF-8.
    std::string text(std::string_view raw) const
    {
        return needsConversion(raw) ? toUtf8(raw, encoding) : std::string(raw);
    }
    const LayerInfo *layer(std::string_view rawName) const;
    const TextStyleInfo *style(std::string_view rawName) const;
    const DimStyleInfo &dimStyle(std::string_view rawName) const;
};

std::string upperAscii(std::string_view text);
// applyDimVariable: sets the dimension variable of group `code` (as a
// DIMSTYLE entry numbers it) from `value`.
void applyDimVariable(DimStyleInfo &style, int code, const DxfGroup &value);

// readHeader, readTables, readObjects: read one section whose "0 SECTION /
// 2 NAME" groups the tokenizer has just passed, up to and including its
// ENDSEC. Return false (with the tokenizer's error) on a broken file.
bool readHeader(DxfTokenizer &tokens, DrawingInfo &info);
bool readTables(DxfTokenizer &tokens, DrawingInfo &info);
bool readObjects(DxfTokenizer &tokens, DrawingInfo &info);
// skipSection: passes over a section's groups to its ENDSEC.
bool skipSection(DxfTokenizer &tokens);

} // namespace Vorn::Dxf
