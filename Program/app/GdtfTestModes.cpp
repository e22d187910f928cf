#include "app/GdtfTestModes.h"

#include "app/HeadlessArguments.h"
#include "app/HeadlessModes.h"
#include "devtools/selftests/GdtfLive2DTest.h"
#include "devtools/selftests/GdtfMeshDeleteTest.h"
#include "devtools/selftests/GdtfPlaceTransformTest.h"
#include "io/gdtf/fixture/GdtfArchiveLoader.h"
#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "app/FixtureImportWiring.h"
#include "library/GlobalLibrarySource.h"
#include "library/UserLibraryStore.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/AttributeDefinition.h"
#include "scene/data/Document.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentAssetStore.h"
#include "store/DocumentStore.h"
#include "view3d/assets/GlbReader.h"
#include "view3d/assets/MeshLineArt.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Vorn {

namespace {

QVariant gdtfTestValue(const DocumentObject *object, const char *name)
{
    const Attribute *attribute = object ? object->attribute(QString::fromLatin1(name)) : nullptr;
    return attribute ? attribute->value() : QVariant();
}

QString gdtfTestList(const QVariant &value)
{
    QStringList texts;
    for (const QVariant &element : value.toList())
        texts.append(element.toString());
    return texts.join(QLatin1Char('|'));
}

// The mode choice options of the instance schema, depth first.
void gdtfTestModeOptions(const std::vector<AttributeDefinition> &definitions, QStringList &all, int &lastCount)
{
    for (const AttributeDefinition &definition : definitions) {
        if (!definition.children.empty()) {
            gdtfTestModeOptions(definition.children, all, lastCount);
            continue;
        }
        if (definition.key != QLatin1String("mode"))
            continue;
        for (const QVariant &option : definition.options)
            all.append(option.toString());
        lastCount = int(definition.options.size());
    }
}

const char *gdtfTestYes(bool on)
{
    return on ? "yes" : "no";
}

QString gdtfTestVector(const glm::dvec3 &v)
{
    return QStringLiteral("%1,%2,%3").arg(v.x).arg(v.y).arg(v.z);
}

void gdtfTestVisitParts(SceneObject *object, const std::function<void(SceneObject3D *)> &visit, int depth = 0)
{
    if (!object || depth > 64)
        return;
    if (auto *mesh = qobject_cast<SceneObject3D *>(object))
        visit(mesh);
    if (auto *group = qobject_cast<SceneGroup *>(object)) {
        for (DocumentObject *child : group->childrenLinks().targets())
            gdtfTestVisitParts(qobject_cast<SceneObject *>(child), visit, depth + 1);
    }
}

int gdtfPlaceTest(const QStringList &arguments)
{
    QTextStream out(stdout);
    const qsizetype at = arguments.indexOf(QStringLiteral("--gdtf-place-test"));
    const QString rowId = at > 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    if (rowId.isEmpty()) {
        out << "Usage: MirlowApp --gdtf-place-test <library-row-id> [--out-db <db>]\n";
        return 64;
    }
    UserLibraryStore library;
    if (!library.open(optionValueUnlessFlag(arguments, QStringLiteral("--out-db")))) {
        out << "FAIL: cannot open user library: " << library.lastError() << "\n";
        return 1;
    }
    installFixtureServices();
    Document document;
    DocumentAssetStore assets;
    GlobalLibrarySource source;
    source.setStore(&library);
    source.assetStore = &assets;
    source.setPlacementPoint(QPointF(12340, 56780));
    if (!source.importItem(rowId, &document)) {
        out << "FAIL: importItem returned false for " << rowId << "\n";
        return 1;
    }
    LightingDevice *device = nullptr;
    AssetInstance *symbol = nullptr;
    int meshParts = 0, primitiveParts = 0, jointFrames = 0, symbolAssets = 0;
    for (const auto &owned : document.objects()) {
        DocumentObject *object = owned.get();
        if (auto *d = qobject_cast<LightingDevice *>(object))
            device = d;
        else if (auto *mesh = qobject_cast<SceneObject3D *>(object))
            ++(mesh->meshAssetIdAttribute().get().isEmpty() ? primitiveParts : meshParts);
        else if (auto *instance = qobject_cast<AssetInstance *>(object))
            symbol = instance;
        else if (object->typeName() == QLatin1String("Asset"))
            ++symbolAssets;
        else if (object->typeName() == QLatin1String("SceneGroup"))
            ++jointFrames;
    }
    if (!device) {
        out << "FAIL: no LightingDevice composite placed\n";
        return 1;
    }
    const bool symbolChild = symbol && symbol->symbolAssetLink().target();
    const bool dataBag = device->attribute(QStringLiteral("manufacturer")) != nullptr;
    const glm::dvec3 world = device->worldTransform().location;
    out << "PLACED  LightingDevice='" << device->labelAttribute().get() << "'  dataBag=" << gdtfTestYes(dataBag)
        << "  directChildren=" << device->childrenLinks().targets().size() << "  symbolChild=" << gdtfTestYes(symbolChild)
        << "  meshParts=" << meshParts << "  primitiveParts=" << primitiveParts << "  jointFrames=" << jointFrames
        << "  symbolAssets=" << symbolAssets << "  storeAssets=" << assets.assetIds().size() << "  worldLoc=("
        << world.x << "," << world.y << ")\n";
    QStringList options;
    int lastCount = 0;
    gdtfTestModeOptions(device->instanceDefinitions(), options, lastCount);
    out << "BAG  mode='" << gdtfTestValue(device, "mode").toString() << "'  footprint="
        << gdtfTestValue(device, "footprint").toInt() << "  dmxModes=[" << gdtfTestList(gdtfTestValue(device, "dmxModes"))
        << "]  modeFootprints=[" << gdtfTestList(gdtfTestValue(device, "modeFootprints")) << "]  modeChoiceOptions=["
        << options.join(QLatin1Char('|')) << "]\n";
    out << "BAG  wattage=" << gdtfTestValue(device, "wattage").toDouble()
        << "  weight=" << gdtfTestValue(device, "weight").toDouble()
        << "  beamAngleDeg=" << gdtfTestValue(device, "beamAngle").toDouble() * 57.29577951308232
        << "  lumens=" << gdtfTestValue(device, "lumens").toDouble()
        << "  colorTempK=" << gdtfTestValue(device, "colorTemperature").toDouble() << "\n";
    const QVariantList modes = gdtfTestValue(device, "dmxModes").toList();
    if (modes.size() > 1) {
        if (Attribute *mode = device->attribute(QStringLiteral("mode")))
            mode->setValue(modes.last());
        device->recompute();
        out << "MODE-SWITCH  mode='" << gdtfTestValue(device, "mode").toString()
            << "'  footprint=" << gdtfTestValue(device, "footprint").toInt() << "\n";
    }
    const bool complete = dataBag && (symbolChild || meshParts > 0 || primitiveParts > 0);
    out << (complete ? "OK" : "FAIL: incomplete fixture") << "\n";
    return complete ? 0 : 1;
}

int gdtfBuildVorn(const QStringList &arguments)
{
    QTextStream out(stdout);
    const qsizetype at = arguments.indexOf(QStringLiteral("--gdtf-build-vorn"));
    const QString input = at > 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    const QString output = at > 0 && at + 2 < arguments.size() ? arguments.at(at + 2) : QString();
    if (input.isEmpty() || output.isEmpty()) {
        out << "Usage: MirlowApp --gdtf-build-vorn <in.gdtf> <out.vorn>\n";
        return 64;
    }
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) {
        out << "FAIL: cannot read " << input << "\n";
        return 1;
    }
    const GdtfImporter::GdtfFixture fixture = GdtfImporter::loadArchive(file.readAll(), nullptr, true);
    if (!fixture.ok) {
        out << "FAIL: parse: " << fixture.error << "\n";
        return 1;
    }
    Document document;
    DocumentStore store;
    if (!store.open(output)) {
        out << "FAIL: open " << output << ": " << store.lastError() << "\n";
        return 1;
    }
    const FixtureBuild build =
        buildFixtureInDocument(&document, fixture, QPointF(0, 0), &store.assetStore(), true, nullptr, nullptr, -1);
    if (!build.device) {
        out << "FAIL: build produced no fixture\n";
        return 1;
    }
    dumpMeshPartScales(out, build.device);
    out.flush();
    dumpMeshPartTransforms(out, build.device);
    out.flush();
    for (const GdtfImporter::GeometryNode &node : fixture.geometries) {
        if (node.meshBytes.isEmpty() || !node.name.startsWith(QLatin1String("LED 1"))
            || node.name.startsWith(QLatin1String("LED 10")))
            continue;
        QFile lens(output + QStringLiteral(".lens.glb"));
        if (lens.open(QIODevice::WriteOnly))
            lens.write(node.meshBytes);
        out << "DIAG wrote lens glb for '" << node.name << "' bytes=" << node.meshBytes.size() << "\n";
        break;
    }
    if (arguments.contains(QStringLiteral("--gdtf-mesh-delete-test")))
        return runGdtfMeshDeleteTest(&document, &store, fixture, out) ? 0 : 1;
    LightingDevice *device = build.device;
    const bool panJoint = device->panJointLink().target() != nullptr;
    const bool tiltJoint = device->tiltJointLink().target() != nullptr;
    const auto angle = [&arguments](const char *option, AttributeFloat &attribute) {
        const qsizetype i = arguments.indexOf(QLatin1String(option));
        if (i > 0 && i + 1 < arguments.size())
            attribute.assign(arguments.at(i + 1).toDouble() * 0.017453292519943295);
    };
    angle("--pan", device->panAttribute());
    angle("--tilt", device->tiltAttribute());
    device->normalizeLimits();
    if (!store.save(&document)) {
        out << "FAIL: save: " << store.lastError() << "\n";
        return 1;
    }
    const qsizetype storeAssets = store.assetStore().assetIds().size();
    store.close();

    Document reloaded;
    DocumentStore second;
    if (!second.open(output) || !second.load(&reloaded, true, true)) {
        out << "RELOAD  FAIL: could not reopen " << output << "\n";
    } else {
        LightingDevice *again = nullptr;
        for (const auto &owned : reloaded.objects()) {
            if ((again = qobject_cast<LightingDevice *>(owned.get())))
                break;
        }
        if (!again) {
            out << "RELOAD  FAIL: no LightingDevice in reloaded doc\n";
        } else {
            QStringList options;
            int count = 0;
            gdtfTestModeOptions(again->instanceDefinitions(), options, count);
            out << "RELOAD  mode='" << gdtfTestValue(again, "mode").toString()
                << "'  footprint=" << gdtfTestValue(again, "footprint").toInt() << "  dmxModes=["
                << gdtfTestList(gdtfTestValue(again, "dmxModes")) << "]  modeFootprints=["
                << gdtfTestList(gdtfTestValue(again, "modeFootprints")) << "]  modeChoiceOptions=" << count
                << "  weight=" << gdtfTestValue(again, "weight").toDouble()
                << "  beamAngleRad=" << gdtfTestValue(again, "beamAngle").toDouble()
                << "  lumens=" << gdtfTestValue(again, "lumens").toDouble()
                << "  colorTempK=" << gdtfTestValue(again, "colorTemperature").toDouble() << "\n";
        }
        second.close();
    }
    out << "OK build-vorn: " << fixture.longName << " -> " << output << "  (3D grouped=" << gdtfTestYes(build.hasParts)
        << ", panJoint=" << gdtfTestYes(panJoint) << ", tiltJoint=" << gdtfTestYes(tiltJoint) << ", panRange=["
        << fixture.panFrom << "," << fixture.panTo << "]deg, tiltRange=[" << fixture.tiltFrom << ","
        << fixture.tiltTo << "]deg, storeAssets=" << storeAssets << ")\n";
    return 0;
}

int gdtfPlaceTransformTest(const QStringList &arguments)
{
    const QString rowId = optionValue(arguments, QStringLiteral("--gdtf-place-transform-test"));
    if (rowId.isEmpty()) {
        QTextStream(stdout) << "Usage: MirlowApp --gdtf-place-transform-test <rowId> [--out-db <db>]\n";
        return 64;
    }
    return runGdtfPlaceTransformTest(rowId, optionValueUnlessFlag(arguments, QStringLiteral("--out-db")));
}

int gdtfLive2DTest(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--gdtf-live-2d-test"));
    const QString input = at > 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    const QString output = at > 0 && at + 2 < arguments.size() ? arguments.at(at + 2) : QString();
    if (input.isEmpty() || output.isEmpty()) {
        QTextStream(stderr) << "Usage: MirlowApp --gdtf-live-2d-test <in.gdtf> <out.png> [--size WxH] [--white]\n";
        return 64;
    }
    QSize size(1000, 700);
    static const QRegularExpression sizePattern(QStringLiteral("^(\\d+)x(\\d+)$"));
    const QRegularExpressionMatch match = sizePattern.match(optionValue(arguments, QStringLiteral("--size")));
    if (match.hasMatch())
        size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return runGdtfLive2DTest(input, output, size, arguments.contains(QStringLiteral("--white")));
}

struct GdtfTestCell
{
    long long x, y, z;
    bool operator==(const GdtfTestCell &) const = default;
};
struct GdtfTestCellHash
{
    std::size_t operator()(const GdtfTestCell &c) const
    {
        // Unsigned, so that far-away cells wrap instead of overflowing.
        const auto u = [](long long v) { return static_cast<unsigned long long>(v); };
        return std::hash<unsigned long long>()(u(c.x) * 73856093ULL ^ u(c.y) * 19349663ULL ^ u(c.z) * 83492791ULL);
    }
};

long long gdtfTestCellIndex(double value, double cell)
{
    // Cells past ±1e15 (nonsense coordinates in a damaged mesh) share the
    // outermost cell; rounding them would not fit in the index.
    const double index = value / cell;
    return std::isfinite(index) ? std::llround(std::clamp(index, -1e15, 1e15)) : 0;
}

} // namespace

double quantileInPlace(std::vector<double> &values, double q)
{
    if (values.empty())
        return 0.0;
    const std::size_t rank = std::size_t(double(values.size() - 1) * q);
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(rank), values.end());
    return values[rank];
}

void reportSoupTopology(QTextStream &out, const QString &label, const std::vector<glm::dvec3> &soup)
{
    out << "\n== " << label << "  (" << soup.size() / 3 << " triangles) ==\n";
    if (soup.size() < 3) {
        out << "  EMPTY soup\n";
        return;
    }
    const auto finite = [](const glm::dvec3 &p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    };
    glm::dvec3 lo(1e300), hi(-1e300);
    int nonFinite = 0;
    for (const glm::dvec3 &p : soup) {
        if (!finite(p)) {
            ++nonFinite;
            continue;
        }
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::dvec3 d = hi - lo;
    const double diagonal = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const auto fixed = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
    out << QStringLiteral("  AABB min(%1,%2,%3) max(%4,%5,%6) diag %7 su   non-finite verts %8\n")
               .arg(fixed(lo.x, 1), fixed(lo.y, 1), fixed(lo.z, 1), fixed(hi.x, 1), fixed(hi.y, 1), fixed(hi.z, 1),
                    fixed(diagonal, 1))
               .arg(nonFinite);
    const double current = std::max(diagonal * 1e-6, 1e-4);
    std::vector<double> lengths;
    for (std::size_t t = 0; t + 2 < soup.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const glm::dvec3 &a = soup[t + e];
            const glm::dvec3 &b = soup[t + (e + 1) % 3];
            if (!finite(a) || !finite(b))
                continue;
            const glm::dvec3 v = b - a;
            const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            if (std::isfinite(length) && length > 0)
                lengths.push_back(length);
        }
    }
    double median = 0.0;
    double proposed = 1e-4;
    if (!lengths.empty()) {
        const std::size_t count = lengths.size();
        const double q0 = quantileInPlace(lengths, 0.0), q10 = quantileInPlace(lengths, 0.1);
        median = quantileInPlace(lengths, 0.5);
        const double q90 = quantileInPlace(lengths, 0.9), q100 = quantileInPlace(lengths, 1.0);
        out << QStringLiteral("  edge len su: min %1  p10 %2  median %3  p90 %4  max %5   (%6 edges)\n")
                   .arg(fixed(q0, 3), fixed(q10, 3), fixed(median, 3), fixed(q90, 3), fixed(q100, 3))
                   .arg(count);
        proposed = std::max(median * 1e-3, 1e-4);
    }
    out << QStringLiteral("  weldEps: current(max diag*1e-6,1e-4)= %1   proposed(max median*1e-3,1e-4)= %2\n")
               .arg(QString::number(current, 'g', 6), QString::number(proposed, 'g', 6));
    const std::pair<double, const char *> trials[] = {
        {current, "current"}, {1e-4, "1e-4 floor"}, {proposed, "median*1e-3"}, {median * 1e-2, "median*1e-2"}};
    for (const auto &[eps, name] : trials) {
        const double cell = std::max(eps, 1e-12);
        std::unordered_map<GdtfTestCell, int, GdtfTestCellHash> cells;
        std::vector<int> ids;
        ids.reserve(soup.size());
        for (const glm::dvec3 &p : soup) {
            const GdtfTestCell key{gdtfTestCellIndex(p.x, cell), gdtfTestCellIndex(p.y, cell),
                                   gdtfTestCellIndex(p.z, cell)};
            ids.push_back(cells.emplace(key, int(cells.size())).first->second);
        }
        int valid = 0, collapsed = 0;
        for (std::size_t t = 0; t + 2 < ids.size(); t += 3) {
            if (ids[t] == ids[t + 1] || ids[t + 1] == ids[t + 2] || ids[t] == ids[t + 2])
                ++collapsed;
            else
                ++valid;
        }
        out << QStringLiteral("    eps %1 (%2): distinctVerts %3  validFaces %4  collapsed %5\n")
                   .arg(QString::number(eps, 'g', 6), QLatin1String(name))
                   .arg(cells.size())
                   .arg(valid)
                   .arg(collapsed);
    }
    MeshLineArt::Options options;
    options.smoothAngle = 0.175;
    options.hiddenLineRemoval = true;
    options.emitHidden = false;
    options.minSamples = 12;
    options.samplePitch = 100.0;
    options.maxSamples = 1024;
    options.contourAngleDeg = 85.0;
    options.isolineSpacingDeg = 20.0;
    const MeshLineArt::Topology topology = MeshLineArt::buildTopology(soup, options);
    int validFaces = 0;
    for (std::uint8_t v : topology.faceValid)
        validFaces += v ? 1 : 0;
    int smooth = 0, contour = 0, crease = 0, other = 0;
    for (const MeshLineArt::Edge &edge : topology.edges) {
        if (edge.smooth)
            ++smooth;
        else if (edge.kind == MeshLineArt::Crease)
            ++crease;
        else if (edge.kind == MeshLineArt::Contour)
            ++contour;
        else
            ++other;
    }
    out << QStringLiteral("  buildTopology: weldEps %1  weldedVerts %2  validFaces %3  edges %4 (boundary-sil %5  "
                          "smooth %6  contour %7  crease %8)\n")
               .arg(QString::number(topology.weldEps, 'g', 6))
               .arg(topology.positions.size())
               .arg(validFaces)
               .arg(topology.edges.size())
               .arg(other)
               .arg(smooth)
               .arg(contour)
               .arg(crease);
    int silhouette = 0, contours = 0, creases = 0;
    for (const MeshLineArt::Segment &segment : MeshLineArt::lineArt(soup, glm::dvec3(0, 0, -1), options)) {
        silhouette += segment.kind == MeshLineArt::Silhouette ? 1 : 0;
        contours += segment.kind == MeshLineArt::Contour ? 1 : 0;
        creases += segment.kind == MeshLineArt::Crease ? 1 : 0;
    }
    const int total = silhouette + contours + creases;
    out << QStringLiteral("  drawn segments: silhouette %1  contour %2  crease %3  total %4  %5\n")
               .arg(silhouette)
               .arg(contours)
               .arg(creases)
               .arg(total)
               .arg(total == 0 ? QStringLiteral("<<< NO LINE ART") : QString());
}

int runMeshTopoDiag(const QString &fixturePath, const QString &dumpFolder)
{
    QTextStream out(stdout);
    if (fixturePath.isEmpty()) {
        QTextStream(stderr) << "Usage: MirlowApp --mesh-topo-diag <fixture.gdtf> [--dump-dir <dir>]\n";
        return 64;
    }
    QFile file(fixturePath);
    if (!file.open(QIODevice::ReadOnly)) {
        out << "FAIL: cannot read " << fixturePath << "\n";
        return 1;
    }
    const GdtfImporter::GdtfFixture fixture = GdtfImporter::loadArchive(file.readAll(), nullptr, true);
    if (!fixture.ok) {
        out << "FAIL: parse: " << fixture.error << "\n";
        return 1;
    }
    out << "Fixture: " << fixture.manufacturer << " " << fixture.name << "  (" << fixture.geometries.size()
        << " geometry parts)\n";
    QSet<QString> done;
    for (const GdtfImporter::GeometryNode &node : fixture.geometries) {
        if (node.meshBytes.isEmpty())
            continue;
        const QString key = node.modelFile.isEmpty() ? node.name : node.modelFile;
        if (done.contains(key))
            continue;
        done.insert(key);
        if (!dumpFolder.isEmpty()) {
            QDir().mkpath(dumpFolder);
            QString name = key;
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.\\-]")), QStringLiteral("_"));
            if (!name.endsWith(QLatin1String(".glb")))
                name += QStringLiteral(".glb");
            QFile dump(dumpFolder + QLatin1Char('/') + name);
            if (dump.open(QIODevice::WriteOnly))
                dump.write(node.meshBytes);
        }
        const GlbMeshData mesh = parseGlbMesh(node.meshBytes);
        if (!mesh.ok) {
            out << "\n== " << key << " ==\n  glb parse FAIL: " << mesh.error << "\n";
            continue;
        }
        std::vector<glm::dvec3> soup;
        const auto vertex = [&mesh](std::size_t i) {
            return glm::dvec3(mesh.positions[3 * i], mesh.positions[3 * i + 1], mesh.positions[3 * i + 2]);
        };
        if (mesh.indices.empty()) {
            for (std::size_t i = 0; i * 3 + 2 < mesh.positions.size(); ++i)
                soup.push_back(vertex(i));
        } else {
            for (std::uint32_t index : mesh.indices) {
                if (std::size_t(index) * 3 + 2 < mesh.positions.size())
                    soup.push_back(vertex(index));
            }
        }
        reportSoupTopology(out, QStringLiteral("%1  [fmt %2]").arg(key, node.meshFormat), soup);
    }
    out.flush();
    return 0;
}

void dumpMeshPartScales(QTextStream &out, SceneObject *object)
{
    gdtfTestVisitParts(object, [&out](SceneObject3D *mesh) {
        const QString format = mesh->meshFormatAttribute().get();
        out << "  SCALE fmt=" << (format.isEmpty() ? QStringLiteral("prim") : format)
            << " mesh=" << gdtfTestYes(!mesh->meshAssetIdAttribute().get().isEmpty())
            << " scale=" << mesh->scaleAttribute().get().x << "\n";
    });
}

void dumpMeshPartTransforms(QTextStream &out, SceneObject *object)
{
    gdtfTestVisitParts(object, [&out](SceneObject3D *mesh) {
        const SceneTransform world = mesh->worldTransform();
        out << "DXF '" << mesh->labelAttribute().get() << "' locRot=(" << gdtfTestVector(mesh->rotationAttribute().get())
            << ") locScale=(" << gdtfTestVector(mesh->scaleAttribute().get()) << ") wRot=("
            << gdtfTestVector(world.rotation) << ") wScale=(" << gdtfTestVector(world.scale) << ")\n";
    });
}

void registerGdtfTestModes()
{
    registerHeadlessMode(QStringLiteral("--gdtf-place-test"), &gdtfPlaceTest);
    registerHeadlessMode(QStringLiteral("--gdtf-place-transform-test"), &gdtfPlaceTransformTest);
    registerHeadlessMode(QStringLiteral("--gdtf-build-vorn"), &gdtfBuildVorn);
    registerHeadlessMode(QStringLiteral("--gdtf-live-2d-test"), &gdtfLive2DTest);
    registerHeadlessMode(QStringLiteral("--mesh-topo-diag"), [](const QStringList &arguments) {
        return runMeshTopoDiag(optionValueUnlessFlag(arguments, QStringLiteral("--mesh-topo-diag")),
                               optionValueUnlessFlag(arguments, QStringLiteral("--dump-dir")));
    });
}

} // namespace Vorn
