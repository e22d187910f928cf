// Importing a rig again after a fixture's fixture type or a truss's model
// changed in the file: the old object goes and a new one takes its place in
// the same undo step, carrying the user's own values, the objects the user
// hung on it, the group the user put it in and the fields that pointed at it.
// Unchanged objects stay the objects they were.

#include "MvrImportFixture.h"
#include "MvrImportTestSupport.h"

#include "io/mvr/import/MvrBuilder.h"
#include "scene/data/Asset.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ObjectType.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"

#include <QFile>

#include <glm/gtc/matrix_transform.hpp>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

const QString kRebuildFixture = QStringLiteral("F1000000-0000-4000-8000-0000000000A1");
const QString kRebuildTruss = QStringLiteral("7A000000-0000-4000-8000-0000000000B1");

QByteArray rebuildFile(const QString &name)
{
    return mvrTestFileBytes(QStringLiteral(VORN_GDTF_MVR_TESTDATA "/") + name);
}

// A rig of one fixture of the given fixture type and one truss of the given model.
QString rebuildWrite(const QString &dir, const char *name, const QString &source, const QString &model,
                     double shift = 0.0)
{
    // A name the archive stores as it is.
    const QString gdtf = source.startsWith(QLatin1String("Generic")) ? QStringLiteral("TypeA.gdtf")
                                                                     : QStringLiteral("TypeB.gdtf");
    const QString scene = QStringLiteral(
        "<Fixture name=\"Spot\" uuid=\"%1\"><Matrix>{1,0,0}{0,1,0}{0,0,1}{%5,2000,6000}</Matrix>"
        "<GDTFSpec>%3</GDTFSpec><GDTFMode>Default</GDTFMode><FixtureID>7</FixtureID>"
        "<Addresses><Address break=\"0\">1</Address></Addresses></Fixture>"
        "<Truss name=\"Pipe\" uuid=\"%2\"><Matrix>{1,0,0}{0,1,0}{0,0,1}{0,0,6500}</Matrix>"
        "<Geometries><Geometry3D fileName=\"%4\"/></Geometries></Truss>")
                              .arg(kRebuildFixture, kRebuildTruss, gdtf, model)
                              .arg(1000.0 + shift);
    QFile glb(QStringLiteral(VORN_SOURCE_DIR "/fuzz/corpus/ModelGlb/") + model);
    EXPECT_TRUE(glb.open(QIODevice::ReadOnly));
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mvrTestArchive(mvrTestSceneXml(scene), {{gdtf, rebuildFile(source)}, {model, glb.readAll()}}));
    return path;
}

glm::dvec3 rebuildOrigin(const SceneObject *object)
{
    return glm::dvec3(object->worldMatrix()[3]);
}

TEST(MvrRebuild, ANewFixtureTypeOrModelRebuildsTheObjectAndReconnectsItInOneStep)
{
    if (!QFile::exists(QStringLiteral(VORN_GDTF_MVR_TESTDATA "/Generic@RGBW8@test.gdtf")))
        GTEST_SKIP() << "no GDTF test data";
    MvrImportProject project;
    Document &doc = project.document();
    const QString first =
        rebuildWrite(project.dir(), "first.mvr", QStringLiteral("Generic@RGBW8@test.gdtf"), QStringLiteral("base.glb"));
    ASSERT_TRUE(project.import(first).ok);
    const QHash<QString, SceneObject *> before = project.byMvrId();
    auto *oldDevice = qobject_cast<LightingDevice *>(before.value(kRebuildFixture));
    SceneObject *oldTruss = before.value(kRebuildTruss);
    ASSERT_NE(oldDevice, nullptr);
    ASSERT_NE(oldTruss, nullptr);
    const UniqueId oldDeviceId = oldDevice->id();
    const UniqueId oldTrussId = oldTruss->id();
    const Asset *oldAsset = shownFixtureTypeAsset(oldDevice);
    ASSERT_NE(oldAsset, nullptr);

    // The user's own work around the fixture: a value of its own, a label
    // hung on it, a group of their own holding it, and another device whose
    // accessory list names it.
    doc.openTransaction(QStringLiteral("Edit"));
    auto *circuit = dynamic_cast<AttributeString *>(oldDevice->attribute(QStringLiteral("circuitName")));
    ASSERT_NE(circuit, nullptr);
    circuit->set(QStringLiteral("Dimmer 12"));
    auto *tag = doc.createObject<RectangleObject>();
    tag->locationAttribute().set(glm::dvec3(500.0, 700.0, 0.0));
    const glm::dvec3 tagWorld = rebuildOrigin(tag);
    dynamic_cast<AttributeLink *>(tag->attribute(QStringLiteral("AttachParent")))->set(oldDevice);
    tag->setWorldMatrix(glm::translate(glm::dmat4(1.0), tagWorld));
    auto *userGroup = doc.createObject<SceneGroup>();
    userGroup->labelAttribute().set(QStringLiteral("Front wash"));
    userGroup->appendChild(oldDevice);
    auto *fixtureType = qobject_cast<ObjectType *>(oldDevice->objectTypeLink().target());
    auto *other = doc.createObject<LightingDevice>(nullptr, fixtureType);
    applyTypeSchemaToDevice(other, fixtureType);
    auto *accessories = dynamic_cast<AttributeLinkList *>(other->attribute(QStringLiteral("accessories")));
    ASSERT_NE(accessories, nullptr);
    accessories->append(oldDevice);
    doc.commitTransaction();
    const glm::dvec3 deviceWorld = rebuildOrigin(oldDevice);
    const size_t objectsBefore = doc.objects().size();
    const int stepsBefore = int(doc.undoTexts().size());

    // The same file imported again changes nothing and rebuilds nothing.
    const ImportOutcome same = project.import(first);
    ASSERT_TRUE(same.ok);
    EXPECT_EQ(int(doc.undoTexts().size()), stepsBefore) << doc.undoText().toStdString();
    EXPECT_EQ(project.byMvrId().value(kRebuildFixture), oldDevice);
    EXPECT_EQ(project.byMvrId().value(kRebuildTruss), oldTruss);

    // Another fixture type and another model: both objects are rebuilt.
    const QString second = rebuildWrite(project.dir(), "second.mvr",
                                        QStringLiteral("BlenderDMX@Source_Four@v0.2.gdtf"), QStringLiteral("yoke.glb"));
    const ImportOutcome outcome = project.import(second);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(int(doc.undoTexts().size()), stepsBefore + 1);
    EXPECT_TRUE(outcome.notes.isEmpty()) << outcome.notes.join(u'|').toStdString();
    const QHash<QString, SceneObject *> after = project.byMvrId();
    auto *device = qobject_cast<LightingDevice *>(after.value(kRebuildFixture));
    auto *truss = qobject_cast<SceneObject3D *>(after.value(kRebuildTruss));
    ASSERT_NE(device, nullptr);
    ASSERT_NE(truss, nullptr);
    EXPECT_NE(device->id(), oldDeviceId);
    EXPECT_NE(truss->id(), oldTrussId);
    EXPECT_EQ(project.countOf("LightingDevice"), 2); // the rebuilt one and the user's other device
    ASSERT_NE(shownFixtureTypeAsset(device), nullptr);
    EXPECT_NE(shownFixtureTypeAsset(device), oldAsset);
    EXPECT_NE(truss->meshAssetIdAttribute().get(), QString());
    EXPECT_EQ(attributeValue(device, QStringLiteral("circuitName")).toString(), QStringLiteral("Dimmer 12"));
    EXPECT_EQ(attributeValue(device, QStringLiteral("universe")).toInt(), 1);
    EXPECT_LT(glm::length(rebuildOrigin(device) - deviceWorld), 1e-3);
    EXPECT_EQ(dynamic_cast<AttributeLink *>(tag->attribute(QStringLiteral("AttachParent")))->target(), device);
    EXPECT_LT(glm::length(rebuildOrigin(tag) - tagWorld), 1e-3);
    EXPECT_TRUE(userGroup->childrenLinks().containsId(device->id()));
    EXPECT_TRUE(accessories->containsId(device->id()));
    EXPECT_TRUE(outcome.details.contains(
        QStringLiteral("Rebuilt (fixture type or 3D model changed): Spot. Its own data was carried over.")))
        << outcome.details.join(u'|').toStdString();
    EXPECT_TRUE(outcome.details.contains(
        QStringLiteral("Rebuilt (fixture type or 3D model changed): Pipe. Its own data was carried over.")));

    // Undo brings the old objects back, hung and grouped as they were.
    doc.undo();
    EXPECT_EQ(doc.objects().size(), objectsBefore);
    auto *restored = qobject_cast<LightingDevice *>(project.byMvrId().value(kRebuildFixture));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(attributeValue(restored, QStringLiteral("circuitName")).toString(), QStringLiteral("Dimmer 12"));
    EXPECT_LT(glm::length(rebuildOrigin(tag) - tagWorld), 1e-3);
}


TEST(MvrRebuild, UpdatedObjectsStayOnWhatTheUserHungThemOnAndInTheirGroups)
{
    if (!QFile::exists(QStringLiteral(VORN_GDTF_MVR_TESTDATA "/Generic@RGBW8@test.gdtf")))
        GTEST_SKIP() << "no GDTF test data";
    MvrImportProject project;
    Document &doc = project.document();
    const QString gdtf = QStringLiteral("Generic@RGBW8@test.gdtf");
    ASSERT_TRUE(project.import(rebuildWrite(project.dir(), "first.mvr", gdtf, QStringLiteral("base.glb"))).ok);
    SceneObject *device = project.byMvrId().value(kRebuildFixture);
    SceneObject *truss = project.byMvrId().value(kRebuildTruss);
    ASSERT_TRUE(device && truss);
    // The user hangs the fixture on the truss and puts the truss in a group
    // of their own that sits elsewhere.
    doc.openTransaction(QStringLiteral("Edit"));
    auto *userGroup = doc.createObject<SceneGroup>();
    userGroup->locationAttribute().set(glm::dvec3(3000.0, -4000.0, 0.0));
    const glm::dvec3 trussWorld = rebuildOrigin(truss);
    userGroup->appendChild(truss);
    truss->setWorldMatrix(glm::translate(glm::dmat4(1.0), trussWorld));
    const glm::dmat4 deviceWorld = device->worldMatrix();
    dynamic_cast<AttributeLink *>(device->attribute(QStringLiteral("AttachParent")))->set(truss);
    device->setWorldMatrix(deviceWorld);
    doc.commitTransaction();

    // The file moves the fixture a metre along x: it stays on the truss,
    // the truss stays in the user's group, and both are where the file says.
    const ImportOutcome outcome =
        project.import(rebuildWrite(project.dir(), "moved.mvr", gdtf, QStringLiteral("base.glb"), 1000.0));
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(project.byMvrId().value(kRebuildFixture), device);
    EXPECT_EQ(dynamic_cast<AttributeLink *>(device->attribute(QStringLiteral("AttachParent")))->target(), truss);
    EXPECT_TRUE(userGroup->childrenLinks().containsId(truss->id()));
    EXPECT_LT(glm::length(rebuildOrigin(device) - (glm::dvec3(deviceWorld[3]) + glm::dvec3(10000.0, 0.0, 0.0))), 1e-3);
    EXPECT_LT(glm::length(rebuildOrigin(truss) - trussWorld), 1e-3);
}

} // namespace
} // namespace Vorn
