#include "app/MvrTestModes.h"

#include "app/FixtureImportWiring.h"
#include "app/HeadlessArguments.h"
#include "app/HeadlessModes.h"
#include "app/MvrExportMode.h"
#include "io/export/MvrExport.h"
#include "io/mvr/MvrArchive.h"
#include "io/mvr/MvrIdentifiers.h"
#include "io/mvr/MvrSceneReader.h"
#include "io/mvr/import/MvrImportSource.h"
#include "io/mvr/import/MvrScan.h"
#include "io/mvr/roundtrip/MvrObjectMatching.h"
#include "io/mvr/roundtrip/MvrRoundTrip.h"
#include "io/mvr/roundtrip/MvrRoundTripValues.h"
#include "io/zip/ZipWriter.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneObject.h"
#include "store/DocumentStore.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace Vorn {

namespace {

const char *const kMvrTestModesUsage =
    "Usage: MirlowApp --mvr-import-test <in.mvr> [--out-db <out.VORN>] [--manifest <out.json>] [--mode update|copies]\n";

// MvrTestModesImport: one import through the importer's whole road, with the
// review's defaults and the given overrides.
ImportOutcome mvrTestModesImport(Document &document, DocumentStore &store, const QString &path,
                                 const ImportOptionValues &overrides, MvrImportSource &importer)
{
    ImportContext context;
    context.document = &document;
    context.assetStore = &store.assetStore();
    ImportReport report = importer.read(path, ImportContext());
    if (!report.ok) {
        ImportOutcome failed;
        failed.error = report.error;
        return failed;
    }
    importer.prepareReview(report, context);
    ImportOptionValues values = defaultImportOptionValues(importer.options(report));
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        values.insert(it.key(), it.value());
    return importer.apply(report, values, context);
}

QString mvrTestModesNameOf(DocumentObject *object)
{
    if (auto *layer = qobject_cast<DesignLayer *>(object))
        return layer->name();
    if (auto *department = qobject_cast<Department *>(object))
        return department->name();
    if (auto *type = qobject_cast<ObjectType *>(object))
        return type->name();
    return {};
}

QJsonObject mvrTestModesManifestEntry(SceneObject *object)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("uuid"), mvrUuidOf(object));
    entry.insert(QStringLiteral("type"), object->typeName());
    entry.insert(QStringLiteral("objectType"), mvrTestModesNameOf(object->objectTypeLink().target()));
    entry.insert(QStringLiteral("name"), object->label());
    entry.insert(QStringLiteral("layer"), mvrTestModesNameOf(object->designLayerLink().target()));
    entry.insert(QStringLiteral("class"), mvrTestModesNameOf(object->departmentLink().target()));
    const MvrMatrix world = toMvrMatrix(object->worldMatrix());
    QJsonArray numbers;
    for (const double *row : {world.u, world.v, world.w, world.o})
        for (int i = 0; i < 3; ++i)
            numbers.append(row[i]);
    entry.insert(QStringLiteral("worldMvr"), numbers);
    const MvrRoundTripValues kept = readMvrRoundTrip(object);
    entry.insert(QStringLiteral("gdtfSpec"), kept.gdtfSpec);
    entry.insert(QStringLiteral("mode"), kept.gdtfMode);
    entry.insert(QStringLiteral("universe"), attributeValue(object, QStringLiteral("universe")).toInt());
    entry.insert(QStringLiteral("address"), attributeValue(object, QStringLiteral("address")).toInt());
    entry.insert(QStringLiteral("fixtureId"), attributeValue(object, QStringLiteral("fixtureId")).toString());
    entry.insert(QStringLiteral("channel"), attributeValue(object, QStringLiteral("channel")).toInt());
    entry.insert(QStringLiteral("position"), kept.position);
    entry.insert(QStringLiteral("parentUuid"), kept.parentUuid);
    return entry;
}

quint32 mvrTestModesCrc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A fixture type small enough to write here: one body, one mode.
QByteArray mvrTestModesFixtureType()
{
    const QByteArray description = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GDTF DataVersion=\"1.1\">"
        "<FixtureType Name=\"Test Spot\" LongName=\"Test Spot\" Manufacturer=\"Vorn\" "
        "FixtureTypeID=\"7E570000-0000-4000-8000-000000000001\"><Geometries>"
        "<Geometry Name=\"Body\" Position=\"{1,0,0,0}{0,1,0,0}{0,0,1,0}{0,0,0,1}\"/>"
        "</Geometries><DMXModes><DMXMode Name=\"Default\" Geometry=\"Body\"><DMXChannels/>"
        "</DMXMode></DMXModes></FixtureType></GDTF>");
    ZipWriter zip;
    std::vector<std::uint8_t> bytes;
    if (!zip.addEntry("description.xml", 0, reinterpret_cast<const std::uint8_t *>(description.constData()),
                      std::uint64_t(description.size()), mvrTestModesCrc32(description),
                      std::uint32_t(description.size()))
        || !zip.finish(bytes))
        return {};
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

QByteArray mvrTestModesScene(double shift)
{
    QString fixtures;
    for (int i = 1; i <= 3; ++i) {
        fixtures += QStringLiteral("<Fixture name=\"Spot %1\" uuid=\"5F000000-0000-4000-8000-00000000000%1\">"
                                   "<Matrix>{1,0,0}{0,1,0}{0,0,1}{%2,2000,6000}</Matrix>"
                                   "<Classing>C1A55000-0000-4000-8000-000000000001</Classing>"
                                   "<Position>905E0000-0000-4000-8000-000000000001</Position>"
                                   "<GDTFSpec>TestSpot.gdtf</GDTFSpec><GDTFMode>Default</GDTFMode>"
                                   "<FixtureID>%1</FixtureID><Addresses><Address break=\"0\">613</Address></Addresses>"
                                   "</Fixture>")
                        .arg(i)
                        .arg(i * 1000 + (i == 1 ? shift : 0.0));
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<GeneralSceneDescription verMajor=\"1\" verMinor=\"6\"><Scene><AUXData>"
                          "<Class uuid=\"C1A55000-0000-4000-8000-000000000001\" name=\"Lighting\"/>"
                          "<Position uuid=\"905E0000-0000-4000-8000-000000000001\" name=\"FOH\"/></AUXData>"
                          "<Layers><Layer name=\"Rig\" uuid=\"1A7E0000-0000-4000-8000-000000000001\"><ChildList>%1"
                          "<Support name=\"Motor\" uuid=\"5F000000-0000-4000-8000-0000000000A1\">"
                          "<Matrix>{1,0,0}{0,1,0}{0,0,1}{0,0,8000}</Matrix><ChainLength>2000</ChainLength></Support>"
                          "<FocusPoint name=\"Centre\" uuid=\"5F000000-0000-4000-8000-0000000000F1\">"
                          "<Matrix>{1,0,0}{0,1,0}{0,0,1}{0,4000,0}</Matrix></FocusPoint>"
                          "</ChildList></Layer></Layers></Scene></GeneralSceneDescription>")
        .arg(fixtures)
        .toUtf8();
}

bool mvrTestModesWriteMvr(const QString &path, const QByteArray &scene, const QByteArray &fixtureType)
{
    MvrArchiveWriter writer;
    writer.sceneDescription = scene;
    writer.addFile(QStringLiteral("TestSpot.gdtf"), fixtureType, false);
    QByteArray bytes;
    QFile file(path);
    return writer.save(bytes) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// MvrTestModesTally: the verdict of the round trip and how many checks failed.
struct MvrTestModesTally
{
    bool passed = true;
    int failures = 0;
};

bool mvrTestModesCheck(QTextStream &out, MvrTestModesTally &tally, bool ok, const QString &message)
{
    checkLine(out, tally.passed, ok, message);
    if (!ok) {
        ++tally.failures;
        qWarning("mvr-roundtrip-test: FAIL %s", qPrintable(message));
    }
    return ok;
}

// An exported file read back as the import reads it; false when it is no
// readable MVR file.
bool mvrTestModesReadBack(const QString &path, MvrArchive &archive, MvrScene &scene)
{
    QFile file(path);
    QStringList warnings;
    return file.open(QIODevice::ReadOnly) && openMvrArchive(archive, file.readAll())
           && readSceneDescription(archive.sceneDescriptionBytes(), scene, warnings);
}

void mvrTestModesObjects(const std::vector<MvrObject> &objects, QList<const MvrObject *> &out)
{
    for (const MvrObject &object : objects) {
        out.append(&object);
        mvrTestModesObjects(object.children, out);
    }
}

QList<const MvrObject *> mvrTestModesObjects(const MvrScene &scene)
{
    QList<const MvrObject *> out;
    for (const MvrLayer &layer : scene.layers)
        mvrTestModesObjects(layer.objects, out);
    return out;
}

MvrExportResult mvrTestModesExport(Document &document, DocumentStore &store, const QString &path)
{
    MvrExportOptions options;
    options.includeScenery = true;
    return exportMvr(&document, findOrCreateModelContainer(&document), &store, path, options);
}

// The checks of the first export: what the import kept goes out as it came.
void mvrTestModesCheckExport(QTextStream &out, MvrTestModesTally &tally, const QString &path, const QByteArray &fixtureType)
{
    MvrArchive archive;
    MvrScene scene;
    if (!mvrTestModesCheck(out, tally, mvrTestModesReadBack(path, archive, scene), QStringLiteral("export-1.mvr reads back")))
        return;
    const QList<const MvrObject *> objects = mvrTestModesObjects(scene);
    auto find = [&objects](const QString &uuid) -> const MvrObject * {
        for (const MvrObject *object : objects)
            if (object->uuid == uuid)
                return object;
        return nullptr;
    };
    bool layer = false;
    for (const MvrLayer &l : scene.layers)
        layer |= l.uuid == QLatin1String("1A7E0000-0000-4000-8000-000000000001") && l.name == QLatin1String("Rig");
    mvrTestModesCheck(out, tally, layer, QStringLiteral("export keeps the layer's MVR ID and name"));
    bool position = false;
    for (const MvrAuxEntry &entry : scene.positions)
        position |= entry.uuid == QLatin1String("905E0000-0000-4000-8000-000000000001") && entry.name == QLatin1String("FOH");
    mvrTestModesCheck(out, tally, position, QStringLiteral("export lists the hanging position"));
    for (int i = 1; i <= 3; ++i) {
        const MvrObject *fixture = find(QStringLiteral("5F000000-0000-4000-8000-00000000000%1").arg(i));
        if (!mvrTestModesCheck(out, tally, fixture && fixture->kind == MvrObject::Fixture,
                               QStringLiteral("export keeps fixture %1's MVR ID").arg(i))) {
            QStringList found;
            for (const MvrObject *object : objects)
                found.append(QStringLiteral("%1 %2").arg(int(object->kind)).arg(object->uuid));
            out << "     the export holds: " << found.join(QStringLiteral(", ")) << "\n";
        }
        if (!fixture)
            continue;
        mvrTestModesCheck(out, tally, fixture->gdtfMode == QLatin1String("Default"),
                  QStringLiteral("fixture %1 keeps its GDTF mode").arg(i));
        mvrTestModesCheck(out, tally, !fixture->addresses.isEmpty() && fixture->addresses.first().address == 613,
                  QStringLiteral("fixture %1 at absolute address 613 (2.101)").arg(i));
        mvrTestModesCheck(out, tally, fixture->fixtureId == QString::number(i), QStringLiteral("fixture %1 keeps its fixture id").arg(i));
        mvrTestModesCheck(out, tally, fixture->classing == QLatin1String("C1A55000-0000-4000-8000-000000000001"),
                  QStringLiteral("fixture %1 keeps its class").arg(i));
        mvrTestModesCheck(out, tally, fixture->position == QLatin1String("905E0000-0000-4000-8000-000000000001"),
                  QStringLiteral("fixture %1 keeps its hanging position").arg(i));
        QByteArray written;
        const QString entry = resolveMvrResource(archive, fixture->gdtfSpec, true);
        mvrTestModesCheck(out, tally, !entry.isEmpty() && archive.readEntry(entry, written) && written == fixtureType,
                  QStringLiteral("fixture %1's GDTF file is the imported one, byte for byte").arg(i));
    }
    const MvrObject *hoist = find(QStringLiteral("5F000000-0000-4000-8000-0000000000A1"));
    mvrTestModesCheck(out, tally, hoist && hoist->kind == MvrObject::Support && hoist->hasChainLength
                               && std::abs(hoist->chainLength - 2000.0) < 1e-6,
              QStringLiteral("export keeps the hoist with its chain length"));
    const MvrObject *focus = find(QStringLiteral("5F000000-0000-4000-8000-0000000000F1"));
    mvrTestModesCheck(out, tally, focus && focus->kind == MvrObject::FocusPoint, QStringLiteral("export keeps the focus point"));
}

} // namespace

int runMvrImportTest(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--mvr-import-test"));
    const QString input = at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    bool bad = input.isEmpty() || input.startsWith(u'-');
    for (const char *option : {"--out-db", "--manifest", "--mode"}) {
        const QString name = QString::fromLatin1(option);
        if (arguments.contains(name) && optionValueUnlessFlag(arguments, name).isEmpty())
            bad = true;
    }
    if (bad) {
        std::fputs(kMvrTestModesUsage, stderr);
        return 64;
    }
    const QString mode = optionValueUnlessFlag(arguments, QStringLiteral("--mode"));
    if (!mode.isEmpty() && mode != QLatin1String("update") && mode != QLatin1String("copies")) {
        std::fputs("--mode must be update or copies\n", stderr);
        return 64;
    }
    if (!QFileInfo::exists(input)) {
        std::fprintf(stderr, "mvr-import-test: no such file %s\n", qPrintable(input));
        return 1;
    }
    installFixtureServices();
    const QString outDb = optionValueUnlessFlag(arguments, QStringLiteral("--out-db"));
    QTemporaryDir scratch;
    const QString projectPath = outDb.isEmpty() ? scratch.filePath(QStringLiteral("import.VORN")) : outDb;
    if (!outDb.isEmpty())
        QFile::remove(outDb);
    Document document;
    DocumentStore store;
    if (!store.open(projectPath)) {
        std::fprintf(stderr, "mvr-import-test: cannot save %s: %s\n", qPrintable(projectPath),
                     qPrintable(store.lastError()));
        return 3;
    }
    MvrImportSource importer;
    ImportOptionValues overrides;
    if (!mode.isEmpty())
        overrides.insert(QStringLiteral("existing"), mode);
    const ImportOutcome outcome = mvrTestModesImport(document, store, input, overrides, importer);
    if (!outcome.ok) {
        std::fprintf(stderr, "mvr-import-test: %s\n", qPrintable(outcome.error));
        return 1;
    }
    std::fprintf(stderr, "mvr-import-test: %s -> %d document object(s), %d MVR object(s)\n", qPrintable(input),
                 int(document.objects().size()), int(importer.scan().mvrIds.size()));
    const QString manifestPath = optionValueUnlessFlag(arguments, QStringLiteral("--manifest"));
    if (!manifestPath.isEmpty()) {
        QJsonArray objects;
        const QHash<QString, int> &ids = importer.scan().mvrIds;
        for (const auto &owned : document.objects()) {
            auto *object = qobject_cast<SceneObject *>(owned.get());
            if (object && ids.contains(mvrUuidOf(object)))
                objects.append(mvrTestModesManifestEntry(object));
        }
        QJsonObject manifest;
        manifest.insert(QStringLiteral("source"), QFileInfo(input).absoluteFilePath());
        manifest.insert(QStringLiteral("space"), QStringLiteral("MVR mm, Z-up, +Y upstage"));
        manifest.insert(QStringLiteral("objectCount"), objects.size());
        manifest.insert(QStringLiteral("objects"), objects);
        QFile file(manifestPath);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(QJsonDocument(manifest).toJson(QJsonDocument::Indented)) < 0) {
            std::fprintf(stderr, "mvr-import-test: cannot write manifest %s\n", qPrintable(manifestPath));
            return 3;
        }
        std::fprintf(stderr, "mvr-import-test: manifest -> %s\n", qPrintable(manifestPath));
    }
    if (!outDb.isEmpty()) {
        if (!store.save(&document)) {
            std::fprintf(stderr, "mvr-import-test: cannot save %s: %s\n", qPrintable(outDb),
                         qPrintable(store.lastError()));
            return 3;
        }
        std::fprintf(stderr, "mvr-import-test: saved %s\n", qPrintable(outDb));
    }
    return 0;
}

int runMvrRoundtripTest(const QStringList &)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    installFixtureServices();
    QTextStream out(stdout);
    MvrTestModesTally tally;
    const QByteArray fixtureType = mvrTestModesFixtureType();
    const QString synthetic = dir.filePath(QStringLiteral("synthetic.mvr"));
    const QString moved = dir.filePath(QStringLiteral("synthetic-moved.mvr"));
    mvrTestModesCheck(out, tally,
              mvrTestModesWriteMvr(synthetic, mvrTestModesScene(0), fixtureType)
                  && mvrTestModesWriteMvr(moved, mvrTestModesScene(500), fixtureType), QStringLiteral("synthetic scenes written"));

    const QString projectPath = dir.filePath(QStringLiteral("roundtrip.VORN"));
    QHash<QString, UniqueId> ids;
    {
        Document document;
        DocumentStore store;
        mvrTestModesCheck(out, tally, store.open(projectPath), QStringLiteral("project opened"));
        MvrImportSource importer;
        const ImportOutcome first = mvrTestModesImport(document, store, synthetic, {}, importer);
        mvrTestModesCheck(out, tally, first.ok, QStringLiteral("synthetic scene imported %1").arg(first.error));
        mvrTestModesCheck(out, tally, document.undoTexts() == QStringList{QStringLiteral("Import MVR")}, QStringLiteral("one undo step"));
        const QHash<QString, SceneObject *> byId = matchExistingMvrObjects(&document);
        for (int i = 1; i <= 3; ++i) {
            SceneObject *fixture = byId.value(QStringLiteral("5F000000-0000-4000-8000-00000000000%1").arg(i));
            mvrTestModesCheck(out, tally, fixture != nullptr, QStringLiteral("fixture %1 keeps its MVR ID").arg(i));
            if (!fixture)
                continue;
            ids.insert(mvrUuidOf(fixture), fixture->id());
            const glm::dvec3 at(fixture->worldMatrix()[3]);
            mvrTestModesCheck(out, tally, std::abs(at.x - i * 10000.0) < 1e-3 && std::abs(at.y + 20000.0) < 1e-3
                                       && std::abs(at.z - 60000.0) < 1e-3,
                      QStringLiteral("fixture %1 at its world place").arg(i));
            mvrTestModesCheck(out, tally,
                      attributeValue(fixture, QStringLiteral("universe")).toInt() == 2
                          && attributeValue(fixture, QStringLiteral("address")).toInt() == 101,
                      QStringLiteral("fixture %1 patched at 2.101").arg(i));
        }
        mvrTestModesCheck(out, tally, byId.contains(QStringLiteral("5F000000-0000-4000-8000-0000000000A1")), QStringLiteral("hoist imported"));
        mvrTestModesCheck(out, tally, byId.contains(QStringLiteral("5F000000-0000-4000-8000-0000000000F1")), QStringLiteral("focus point imported"));
        const size_t count = document.objects().size();
        MvrImportSource again;
        mvrTestModesCheck(out, tally, mvrTestModesImport(document, store, synthetic, {}, again).ok
                                   && document.objects().size() == count && document.undoTexts().size() == 1, QStringLiteral("re-import of the same scene changes nothing"));
        MvrImportSource update;
        mvrTestModesCheck(out, tally, mvrTestModesImport(document, store, moved, {}, update).ok
                                   && document.objects().size() == count, QStringLiteral("moved scene updates in place"));
        SceneObject *first1 = byId.value(QStringLiteral("5F000000-0000-4000-8000-000000000001"));
        mvrTestModesCheck(out, tally, first1 && std::abs(first1->worldMatrix()[3].x - 15000.0) < 1e-3, QStringLiteral("moved fixture moved"));
        mvrTestModesCheck(out, tally, store.save(&document), QStringLiteral("project saved"));
    }
    Document reopened;
    DocumentStore store;
    mvrTestModesCheck(out, tally, store.open(projectPath) && store.load(&reopened, false, true), QStringLiteral("project reopened"));
    const QHash<QString, SceneObject *> byId = matchExistingMvrObjects(&reopened);
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        SceneObject *object = byId.value(it.key());
        mvrTestModesCheck(out, tally, object && object->id() == it.value() && readMvrRoundTrip(object).gdtfMode == "Default",
                  QStringLiteral("MVR identity of %1 kept through save and reopen").arg(it.key()));
    }

    // Out again: the reopened drawing exported, checked, and imported into a
    // new drawing, where every object comes back under its MVR ID.
    const QString exported = dir.filePath(QStringLiteral("export-1.mvr"));
    const MvrExportResult result = mvrTestModesExport(reopened, store, exported);
    mvrTestModesCheck(out, tally, result.ok, QStringLiteral("export-1.mvr written %1").arg(result.error));
    mvrTestModesCheckExport(out, tally, exported, fixtureType);
    {
        Document second;
        DocumentStore secondStore;
        MvrImportSource importer;
        const bool opened = secondStore.open(dir.filePath(QStringLiteral("second.VORN")));
        const ImportOutcome back = mvrTestModesImport(second, secondStore, exported, {}, importer);
        mvrTestModesCheck(out, tally, opened && back.ok, QStringLiteral("export-1.mvr imported again %1").arg(back.error));
        const QHash<QString, SceneObject *> again = matchExistingMvrObjects(&second);
        for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
            if (ownedMvrUuid(it.value()).isEmpty() || !it.key().startsWith(QLatin1String("5F000000")))
                continue;
            SceneObject *object = again.value(it.key());
            mvrTestModesCheck(out, tally,
                      object && object->typeName() == it.value()->typeName()
                          && glm::length(glm::dvec3(object->worldMatrix()[3]) - glm::dvec3(it.value()->worldMatrix()[3]))
                                 < 1e-3,
                      QStringLiteral("%1 comes back from the export as the same kind at the same place").arg(it.key()));
        }
    }
    // A fixture duplicated in the drawing goes out under an ID of its own.
    SceneObject *original = byId.value(QStringLiteral("5F000000-0000-4000-8000-000000000001"));
    if (mvrTestModesCheck(out, tally, original != nullptr, "fixture 1 found for the copy")) {
        reopened.openTransaction(QStringLiteral("Duplicate"));
        SceneObject *copy = original->clone(&reopened);
        reopened.commitTransaction();
        const QString withCopy = dir.filePath(QStringLiteral("export-with-copy.mvr"));
        mvrTestModesCheck(out, tally, copy && mvrTestModesExport(reopened, store, withCopy).ok, QStringLiteral("export-with-copy.mvr written"));
        MvrArchive archive;
        MvrScene scene;
        QSet<QString> uuids;
        int fixtures = 0;
        bool distinct = mvrTestModesReadBack(withCopy, archive, scene);
        for (const MvrObject *object : mvrTestModesObjects(scene)) {
            if (object->kind != MvrObject::Fixture)
                continue;
            ++fixtures;
            distinct &= !object->uuid.isEmpty() && !uuids.contains(object->uuid);
            uuids.insert(object->uuid);
        }
        mvrTestModesCheck(out, tally, distinct && fixtures == 4 && uuids.contains(QStringLiteral("5F000000-0000-4000-8000-000000000001")), QStringLiteral("the copy is a fourth fixture with an MVR ID of its own"));
    }
    if (tally.passed) {
        out << "mvr-roundtrip-test: PASS\n";
    } else {
        out << QStringLiteral("mvr-roundtrip-test: FAIL (%1 check(s))\n").arg(tally.failures);
    }
    out.flush();
    return tally.passed ? 0 : 1;
}

void registerMvrTestModes()
{
    registerHeadlessMode(QStringLiteral("--mvr-import-test"), &runMvrImportTest);
    registerHeadlessMode(QStringLiteral("--mvr-roundtrip-test"), &runMvrRoundtripTest);
}

} // namespace Vorn
