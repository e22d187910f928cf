#include "app/MvrTestModes.h"

#include "app/FixtureImportWiring.h"
#include "app/HeadlessArguments.h"
#include "app/HeadlessModes.h"
#include "io/mvr/MvrArchive.h"
#include "io/mvr/MvrIdentifiers.h"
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
                                   "<GDTFSpec>Test Spot.gdtf</GDTFSpec><GDTFMode>Default</GDTFMode>"
                                   "<FixtureID>%1</FixtureID><Addresses><Address break=\"0\">613</Address></Addresses>"
                                   "</Fixture>")
                        .arg(i)
                        .arg(i * 1000 + (i == 1 ? shift : 0.0));
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<GeneralSceneDescription verMajor=\"1\" verMinor=\"6\"><Scene><AUXData>"
                          "<Class uuid=\"C1A55000-0000-4000-8000-000000000001\" name=\"Lighting\"/></AUXData>"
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
    writer.addFile(QStringLiteral("Test Spot.gdtf"), fixtureType, false);
    QByteArray bytes;
    QFile file(path);
    return writer.save(bytes) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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
    bool passed = true;
    const QByteArray fixtureType = mvrTestModesFixtureType();
    const QString synthetic = dir.filePath(QStringLiteral("synthetic.mvr"));
    const QString moved = dir.filePath(QStringLiteral("synthetic-moved.mvr"));
    checkLine(out, passed,
              mvrTestModesWriteMvr(synthetic, mvrTestModesScene(0), fixtureType)
                  && mvrTestModesWriteMvr(moved, mvrTestModesScene(500), fixtureType),
              "synthetic scenes written");

    const QString projectPath = dir.filePath(QStringLiteral("roundtrip.VORN"));
    QHash<QString, UniqueId> ids;
    {
        Document document;
        DocumentStore store;
        checkLine(out, passed, store.open(projectPath), "project opened");
        MvrImportSource importer;
        const ImportOutcome first = mvrTestModesImport(document, store, synthetic, {}, importer);
        checkLine(out, passed, first.ok, QStringLiteral("synthetic scene imported %1").arg(first.error));
        checkLine(out, passed, document.undoTexts() == QStringList{QStringLiteral("Import MVR")}, "one undo step");
        const QHash<QString, SceneObject *> byId = matchExistingMvrObjects(&document);
        for (int i = 1; i <= 3; ++i) {
            SceneObject *fixture = byId.value(QStringLiteral("5F000000-0000-4000-8000-00000000000%1").arg(i));
            checkLine(out, passed, fixture != nullptr, QStringLiteral("fixture %1 keeps its MVR ID").arg(i));
            if (!fixture)
                continue;
            ids.insert(mvrUuidOf(fixture), fixture->id());
            const glm::dvec3 at(fixture->worldMatrix()[3]);
            checkLine(out, passed, std::abs(at.x - i * 10000.0) < 1e-3 && std::abs(at.y + 20000.0) < 1e-3
                                       && std::abs(at.z - 60000.0) < 1e-3,
                      QStringLiteral("fixture %1 at its world place").arg(i));
            checkLine(out, passed,
                      attributeValue(fixture, QStringLiteral("universe")).toInt() == 2
                          && attributeValue(fixture, QStringLiteral("address")).toInt() == 101,
                      QStringLiteral("fixture %1 patched at 2.101").arg(i));
        }
        checkLine(out, passed, byId.contains(QStringLiteral("5F000000-0000-4000-8000-0000000000A1")), "hoist imported");
        checkLine(out, passed, byId.contains(QStringLiteral("5F000000-0000-4000-8000-0000000000F1")),
                  "focus point imported");
        const size_t count = document.objects().size();
        MvrImportSource again;
        checkLine(out, passed, mvrTestModesImport(document, store, synthetic, {}, again).ok
                                   && document.objects().size() == count && document.undoTexts().size() == 1,
                  "re-import of the same scene changes nothing");
        MvrImportSource update;
        checkLine(out, passed, mvrTestModesImport(document, store, moved, {}, update).ok
                                   && document.objects().size() == count,
                  "moved scene updates in place");
        SceneObject *first1 = byId.value(QStringLiteral("5F000000-0000-4000-8000-000000000001"));
        checkLine(out, passed, first1 && std::abs(first1->worldMatrix()[3].x - 15000.0) < 1e-3,
                  "moved fixture moved");
        checkLine(out, passed, store.save(&document), "project saved");
    }
    Document reopened;
    DocumentStore store;
    checkLine(out, passed, store.open(projectPath) && store.load(&reopened, false, true), "project reopened");
    const QHash<QString, SceneObject *> byId = matchExistingMvrObjects(&reopened);
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        SceneObject *object = byId.value(it.key());
        checkLine(out, passed, object && object->id() == it.value() && readMvrRoundTrip(object).gdtfMode == "Default",
                  QStringLiteral("MVR identity of %1 kept through save and reopen").arg(it.key()));
    }
    if (passed) {
        out << "mvr-roundtrip-test: PASS\n";
    } else {
        out << "mvr-roundtrip-test: FAIL\n";
    }
    out.flush();
    return passed ? 0 : 1;
}

void registerMvrTestModes()
{
    registerHeadlessMode(QStringLiteral("--mvr-import-test"), &runMvrImportTest);
    registerHeadlessMode(QStringLiteral("--mvr-roundtrip-test"), &runMvrRoundtripTest);
}

} // namespace Vorn
