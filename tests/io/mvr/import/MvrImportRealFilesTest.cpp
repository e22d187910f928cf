// The real MVR files imported into a saved project, checked against a second
// reading of their scene descriptions in Python:
// - every fixture, focus point, truss, hoist and group of the file is in the
//   drawing under its MVR ID, on the design layer of its MVR layer, objects
//   of a layer at the place the file gives; fixtures keep their fixture ids
//   and DMX addresses; every layer and class is a design layer or department;
// - fixture types become assets once, however many fixtures use them;
// - the whole import is one undo step "Import MVR", and importing the same
//   file again changes nothing: no object, no asset, no undo step.

#include "MvrImportFixture.h"
#include "MvrImportTestSupport.h"

#include "scene/data/Asset.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"

#include <QDir>
#include <QJsonArray>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

QStringList realMvrFiles()
{
    return QDir(QStringLiteral(VORN_GDTF_MVR_TESTDATA)).entryList({QStringLiteral("*.mvr")}, QDir::Files, QDir::Name);
}

int fixtureTypeAssets(const Document &document)
{
    int n = 0;
    for (const auto &object : document.objects()) {
        const Attribute *archive = object->attribute(QStringLiteral("GdtfArchiveId"));
        n += archive && !archive->value().toString().isEmpty() ? 1 : 0;
    }
    return n;
}

QStringList namesOf(const Document &document, const char *typeName)
{
    QStringList names;
    for (const auto &object : document.objects()) {
        if (auto *layer = qobject_cast<DesignLayer *>(object.get()); layer && QLatin1String(typeName) == "DesignLayer")
            names.append(layer->name());
        if (auto *department = qobject_cast<Department *>(object.get());
            department && QLatin1String(typeName) == "Department")
            names.append(department->name());
    }
    return names;
}

class MvrImportRealFile : public ::testing::TestWithParam<int>
{
};

TEST_P(MvrImportRealFile, BringsInWhatTheSceneDescriptionHoldsOnceInOneStep)
{
    const QStringList files = realMvrFiles();
    if (files.size() <= GetParam())
        GTEST_SKIP() << "no MVR test data";
    const QString path = QStringLiteral(VORN_GDTF_MVR_TESTDATA "/") + files.at(GetParam());
    SCOPED_TRACE(path.toStdString());
    const QJsonObject oracle = mvrTestOracle(path);
    ASSERT_FALSE(oracle.isEmpty());

    MvrImportProject project;
    Document &doc = project.document();
    const ImportOutcome outcome = project.import(path);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(doc.undoTexts(), QStringList{QStringLiteral("Import MVR")});

    // An unnamed MVR layer is named by its place among the unnamed ones.
    QStringList layerNames;
    int unnamed = 0;
    for (const QJsonValue &layer : oracle.value(QStringLiteral("layers")).toArray()) {
        const QString name = layer.toString().trimmed();
        layerNames.append(name.isEmpty() ? QStringLiteral("MVR Layer %1").arg(++unnamed) : name);
    }
    for (const QString &name : std::as_const(layerNames))
        EXPECT_TRUE(namesOf(doc, "DesignLayer").contains(name)) << name.toStdString();
    for (const QJsonValue &name : oracle.value(QStringLiteral("classes")).toArray())
        EXPECT_TRUE(namesOf(doc, "Department").contains(name.toString().trimmed())) << name.toString().toStdString();

    const QHash<QString, SceneObject *> byId = project.byMvrId();
    int fixtures = 0;
    QSet<QString> specs;
    for (const QJsonValue &value : oracle.value(QStringLiteral("objects")).toArray()) {
        const QJsonObject o = value.toObject();
        const int kind = o.value(QStringLiteral("kind")).toInt();
        const QString uuid = o.value(QStringLiteral("uuid")).toString();
        if (kind == MvrObject::SceneObject || uuid.isEmpty())
            continue; // scenery without a usable model is left out, by design
        SCOPED_TRACE(o.value(QStringLiteral("name")).toString().toStdString() + " " + uuid.toStdString());
        SceneObject *object = byId.value(uuid);
        ASSERT_NE(object, nullptr);
        auto *layer = qobject_cast<DesignLayer *>(object->designLayerLink().target());
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->name(), layerNames.at(o.value(QStringLiteral("layer")).toInt()));
        if (!o.value(QStringLiteral("nested")).toBool()) {
            const QJsonArray origin = o.value(QStringLiteral("origin")).toArray();
            const glm::dvec3 at = glm::dvec3(object->worldMatrix()[3]);
            // Millimetres to scene units of 0.1 mm, MVR's y axis to the plan's.
            EXPECT_NEAR(at.x, origin.at(0).toDouble() * 10.0, 1e-3);
            EXPECT_NEAR(at.y, -origin.at(1).toDouble() * 10.0, 1e-3);
            EXPECT_NEAR(at.z, origin.at(2).toDouble() * 10.0, 1e-3);
        }
        if (kind != MvrObject::Fixture)
            continue;
        ++fixtures;
        specs.insert(o.value(QStringLiteral("spec")).toString());
        EXPECT_EQ(attributeValue(object, QStringLiteral("fixtureId")).toString(),
                  o.value(QStringLiteral("fixtureId")).toString());
        EXPECT_EQ(attributeValue(object, QStringLiteral("mvrGdtfMode")).toString(), o.value(QStringLiteral("mode")).toString());
        const QJsonArray addresses = o.value(QStringLiteral("addresses")).toArray();
        const int absolute = addresses.isEmpty() ? 0 : addresses.at(0).toArray().at(1).toInt();
        EXPECT_EQ(attributeValue(object, QStringLiteral("universe")).toInt(), absolute > 0 ? (absolute - 1) / 512 + 1 : 0);
        EXPECT_EQ(attributeValue(object, QStringLiteral("address")).toInt(), absolute > 0 ? (absolute - 1) % 512 + 1 : 0);
    }
    const int typeAssets = fixtureTypeAssets(doc);
    EXPECT_GE(typeAssets, fixtures > 0 ? 1 : 0);
    EXPECT_LE(typeAssets, specs.size());

    // The same file again: nothing to do, so no undo step and nothing new.
    const size_t objectsBefore = doc.objects().size();
    const ImportOutcome again = project.import(path);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(doc.objects().size(), objectsBefore);
    EXPECT_EQ(fixtureTypeAssets(doc), typeAssets);
    EXPECT_EQ(doc.undoTexts(), QStringList{QStringLiteral("Import MVR")});
}

INSTANTIATE_TEST_SUITE_P(Files, MvrImportRealFile, ::testing::Range(0, 4));

} // namespace
} // namespace Vorn
