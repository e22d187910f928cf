// The MVR export of a drawing, read back by another reader (Python's zipfile
// and ElementTree, export_oracle.py) and the Khronos glTF validator:
// - fixtures of several GDTF types, a truss, a hoist, scenery and nested
//   groups on several layers come out as MVR objects with their ids,
//   addresses, layers and nesting; the GDTF files are the bytes imported;
//   every generated model is a valid glTF file the objects refer to;
// - the counts and the dialog's preview agree with what was written, and the
//   warnings and notes name what MVR cannot carry;
// - bad input gives a message and leaves no file behind.
#include "io/export/MvrExport.h"

#include "GltfValidator.h"
#include "../mvr/import/MvrImportFixture.h"

#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "io/mvr/roundtrip/MvrRoundTrip.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/HoistObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/LineObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

QByteArray mvrExportTestRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void mvrExportTestSet(Vorn::DocumentObject *object, const char *name, const QVariant &value)
{
    Vorn::Attribute *attribute = object->attribute(QLatin1StringView(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value);
}

// A box of twelve triangles, 1 m on each side, in its own coordinates.
std::vector<glm::dvec3> mvrExportTestBox()
{
    const glm::dvec3 c[8] = {{0, 0, 0},         {10000, 0, 0},    {10000, 10000, 0},    {0, 10000, 0},
                             {0, 0, 10000},     {10000, 0, 10000}, {10000, 10000, 10000}, {0, 10000, 10000}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<glm::dvec3> out;
    for (const auto &q : quads)
        for (const int t : {1, 2}) {
            out.push_back(c[q[0]]);
            out.push_back(c[q[t]]);
            out.push_back(c[q[t + 1]]);
        }
    return out;
}

class MvrExportTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Vorn::registerDocumentObjectTypes(); }

    void SetUp() override
    {
        model = document.createObject<Vorn::GeneralSceneDescription>();
        model->labelAttribute().set(QStringLiteral("Model"));
        document.setActiveContainer(model);
    }

    Vorn::Asset *fixtureType(const char *file)
    {
        const QByteArray bytes = mvrExportTestRead(QStringLiteral(VORN_GDTF_MVR_TESTDATA "/") + QLatin1StringView(file));
        if (bytes.isEmpty())
            return nullptr;
        gdtfBytes.append(bytes);
        return Vorn::addFixtureToLibrary(&document, bytes, QLatin1StringView(file), &store.assetStore(), nullptr);
    }

    Vorn::LightingDevice *fixture(Vorn::Asset *type, const glm::dvec3 &at, const char *id, int universe, int address)
    {
        Vorn::LightingDevice *device =
            Vorn::placeFixtureFromResource(&document, type, at, &store.assetStore(), nullptr, nullptr, 0);
        if (device) {
            mvrExportTestSet(device, "fixtureId", QString::fromLatin1(id));
            mvrExportTestSet(device, "universe", universe);
            mvrExportTestSet(device, "address", address);
        }
        return device;
    }

    Vorn::SceneObject3D *box(const glm::dvec3 &at, const QString &label)
    {
        auto *mesh = document.createObject<Vorn::SceneObject3D>();
        mesh->labelAttribute().set(label);
        mesh->locationAttribute().set(at.x, at.y, at.z);
        mesh->meshVerticesAttribute().set(mvrExportTestBox());
        return mesh;
    }

    // Three fixtures of two GDTF types, a truss and a hoist on the layer
    // "Rig"; on "Set" an outer group holding a box and an inner group of a
    // box and a line; a loose line in no group.
    struct Rig
    {
        bool complete = false;
        Vorn::LightingDevice *devices[3] = {};
        Vorn::RigMemberObject *truss = nullptr;
        Vorn::HoistObject *hoist = nullptr;
        Vorn::SceneGroup *outer = nullptr;
        Vorn::SceneGroup *inner = nullptr;
    };
    Rig buildRig()
    {
        Rig made;
        Vorn::Asset *par = fixtureType("BlenderDMX@LED_PAR_64_RGBW@v0.3.gdtf");
        Vorn::Asset *profile = fixtureType("BlenderDMX@Source_Four@v0.2.gdtf");
        if (!par || !profile)
            return made;
        Vorn::DesignLayer *rig = document.addDesignLayer(QStringLiteral("Rig"));
        Vorn::DesignLayer *set = document.addDesignLayer(QStringLiteral("Set"));
        made.devices[0] = fixture(par, {0, 0, 60000}, "101", 1, 1);
        made.devices[1] = fixture(par, {10000, 0, 60000}, "102", 1, 20);
        made.devices[2] = fixture(profile, {20000, 0, 60000}, "201", 2, 7);
        for (Vorn::LightingDevice *device : made.devices) {
            if (!device)
                return made;
            device->designLayerLink().set(rig);
        }
        Vorn::ObjectType *trussType = Vorn::ensureObjectType(&document, QStringLiteral("Straight Truss"));
        auto *trussEquipment = document.createObject<Vorn::EquipmentObject>(nullptr, trussType);
        Vorn::applyTypeSchema(trussEquipment, trussType);
        trussEquipment->setNumberParameter(QStringLiteral("length"), 30000);
        made.truss = Vorn::RigMemberObject::createStraightTruss(&document, trussEquipment, {0, 0, 65000}, 0);
        made.hoist = Vorn::createHoist(&document, Vorn::ensureObjectType(&document, QStringLiteral("Hoist")),
                                       {0, 0, 80000}, 15000);
        if (!made.truss || !made.hoist)
            return made;
        made.truss->labelAttribute().set(QStringLiteral("Truss A"));
        made.truss->designLayerLink().set(rig);
        made.hoist->designLayerLink().set(rig);

        made.inner = document.createObject<Vorn::SceneGroup>();
        made.inner->labelAttribute().set(QStringLiteral("Inner"));
        made.inner->appendChild(box({0, 30000, 0}, QStringLiteral("Crate")));
        auto *line = document.createObject<Vorn::LineObject>();
        line->labelAttribute().set(QStringLiteral("Centre line"));
        made.inner->appendChild(line);
        made.outer = document.createObject<Vorn::SceneGroup>();
        made.outer->labelAttribute().set(QStringLiteral("Outer"));
        made.outer->appendChild(box({-20000, 30000, 0}, QStringLiteral("Riser")));
        made.outer->appendChild(made.inner);
        made.outer->designLayerLink().set(set);
        auto *loose = document.createObject<Vorn::LineObject>();
        loose->labelAttribute().set(QStringLiteral("Setting line"));
        made.complete = true;
        return made;
    }

    // Python's reading of the file; the .glb entries land in `models`.
    QJsonObject oracle(const QString &path, const QString &models)
    {
        QProcess python;
        python.start(QStringLiteral("python3"), {QStringLiteral(VORN_EXPORT_ORACLE), path, models});
        if (!python.waitForFinished(60000) || python.exitCode() != 0) {
            ADD_FAILURE() << python.readAllStandardError().toStdString();
            return {};
        }
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

    Vorn::Document document;
    Vorn::DocumentStore store;
    Vorn::GeneralSceneDescription *model = nullptr;
    QList<QByteArray> gdtfBytes;
};

TEST_F(MvrExportTest, ARigAndItsSceneryLeaveAsAnMvrScene)
{
    const Rig rig = buildRig();
    if (!rig.complete)
        GTEST_SKIP() << "GDTF test files missing at " VORN_GDTF_MVR_TESTDATA;
    Vorn::LightingDevice *const *devices = rig.devices;

    QStringList captions;
    Vorn::MvrExportOptions options;
    options.progress = [&captions](const QString &caption, double) {
        if (captions.isEmpty() || captions.last() != caption)
            captions.append(caption);
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.mvr"));
    const Vorn::MvrExportResult result = Vorn::exportMvr(&document, model, &store, path, options);
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    EXPECT_EQ(result.counts.fixtures, 3);
    EXPECT_EQ(result.counts.fixtureTypes, 2);
    EXPECT_EQ(result.counts.trusses, 1);
    EXPECT_EQ(result.counts.hoists, 1);
    EXPECT_EQ(result.counts.groups, 2);
    EXPECT_EQ(result.counts.sceneObjects, 2);
    EXPECT_EQ(result.counts.drawingOnlyLeftOut, 2);
    EXPECT_EQ(result.objects, 9);
    EXPECT_EQ(captions.first(), QStringLiteral("Collecting objects…"));
    EXPECT_EQ(captions.last(), QStringLiteral("Writing MVR file…"));
    EXPECT_TRUE(result.notes.contains(QStringLiteral("2 drawing-only items (lines, text, dimensions, 2D symbols) "
                                                     "aren't part of MVR and were left out.")))
        << result.notes.join(u'\n').toStdString();
    EXPECT_TRUE(result.details.contains(QStringLiteral("Drawing-only item left out: Setting line")));
    EXPECT_TRUE(result.details.contains(QStringLiteral("Drawing-only item left out: Centre line")));

    // The preview the dialog shows agrees with the export (all objects, with
    // scenery), and without scenery the boxes and their groups drop out.
    const Vorn::MvrPreviewCounts preview = Vorn::mvrExportPreview(&document, model, options);
    EXPECT_EQ(preview.variants[1], result.counts);
    EXPECT_EQ(preview.variants[0].sceneObjects, 0);
    EXPECT_EQ(preview.variants[0].groups, 0);
    EXPECT_EQ(preview.variants[0].fixtures, 3);

    const QString models = dir.filePath(QStringLiteral("models"));
    ASSERT_TRUE(QDir().mkpath(models));
    const QJsonObject read = oracle(path, models);
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read.value(QStringLiteral("provider")).toString(), QStringLiteral("Vorn Mirlow"));

    // The fixture types are the bytes that were imported.
    QHash<QString, QString> entrySha;
    for (const QJsonValue &entry : read.value(QStringLiteral("entries")).toArray())
        entrySha.insert(entry[QStringLiteral("name")].toString(), entry[QStringLiteral("sha1")].toString());
    const QJsonArray layers = read.value(QStringLiteral("layers")).toArray();
    ASSERT_EQ(layers.size(), 2);
    EXPECT_EQ(layers.at(0)[QStringLiteral("name")].toString(), QStringLiteral("Rig"));
    EXPECT_EQ(layers.at(1)[QStringLiteral("name")].toString(), QStringLiteral("Set"));
    const QJsonArray rigObjects = layers.at(0)[QStringLiteral("objects")].toArray();
    ASSERT_EQ(rigObjects.size(), 5);
    QSet<QString> specs;
    for (int i = 0; i < 3; ++i) {
        const QJsonObject f = rigObjects.at(i).toObject();
        EXPECT_EQ(f[QStringLiteral("kind")].toString(), QStringLiteral("Fixture"));
        EXPECT_EQ(f[QStringLiteral("uuid")].toString(), devices[i]->id().toString().toUpper());
        const QString spec = f[QStringLiteral("gdtfSpec")].toString();
        specs.insert(spec);
        const QByteArray &original = gdtfBytes.at(i < 2 ? 0 : 1);
        EXPECT_EQ(entrySha.value(spec), QString::fromLatin1(QCryptographicHash::hash(original, QCryptographicHash::Sha1).toHex()))
            << spec.toStdString();
        EXPECT_FALSE(f[QStringLiteral("gdtfMode")].toString().isEmpty());
    }
    EXPECT_EQ(specs.size(), 2);
    EXPECT_EQ(rigObjects.at(0)[QStringLiteral("fixtureId")].toString(), QStringLiteral("101"));
    EXPECT_EQ(rigObjects.at(1)[QStringLiteral("addresses")].toArray(), (QJsonArray{QJsonArray{QStringLiteral("0"), QStringLiteral("20")}}));
    EXPECT_EQ(rigObjects.at(2)[QStringLiteral("addresses")].toArray(), (QJsonArray{QJsonArray{QStringLiteral("0"), QStringLiteral("519")}}));
    EXPECT_EQ(rigObjects.at(3)[QStringLiteral("kind")].toString(), QStringLiteral("Truss"));
    EXPECT_EQ(rigObjects.at(3)[QStringLiteral("name")].toString(), QStringLiteral("Truss A"));
    EXPECT_EQ(rigObjects.at(4)[QStringLiteral("kind")].toString(), QStringLiteral("Support"));
    EXPECT_EQ(rigObjects.at(4)[QStringLiteral("chainLength")].toString(), QStringLiteral("1500"));

    const QJsonArray setObjects = layers.at(1)[QStringLiteral("objects")].toArray();
    ASSERT_EQ(setObjects.size(), 1);
    const QJsonObject outerRead = setObjects.at(0).toObject();
    EXPECT_EQ(outerRead[QStringLiteral("kind")].toString(), QStringLiteral("GroupObject"));
    const QJsonArray outerChildren = outerRead[QStringLiteral("children")].toArray();
    ASSERT_EQ(outerChildren.size(), 2);
    EXPECT_EQ(outerChildren.at(0)[QStringLiteral("name")].toString(), QStringLiteral("Riser"));
    EXPECT_EQ(outerChildren.at(1)[QStringLiteral("kind")].toString(), QStringLiteral("GroupObject"));
    EXPECT_EQ(outerChildren.at(1)[QStringLiteral("children")].toArray().at(0)[QStringLiteral("name")].toString(),
              QStringLiteral("Crate"));

    // Every model an object names is in the archive and valid glTF; the
    // truss, the hoist and both boxes have one.
    QStringList referenced;
    std::function<void(const QJsonArray &)> collectFiles = [&](const QJsonArray &objects) {
        for (const QJsonValue &o : objects) {
            for (const QJsonValue &g : o[QStringLiteral("geometries")].toArray())
                referenced.append(g.toArray().at(0).toString());
            collectFiles(o[QStringLiteral("children")].toArray());
        }
    };
    for (const QJsonValue &layer : layers)
        collectFiles(layer[QStringLiteral("objects")].toArray());
    EXPECT_EQ(referenced.size(), 4) << referenced.join(u',').toStdString();
    QStringList files;
    for (const QString &name : std::as_const(referenced)) {
        EXPECT_TRUE(entrySha.contains(name)) << name.toStdString();
        if (!files.contains(QDir(models).filePath(name)))
            files.append(QDir(models).filePath(name));
    }
    if (!gltfValidatorAvailable())
        GTEST_SKIP() << "no glTF validator (set VORN_GLTF_VALIDATOR_MODULES to its node_modules folder)";
    const QList<GltfVerdict> verdicts = validateGltfFiles(files);
    ASSERT_EQ(verdicts.size(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_EQ(verdicts.at(i).errors, 0) << files.at(i).toStdString() << " " << verdicts.at(i).codes.toStdString();
        EXPECT_GT(verdicts.at(i).triangles, 0) << files.at(i).toStdString();
    }
}

// The exported rig read back by the program's own MVR import into a fresh
// project: every object comes back once, of its kind, with its name, its
// place, its layer and its nesting; fixtures keep their IDs and addresses.
TEST_F(MvrExportTest, TheExportedRigComesBackThroughTheImport)
{
    const Rig rig = buildRig();
    if (!rig.complete)
        GTEST_SKIP() << "GDTF test files missing at " VORN_GDTF_MVR_TESTDATA;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.mvr"));
    const Vorn::MvrExportResult result = Vorn::exportMvr(&document, model, &store, path, Vorn::MvrExportOptions());
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    Vorn::Testing::MvrImportProject project;
    const Vorn::ImportOutcome outcome = project.import(path);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    const QHash<QString, Vorn::SceneObject *> imported = project.byMvrId();

    auto layerName = [](const Vorn::SceneObject *object) {
        auto *layer = qobject_cast<Vorn::DesignLayer *>(object->designLayerLink().target());
        return layer ? layer->name() : QString();
    };
    auto origin = [](const Vorn::SceneObject *object) { return glm::dvec3(object->worldMatrix()[3]); };
    Vorn::SceneObject *originals[] = {rig.devices[0], rig.devices[1], rig.devices[2], rig.truss, rig.hoist,
                                      rig.outer,      rig.inner,
                                      qobject_cast<Vorn::SceneObject *>(rig.outer->childrenLinks().targets().at(0)),
                                      qobject_cast<Vorn::SceneObject *>(rig.inner->childrenLinks().targets().at(0))};
    QSet<Vorn::SceneObject *> seen;
    for (Vorn::SceneObject *original : originals) {
        const QString id = original->id().toString().toUpper();
        Vorn::SceneObject *back = imported.value(id);
        ASSERT_NE(back, nullptr) << original->label().toStdString() << " " << id.toStdString();
        EXPECT_FALSE(seen.contains(back));
        seen.insert(back);
        EXPECT_EQ(back->label(), original->label());
        EXPECT_EQ(layerName(back), layerName(original)) << original->label().toStdString();
        const glm::dvec3 a = origin(original), b = origin(back);
        EXPECT_LT(glm::length(a - b), 1.0) << original->label().toStdString() << ": (" << a.x << ", " << a.y << ", "
                                           << a.z << ") came back at (" << b.x << ", " << b.y << ", " << b.z << ")";
    }
    for (int i = 0; i < 3; ++i) {
        auto *device = qobject_cast<Vorn::LightingDevice *>(imported.value(rig.devices[i]->id().toString().toUpper()));
        ASSERT_NE(device, nullptr) << i;
        for (const char *field : {"fixtureId", "universe", "address"})
            EXPECT_EQ(Vorn::attributeValue(device, QLatin1String(field)).toString(),
                      Vorn::attributeValue(rig.devices[i], QLatin1String(field)).toString())
                << i << " " << field;
    }
    EXPECT_NE(qobject_cast<Vorn::HoistObject *>(imported.value(rig.hoist->id().toString().toUpper())), nullptr);
    Vorn::SceneObject *innerBack = imported.value(rig.inner->id().toString().toUpper());
    Vorn::SceneObject *outerBack = imported.value(rig.outer->id().toString().toUpper());
    ASSERT_NE(innerBack, nullptr);
    EXPECT_EQ(innerBack->placementParent(), outerBack);
    // Only what MVR carries came in: nothing for the two lines.
    EXPECT_EQ(project.countOf("LineObject"), 0);
}

TEST_F(MvrExportTest, BadInputGivesAMessageAndNoFile)
{
    box({0, 0, 0}, QStringLiteral("Crate"));
    QTemporaryDir dir;
    const Vorn::MvrExportOptions options;
    const struct
    {
        const char *what;
        bool noDocument;
        bool noStore;
        QString path;
        QString error; // the start of it
    } cases[] = {
        {"no drawing", true, false, dir.filePath(QStringLiteral("a.mvr")),
         QStringLiteral("Couldn't write the MVR file: there is no open drawing to export.")},
        {"no store", false, true, dir.filePath(QStringLiteral("a.mvr")),
         QStringLiteral("Couldn't write the MVR file: the drawing's embedded files aren't available.")},
        {"blank path", false, false, QStringLiteral("   "),
         QStringLiteral("Couldn't write the MVR file. Check the folder exists and you have permission to save there.")},
        {"missing folder", false, false, dir.filePath(QStringLiteral("gone/a.mvr")),
         QStringLiteral("Couldn't write the MVR file: Could not open %1 for writing: ").arg(dir.filePath(QStringLiteral("gone/a.mvr")))},
        {"a folder as target", false, false, dir.path(),
         QStringLiteral("Couldn't write the MVR file: Could not open %1 for writing: ").arg(dir.path())},
    };
    for (const auto &c : cases) {
        const Vorn::MvrExportResult r = Vorn::exportMvr(c.noDocument ? nullptr : &document, c.noDocument ? nullptr : model,
                                                        c.noStore ? nullptr : &store, c.path, options);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.error.startsWith(c.error)) << c.what << ": " << r.error.toStdString();
        EXPECT_EQ(r.objects, 0) << c.what;
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    // An empty drawing still gives a valid file, with the warning first.
    Vorn::Document empty;
    auto *emptyModel = empty.createObject<Vorn::GeneralSceneDescription>();
    const QString path = dir.filePath(QStringLiteral("empty.mvr"));
    const Vorn::MvrExportResult r = Vorn::exportMvr(&empty, emptyModel, &store, path, options);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_FALSE(r.warnings.isEmpty());
    EXPECT_EQ(r.warnings.first(),
              QStringLiteral("Nothing in the chosen scope can be carried by MVR, so the file holds no objects."));
    EXPECT_TRUE(oracle(path, dir.path()).value(QStringLiteral("layers")).toArray().isEmpty());
}

} // namespace
