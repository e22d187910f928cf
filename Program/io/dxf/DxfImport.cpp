#include "io/dxf/DxfImport.h"

#include "io/dxf/DxfColours.h"
#include "io/dxf/DxfDrawing.h"
#include "io/dxf/DxfEntities.h"
#include "io/dxf/DxfTokenizer.h"
#include "io/dxf/JsonOut.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_set>

namespace Vorn::Dxf {

namespace {
namespace dxfimport {

struct Section
{
    size_t begin = 0;   // first byte after the section's name group
    size_t end = 0;     // ASCII files: the "0" line of its ENDSEC
    bool present = false;
};

struct Block
{
    std::string raw;
    std::string name;    // UTF-8
    double baseX = 0, baseY = 0;
    RecordList records;
};

struct Chunk
{
    size_t begin = 0, end = 0;
    RecordList model;
    RecordList paper;
    std::unique_ptr<EntityReader> reader;
    std::string error;
};

std::string_view trimmedLine(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// lineBefore: the line that ends just before offset `lineStart`.
std::string_view lineBefore(std::string_view bytes, size_t lineStart)
{
    if (lineStart == 0)
        return {};
    size_t end = lineStart - 1;   // the '\n' that ends the previous line
    size_t start = bytes.rfind('\n', end == 0 ? 0 : end - 1);
    start = (start == std::string_view::npos || end == 0) ? 0 : start + 1;
    return bytes.substr(start, end - start);
}

// findEndsec: in an ASCII file, the offset of the "0" line of the ENDSEC
// group that closes the section starting at `from`, or npos.
size_t findEndsec(std::string_view bytes, size_t from)
{
    for (;;) {
        // memmem: a search of the whole section for a rare word, at memory speed.
        if (from >= bytes.size())
            return std::string_view::npos;
        const void *found = memmem(bytes.data() + from, bytes.size() - from, "ENDSEC", 6);
        if (!found)
            return std::string_view::npos;
        const size_t at = static_cast<size_t>(static_cast<const char *>(found) - bytes.data());
        const bool lineStart = at > 0 && bytes[at - 1] == '\n';
        const size_t after = at + 6;
        const bool lineEnd = after >= bytes.size() || bytes[after] == '\n' || bytes[after] == '\r'
            || bytes[after] == ' ';
        if (lineStart && lineEnd && trimmedLine(lineBefore(bytes, at)) == "0") {
            const std::string_view codeLine = lineBefore(bytes, at);
            return static_cast<size_t>(codeLine.data() - bytes.data());
        }
        from = at + 6;
    }
}

bool isEntityName(std::string_view line)
{
    if (line.empty() || line.size() > 40)
        return false;
    bool letter = false;
    for (const char c : line) {
        if (c >= 'A' && c <= 'Z')
            letter = true;
        else if (!(c >= '0' && c <= '9') && c != '_')
            return false;
    }
    return letter;
}

bool continuesEntity(std::string_view name)
{
    return name == "VERTEX" || name == "SEQEND" || name == "ATTRIB";
}

// asciiBoundary: the first offset at or after `from` where an entity that
// starts a new record begins ("0" line followed by its kind), or `end`.
size_t asciiBoundary(std::string_view bytes, size_t from, size_t end)
{
    size_t p = bytes.find('\n', from);
    while (p != std::string_view::npos && p + 1 < end) {
        const size_t lineStart = p + 1;
        const size_t lineEnd = bytes.find('\n', lineStart);
        if (lineEnd == std::string_view::npos || lineEnd >= end)
            return end;
        if (trimmedLine(bytes.substr(lineStart, lineEnd - lineStart)) == "0") {
            const size_t nameEnd = bytes.find('\n', lineEnd + 1);
            const std::string_view name = trimmedLine(bytes.substr(lineEnd + 1,
                (nameEnd == std::string_view::npos ? bytes.size() : nameEnd) - lineEnd - 1));
            if (isEntityName(name) && !continuesEntity(name))
                return lineStart;
        }
        p = lineEnd;
    }
    return end;
}

// readEntities: the entities of [tokens' position, its end) into the reader,
// up to ENDSEC or ENDBLK (returned in `stop`) or the end of the range.
bool readEntities(DxfTokenizer &tokens, EntityReader &reader, RecordList &target, RecordList *paper,
                  std::string_view *stop)
{
    GroupList groups;
    groups.reserve(128);
    DxfGroup head;
    if (!tokens.next(head))
        return !tokens.failed();
    for (;;) {
        if (head.code != 0) {
            if (!tokens.next(head))
                return !tokens.failed();
            continue;
        }
        if (head.text == "ENDSEC" || head.text == "ENDBLK" || head.text == "EOF") {
            if (stop)
                *stop = head.text;
            reader.finish();
            return true;
        }
        const std::string_view type = head.text;
        groups.clear();
        DxfGroup group;
        bool more = false;
        while ((more = tokens.next(group)) && group.code != 0)
            groups.push_back(group);
        if (tokens.failed())
            return false;
        reader.entity(type, groups, target, paper);
        if (!more) {
            reader.finish();
            return true;
        }
        head = group;
    }
}

void appendList(std::string &out, bool &first, const RecordList &list)
{
    if (list.json.empty())
        return;
    if (!first)
        out.push_back(',');
    out.append(list.json);
    first = false;
}

// cutSpans: the list's text without the given INSERT records.
void cutSpans(RecordList &list, const std::vector<size_t> &spanIndexes)
{
    std::string kept;
    size_t from = 0;
    for (const size_t index : spanIndexes) {
        const auto &span = list.inserts[index];
        kept.append(list.json, from, span.begin - from);
        from = span.end;
        --list.count;
    }
    kept.append(list.json, from, std::string::npos);
    while (!kept.empty() && kept.front() == ',')
        kept.erase(0, 1);
    list.json = std::move(kept);
}

void writeLayerColour(JsonOut &out, const LayerInfo &layer)
{
    Rgb rgb;
    if (layer.trueColour >= 0)
        rgb = Rgb{static_cast<int>((layer.trueColour >> 16) & 0xFF), static_cast<int>((layer.trueColour >> 8) & 0xFF),
                  static_cast<int>(layer.trueColour & 0xFF)};
    else if (std::abs(layer.colour) != 7)
        rgb = aciToRgb(std::abs(layer.colour));
    out.key("color");
    out.beginObject();
    out.fieldInt("r", rgb.r);
    out.fieldInt("g", rgb.g);
    out.fieldInt("b", rgb.b);
    out.endObject();
}

std::string errorEnvelope(const std::string &message)
{
    std::string json;
    JsonOut out(json);
    out.beginObject();
    out.fieldString("error", message);
    out.endObject();
    return json;
}

} // namespace dxfimport
} // namespace

std::string versionName(std::string_view acadVer)
{
    static const std::pair<std::string_view, std::string_view> names[] = {
        {"AC1006", "R10"}, {"AC1009", "R12"}, {"AC1012", "R13"}, {"AC1014", "R14"}, {"AC1015", "2000"},
        {"AC1018", "2004"}, {"AC1021", "2007"}, {"AC1024", "2010"}, {"AC1027", "2013"}, {"AC1032", "2018"}};
    for (const auto &[code, name] : names)
        if (code == acadVer)
            return std::string(name) + " (" + std::string(acadVer) + ")";
    return acadVer.empty() ? std::string("unknown") : printable(acadVer);
}

ImportResult importDxf(std::string_view bytes, const ImportOptions &options)
{
    using namespace dxfimport;
    const auto started = std::chrono::steady_clock::now();
    ImportResult result;
    auto fail = [&](const std::string &message) {
        result.ok = false;
        result.error = message;
        result.json = errorEnvelope(message);
        return result;
    };
    if (bytes.empty())
        return fail("The file is empty.");

    DxfTokenizer tokens(bytes);
    const bool binary = tokens.binary();
    DrawingInfo info;
    Section blocksSection, entitiesSection;
    bool sawSection = false;
    long strayGroups = 0;

    // Pass 1: header, tables and objects; blocks and entities are only located.
    DxfGroup group;
    for (;;) {
        if (!tokens.next(group)) {
            if (tokens.failed())
                return fail("The DXF file is damaged: " + tokens.error() + ".");
            break;
        }
        if (group.code == 999)
            continue;
        // Groups between sections (some writers put header variables after
        // the header's ENDSEC) are passed over.
        if (group.code != 0 || (group.text != "SECTION" && group.text != "EOF")) {
            ++strayGroups;
            continue;
        }
        if (group.text == "EOF")
            break;
        sawSection = true;
        DxfGroup name;
        if (!tokens.next(name) || name.code != 2)
            return fail("The DXF file is damaged: a section has no name" + (tokens.failed() ? " (" + tokens.error() + ")." : std::string(".")));
        bool ok = true;
        const std::string section = printable(name.text);
        if (section == "HEADER") {
            ok = readHeader(tokens, info);
        } else if (section == "TABLES") {
            ok = readTables(tokens, info);
        } else if (section == "OBJECTS") {
            ok = readObjects(tokens, info);
        } else if (section == "BLOCKS" || section == "ENTITIES") {
            Section &located = section == "BLOCKS" ? blocksSection : entitiesSection;
            located.begin = tokens.offset();
            located.present = true;
            if (!binary && section == "ENTITIES") {
                const size_t endsec = findEndsec(bytes, tokens.offset());
                if (endsec == std::string_view::npos) {
                    ok = false;
                } else {
                    located.end = endsec;
                    tokens.seek(endsec);
                    ok = skipSection(tokens);
                }
            } else {
                ok = skipSection(tokens);
            }
        } else {
            ok = skipSection(tokens);
        }
        if (!ok) {
            if (tokens.failed())
                return fail("The DXF file is damaged: " + tokens.error() + ".");
            return fail("The DXF file ends early, inside its " + section + " section; it may be truncated.");
        }
    }
    if (!sawSection)
        return fail("This is not a DXF file: it holds no sections.");
    if (strayGroups > 0)
        info.warnings.push_back(std::to_string(strayGroups) + " group(s) outside any section were passed over.");

    ReadOptions readOptions;
    readOptions.sourceKinds = options.sourceKinds;
    ReadStats stats;
    std::vector<std::unique_ptr<Block>> blocks;
    std::unique_ptr<EntityReader> blockReader = std::make_unique<EntityReader>(info, readOptions);

    // Blocks, in one pass.
    if (blocksSection.present) {
        DxfTokenizer blockTokens(bytes, blocksSection.begin, bytes.size(), binary);
        GroupList body;
        body.reserve(128);
        DxfGroup head;
        bool ended = false;
        std::unique_ptr<Block> current;
        bool more = blockTokens.next(head);
        while (more) {
            if (head.code == 0 && (head.text == "ENDSEC" || head.text == "EOF")) {
                ended = true;
                break;
            }
            const std::string_view name = head.code == 0 ? head.text : std::string_view();
            body.clear();
            DxfGroup g;
            while ((more = blockTokens.next(g)) && g.code != 0)
                body.push_back(g);
            if (blockTokens.failed())
                break;
            if (name == "BLOCK") {
                if (current) {   // a block without ENDBLK
                    blockReader->finish();
                    blocks.push_back(std::move(current));
                }
                current = std::make_unique<Block>();
                for (const DxfGroup &b : body) {
                    if (b.code == 2 && current->raw.empty()) current->raw = std::string(b.text);
                    else if (b.code == 10) current->baseX = b.toDouble();
                    else if (b.code == 20) current->baseY = b.toDouble();
                }
                current->name = info.text(current->raw);
            } else if (name == "ENDBLK") {
                blockReader->finish();
                if (current)
                    blocks.push_back(std::move(current));
            } else if (!name.empty() && current) {
                blockReader->entity(name, body, current->records, nullptr);
            }
            head = g;
        }
        if (blockTokens.failed())
            return fail("The DXF file is damaged: " + blockTokens.error() + ".");
        if (!ended)
            return fail("The DXF file ends early, inside its BLOCKS section; it may be truncated.");
        blockReader->finish();
        if (current)
            blocks.push_back(std::move(current));
    }

    // Entities, in chunks read side by side.
    std::vector<std::unique_ptr<Chunk>> chunks;
    if (entitiesSection.present) {
        size_t sectionEnd = bytes.size();
        std::vector<size_t> starts{entitiesSection.begin};
        int threads = options.threads > 0 ? options.threads
                                          : static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
        if (!binary) {
            sectionEnd = entitiesSection.end;
            const size_t length = sectionEnd - entitiesSection.begin;
            const size_t perChunk = std::max<size_t>(length / static_cast<size_t>(threads), 4u << 20);
            for (size_t at = entitiesSection.begin + perChunk; at < sectionEnd; at += perChunk) {
                const size_t boundary = asciiBoundary(bytes, at, sectionEnd);
                if (boundary >= sectionEnd || boundary <= starts.back())
                    break;
                starts.push_back(boundary);
                at = boundary;
            }
        } else {
            // A binary file is walked once to find entity starts.
            DxfTokenizer walk(bytes, entitiesSection.begin, bytes.size(), true);
            const size_t length = bytes.size() - entitiesSection.begin;
            const size_t perChunk = std::max<size_t>(length / static_cast<size_t>(threads), 4u << 20);
            size_t next = entitiesSection.begin + perChunk;
            DxfGroup g;
            size_t before = walk.offset();
            while (walk.next(g)) {
                if (g.code == 0) {
                    if (g.text == "ENDSEC") {
                        sectionEnd = before;
                        break;
                    }
                    if (before >= next && !continuesEntity(g.text)) {
                        starts.push_back(before);
                        next = before + perChunk;
                    }
                }
                before = walk.offset();
            }
            if (walk.failed())
                return fail("The DXF file is damaged: " + walk.error() + ".");
        }
        for (size_t k = 0; k < starts.size(); ++k) {
            auto chunk = std::make_unique<Chunk>();
            chunk->begin = starts[k];
            chunk->end = k + 1 < starts.size() ? starts[k + 1] : sectionEnd;
            chunk->reader = std::make_unique<EntityReader>(info, readOptions);
            // Records take about three quarters of the DXF text they come from.
            chunk->model.json.reserve((chunk->end - chunk->begin) / 4 * 3);
            chunks.push_back(std::move(chunk));
        }
        auto work = [&](Chunk &chunk) {
            DxfTokenizer chunkTokens(bytes, chunk.begin, chunk.end, binary);
            if (!readEntities(chunkTokens, *chunk.reader, chunk.model, &chunk.paper, nullptr))
                chunk.error = chunkTokens.error();
        };
        std::vector<std::thread> workers;
        for (size_t k = 1; k < chunks.size(); ++k)
            workers.emplace_back(work, std::ref(*chunks[k]));
        work(*chunks[0]);
        for (std::thread &worker : workers)
            worker.join();
        result.threads = static_cast<int>(chunks.size());
        for (const auto &chunk : chunks)
            if (!chunk->error.empty())
                return fail("The DXF file is damaged: " + chunk->error + ".");
    }

    // Viewports get their clip boundaries now that every entity is known.
    std::unordered_map<uint64_t, ClipShape> clips;
    std::vector<PendingViewport> viewports;
    auto gather = [&](EntityReader &reader) {
        for (auto &[handle, shape] : reader.clipShapes())
            clips.emplace(handle, std::move(shape));
        for (PendingViewport &viewport : reader.viewports())
            viewports.push_back(std::move(viewport));
        stats.merge(std::move(reader.stats()));
    };
    gather(*blockReader);
    for (auto &chunk : chunks)
        gather(*chunk->reader);
    for (PendingViewport &viewport : viewports) {
        std::string &json = viewport.json;
        const auto clip = clips.find(viewport.clipHandle);
        if (viewport.clipHandle && clip != clips.end()) {
            JsonOut out(json);
            out.valueWritten();
            out.key("clip");
            out.beginObject();
            if (clip->second.circle) {
                out.fieldString("type", "CIRCLE");
                out.field("cx", clip->second.cx);
                out.field("cy", clip->second.cy);
                out.field("radius", clip->second.radius);
            } else {
                out.fieldString("type", "LWPOLYLINE");
                out.key("points");
                out.beginArray();
                for (size_t i = 0; i + 1 < clip->second.xy.size(); i += 2)
                    out.point(clip->second.xy[i], clip->second.xy[i + 1]);
                out.endArray();
                out.key("bulges");
                out.beginArray();
                for (const double b : clip->second.bulges)
                    out.number(b);
                out.endArray();
            }
            out.endObject();
        }
        json.push_back('}');
        RecordList &space = *viewport.space;
        if (space.count > 0)
            space.json.push_back(',');
        space.json.append(json);
        space.out.valueWritten();
        ++space.count;
    }

    // Blocks that insert themselves, directly or through others, lose the
    // insert that closes the circle.
    std::unordered_map<std::string, Block *> blockByName;
    for (auto &block : blocks)
        blockByName[block->name] = block.get();
    {
        std::unordered_map<Block *, int> state;   // 0 new, 1 on the path, 2 done
        std::vector<std::string> path;
        std::function<void(Block *)> visit = [&](Block *block) {
            state[block] = 1;
            path.push_back(block->name);
            std::vector<size_t> cut;
            for (size_t k = 0; k < block->records.inserts.size(); ++k) {
                const auto found = blockByName.find(block->records.inserts[k].block);
                if (found == blockByName.end())
                    continue;
                Block *target = found->second;
                if (state[target] == 1) {
                    std::string through;
                    const auto start = std::find(path.begin(), path.end(), target->name);
                    for (auto it = start + 1; it != path.end(); ++it)
                        through += (through.empty() ? "" : ", ") + ("\"" + *it + "\"");
                    stats.warnings.push_back("Block \"" + target->name + "\" inserts itself"
                                             + (through.empty() ? std::string() : " through " + through)
                                             + "; that insert was left out.");
                    cut.push_back(k);
                } else if (state[target] == 0) {
                    visit(target);
                }
            }
            if (!cut.empty())
                cutSpans(block->records, cut);
            path.pop_back();
            state[block] = 2;
        };
        for (auto &block : blocks)
            if (state[block.get()] == 0)
                visit(block.get());
    }

    // Which blocks become assets: not the spaces, and not the drawn form of
    // a dimension that is imported as a live dimension, unless something
    // else inserts it.
    std::unordered_set<std::string> inserted;
    for (const auto &block : blocks)
        for (const auto &span : block->records.inserts)
            inserted.insert(span.block);
    for (const auto &chunk : chunks) {
        for (const auto &span : chunk->model.inserts)
            inserted.insert(span.block);
        for (const auto &span : chunk->paper.inserts)
            inserted.insert(span.block);
    }

    // The envelope.
    std::string json;
    json.reserve(bytes.size() + 1024);
    JsonOut out(json);
    out.beginObject();
    out.fieldString("dwgVersion", options.versionLabel.empty() ? "DXF " + versionName(info.version) : options.versionLabel);
    out.fieldInt("insunits", info.insunits);
    out.key("layers");
    out.beginArray();
    for (const LayerInfo &layer : info.layers) {
        out.beginObject();
        out.fieldString("name", layer.name);
        writeLayerColour(out, layer);
        if (layer.lineweight >= 0)
            out.fieldInt("lw", layer.lineweight);
        else if (layer.lineweight == -3)
            out.fieldInt("lw", 25);
        if (layer.alpha >= 0)
            out.fieldInt("alpha", layer.alpha);
        out.fieldBool("visible", !layer.frozen && layer.colour >= 0);
        out.endObject();
    }
    out.endArray();

    const auto isSpaceBlock = [](const std::string &raw) {
        const std::string upper = upperAscii(raw);
        return upper.rfind("*MODEL_SPACE", 0) == 0 || upper.rfind("*PAPER_SPACE", 0) == 0
            || upper.rfind("$MODEL_SPACE", 0) == 0 || upper.rfind("$PAPER_SPACE", 0) == 0;
    };
    out.key("assets");
    out.beginArray();
    for (const auto &block : blocks) {
        if (isSpaceBlock(block->raw))
            continue;
        if (stats.liveDimensionBlocks.count(block->name) && !inserted.count(block->name))
            continue;
        out.beginObject();
        out.fieldString("name", block->name);
        out.field("baseX", block->baseX);
        out.field("baseY", block->baseY);
        out.key("entities");
        out.raw("[");
        out.raw(block->records.json);
        out.raw("]");
        out.valueWritten();
        out.endObject();
    }
    out.endArray();

    out.key("entities");
    out.raw("[");
    bool first = true;
    for (const auto &chunk : chunks)
        appendList(json, first, chunk->model);
    out.raw("]");
    out.valueWritten();

    // Layouts: from the layout objects; a drawing without them (R12) gets
    // one layout when its paper space holds anything.
    out.key("layouts");
    out.beginArray();
    auto paperEntities = [&]() {
        std::string text("[");
        bool firstPaper = true;
        for (const auto &chunk : chunks)
            appendList(text, firstPaper, chunk->paper);
        for (const auto &block : blocks)
            if (upperAscii(block->raw) == "*PAPER_SPACE")
                appendList(text, firstPaper, block->records);
        text.push_back(']');
        return text;
    };
    auto writeLayout = [&](const LayoutInfo &layout, const std::string &entities) {
        out.beginObject();
        out.fieldString("name", layout.name);
        if (layout.tabOrder >= 0)
            out.fieldInt("tabOrder", layout.tabOrder);
        out.field("paperW", layout.paperW);
        out.field("paperH", layout.paperH);
        out.fieldInt("paperUnit", layout.paperUnit == 0 ? 0 : 1);
        out.field("scaleNum", layout.scaleNum);
        out.field("scaleDen", layout.scaleDen);
        out.fieldInt("rotation", layout.rotation);
        out.field("limMinX", layout.limMinX);
        out.field("limMinY", layout.limMinY);
        out.field("limMaxX", layout.limMaxX);
        out.field("limMaxY", layout.limMaxY);
        out.field("extMinX", layout.extMinX);
        out.field("extMinY", layout.extMinY);
        out.field("extMaxX", layout.extMaxX);
        out.field("extMaxY", layout.extMaxY);
        out.field("marginL", layout.marginL);
        out.field("marginB", layout.marginB);
        out.field("marginR", layout.marginR);
        out.field("marginT", layout.marginT);
        out.field("plotOriginX", layout.plotOriginX);
        out.field("plotOriginY", layout.plotOriginY);
        out.key("entities");
        out.raw(entities);
        out.valueWritten();
        out.endObject();
    };
    bool anyLayout = false;
    for (const LayoutInfo &layout : info.layouts) {
        const auto record = info.blockRecordNames.find(layout.blockRecord);
        const std::string raw = record == info.blockRecordNames.end() ? std::string() : record->second;
        const std::string upper = upperAscii(raw);
        if (upper == "*MODEL_SPACE" || (raw.empty() && upperAscii(layout.name) == "MODEL"))
            continue;
        anyLayout = true;
        if (upper == "*PAPER_SPACE") {
            writeLayout(layout, paperEntities());
            continue;
        }
        std::string entities("[");
        bool firstEntity = true;
        for (const auto &block : blocks)
            if (!raw.empty() && upperAscii(block->raw) == upper)
                appendList(entities, firstEntity, block->records);
        entities.push_back(']');
        writeLayout(layout, entities);
    }
    if (!anyLayout) {
        const std::string entities = paperEntities();
        if (entities.size() > 2) {
            LayoutInfo layout;
            layout.name = "Layout1";
            layout.paperW = layout.paperH = 0;
            layout.limMinX = info.pLimMin[0];
            layout.limMinY = info.pLimMin[1];
            layout.limMaxX = info.pLimMax[0];
            layout.limMaxY = info.pLimMax[1];
            layout.extMinX = info.pExtMin[0];
            layout.extMinY = info.pExtMin[1];
            layout.extMaxX = info.pExtMax[0];
            layout.extMaxY = info.pExtMax[1];
            writeLayout(layout, entities);
        }
    }
    out.endArray();

    out.key("warnings");
    out.beginArray();
    for (const auto &[kind, count] : stats.skipped)
        out.string(std::to_string(count) + " " + kind + (count == 1 ? " entity was" : " entities were")
                   + " left out: the drawing import has no counterpart for them.");
    for (const std::string &warning : info.warnings)
        out.string(warning);
    for (const std::string &warning : stats.warnings)
        out.string(warning);
    out.endArray();

    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    out.key("timings");
    out.beginObject();
    out.key("worker");
    out.beginObject();
    out.fieldInt("parseMs", static_cast<long long>(elapsed));
    out.fieldInt("threads", result.threads);
    out.fieldInt("bytes", static_cast<long long>(bytes.size()));
    out.endObject();
    out.endObject();
    out.endObject();

    result.ok = true;
    result.json = std::move(json);
    result.entities = stats.entities;
    return result;
}

} // namespace Vorn::Dxf
