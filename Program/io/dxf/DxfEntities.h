#pragma once

#include "io/dxf/DxfDrawing.h"
#include "io/dxf/DxfGeometry.h"
#include "io/dxf/DxfTokenizer.h"
#include "io/dxf/JsonOut.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vorn::Dxf {

using GroupList = std::vector<DxfGroup>;

// RecordList: the JSON records of one space (model space, a layout, a block),
// written one after another with commas, without the enclosing brackets.
struct RecordList
{
    std::string json;
    JsonOut out{json};
    size_t count = 0;
    // INSERT records by byte range, so that an insert that would close a
    // cycle of blocks can be cut out again.
    struct InsertSpan
    {
        size_t begin = 0, end = 0;
        std::string block;
    };
    std::vector<InsertSpan> inserts;

    RecordList() = default;
    RecordList(const RecordList &) = delete;
    RecordList &operator=(const RecordList &) = delete;
};

// ClipShape: a paper-space entity that a viewport may use as its clip boundary.
struct ClipShape
{
    bool circle = false;
    double cx = 0, cy = 0, radius = 0;
    std::vector<double> xy;
    std::vector<double> bulges;
};

// PendingViewport: a VIEWPORT record waiting for its clip entity, which may
// come later in the file; written at the end of its space.
struct PendingViewport
{
    RecordList *space = nullptr;
    std::string json;        // the record without its closing brace
    uint64_t clipHandle = 0;
};

// ReadStats: what one reader saw and wrote.
struct ReadStats
{
    std::map<std::string, long> skipped;          // DXF kinds without a record
    std::set<std::string> liveDimensionBlocks;    // geometry blocks of converted dimensions
    std::vector<std::string> warnings;
    long entities = 0;

    void merge(ReadStats &&other);
};

struct ReadOptions
{
    bool sourceKinds = false;   // add "dxfType" (the DXF kind) to every record
};

// EntityReader: turns the groups of one entity at a time into the records
// the import reads (LINE, ARC, TEXT, INSERT, ...). Keeps the state that
// spans entities: an open POLYLINE with its VERTEX entities, an INSERT with
// its ATTRIB entities. One reader per thread; it only reads `info`.
class EntityReader
{
public:
    EntityReader(const DrawingInfo &info, const ReadOptions &options);

    // entity: one entity of kind `type` with its groups; `paperSpaceTarget`
    // receives it when it carries the paper-space flag (67 = 1), `target`
    // otherwise.
    void entity(std::string_view type, const GroupList &groups, RecordList &target, RecordList *paperSpaceTarget);
    // finish: writes what is still open (a polyline without SEQEND, an insert).
    void finish();

    ReadStats &stats() { return m_stats; }
    std::vector<PendingViewport> &viewports() { return m_viewports; }
    std::unordered_map<uint64_t, ClipShape> &clipShapes() { return m_clips; }

    // Entity groups shared by all kinds.
    struct Common
    {
        std::string_view type;
        std::string_view layer;
        int colour = 256;
        long trueColour = -1;
        long transparency = -1;
        int lineweight = -1;
        uint64_t handle = 0;
        bool paperSpace = false;
        bool invisible = false;
        Vec3 extrusion{0, 0, 1};
        size_t xdata = 0;   // index of the first XDATA group (1001), or the size
    };

private:
    void readCommon(std::string_view type, const GroupList &groups, Common &common) const;
    void begin(JsonOut &out, std::string_view recordType, const Common &common);
    void writeColour(JsonOut &out, const Common &common) const;
    void writeLineweight(JsonOut &out, const Common &common) const;
    void writeLayer(JsonOut &out, const Common &common);
    void writeText(JsonOut &out, std::string_view key, std::string_view raw) const;
    void finishRecord(RecordList &list);
    void skipKind(std::string_view type);

    // Kinds, in DxfEntities*.cpp.
    void line(const Common &c, const GroupList &g, RecordList &out);
    void point(const Common &c, const GroupList &g, RecordList &out);
    void rayOrXline(const Common &c, const GroupList &g, RecordList &out);
    void circleOrArc(const Common &c, const GroupList &g, RecordList &out);
    void ellipse(const Common &c, const GroupList &g, RecordList &out);
    void lwpolyline(const Common &c, const GroupList &g, RecordList &out);
    void polylineStart(const Common &c, const GroupList &g, RecordList &out);
    void vertex(const GroupList &g);
    void polylineEnd();
    void spline(const Common &c, const GroupList &g, RecordList &out);
    void solid(const Common &c, const GroupList &g, RecordList &out);
    void face3d(const Common &c, const GroupList &g, RecordList &out);
    void mline(const Common &c, const GroupList &g, RecordList &out);
    void hatch(const Common &c, const GroupList &g, RecordList &out);
    void wipeoutOrImage(const Common &c, const GroupList &g, RecordList &out);
    void underlay(const Common &c, const GroupList &g, RecordList &out);
    void viewport(const Common &c, const GroupList &g, RecordList &out);
    void text(const Common &c, const GroupList &g, RecordList &out);
    void mtext(const Common &c, const GroupList &g, RecordList &out);
    void attdef(const Common &c, const GroupList &g, RecordList &out);
    void insertStart(const Common &c, const GroupList &g, RecordList &out);
    void attrib(const Common &c, const GroupList &g);
    void insertEnd();
    void dimension(const Common &c, const GroupList &g, RecordList &out);
    void leader(const Common &c, const GroupList &g, RecordList &out);
    void multileader(const Common &c, const GroupList &g, RecordList &out);
    void blockInsert(const Common &c, std::string_view rawBlock, RecordList &out);
    void writeTextRecordBody(JsonOut &out, const Common &c, const GroupList &g, bool attribute);
    void rememberClip(const Common &c, ClipShape shape);

    const DrawingInfo &m_info;
    ReadOptions m_options;
    ReadStats m_stats;
    std::vector<PendingViewport> m_viewports;
    std::unordered_map<uint64_t, ClipShape> m_clips;
    std::unordered_map<std::string, std::string> m_layerNames;   // raw to escaped JSON text

    // The open POLYLINE and its vertices.
    struct OpenPolyline
    {
        bool open = false;
        Common common;
        RecordList *target = nullptr;
        int flags = 0;
        double elevation = 0;
        std::vector<double> xyz;      // x, y, z per vertex
        std::vector<double> bulges;
        bool mesh = false;
    } m_polyline;

    // The open INSERT and its attributes.
    struct OpenInsert
    {
        bool open = false;
        RecordList *target = nullptr;
        size_t begin = 0;
        std::string block;
        std::string attribs;   // records, comma separated
        std::vector<std::string> copies;   // record text per MINSERT copy, without the closing brace
    } m_insert;
};

} // namespace Vorn::Dxf
