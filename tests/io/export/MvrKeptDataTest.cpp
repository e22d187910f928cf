// What an MVR import leaves on the objects it makes comes back out of the
// export (read by export_oracle.py): the MVR identity the object still owns
// (a copy does not claim it), fixture IDs, further DMX breaks, network
// interfaces and unknown elements kept as XML; and when two objects claim
// one MVR ID the second gets its own, with a warning naming it.
#include "io/export/MvrExport.h"

#include "scene/data/AttributeDefinition.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void mvrKeptDataSet(Vorn::DocumentObject *object, const QString &name, const QString &value)
{
    Vorn::AttributeDefinition definition;
    definition.key = name;
    definition.valueType = Vorn::AttributeDefinition::Text;
    Vorn::Attribute *attribute = object->attribute(name);
    if (!attribute)
        attribute = object->addDynamicAttribute(definition);
    ASSERT_NE(attribute, nullptr) << name.toStdString();
    attribute->setValue(value);
}

TEST(MvrKeptData, AnImportedObjectsDataGoesBackOut)
{
    Vorn::registerDocumentObjectTypes();
    Vorn::Document document;
    auto *model = document.createObject<Vorn::GeneralSceneDescription>();
    document.setActiveContainer(model);
    auto make = [&document](const QString &label) {
        auto *mesh = document.createObject<Vorn::SceneObject3D>();
        mesh->labelAttribute().set(label);
        mesh->meshVerticesAttribute().set({{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}});
        return mesh;
    };
    const QString kept = QStringLiteral("6F2A1C3E-9B7D-4E21-8C55-0A1B2C3D4E5F");
    Vorn::SceneObject3D *imported = make(QStringLiteral("Screen frame"));
    mvrKeptDataSet(imported, QStringLiteral("mvrUuid"), QStringLiteral("{6f2a1c3e-9b7d-4e21-8c55-0a1b2c3d4e5f}"));
    mvrKeptDataSet(imported, QStringLiteral("mvrUuidOwner"), imported->id().toString());
    mvrKeptDataSet(imported, QStringLiteral("mvrFixtureId"), QStringLiteral("S7"));
    mvrKeptDataSet(imported, QStringLiteral("mvrExtraBreaks"), QStringLiteral("1:2.5;2:300;x:1;3:0;1:9"));
    mvrKeptDataSet(imported, QStringLiteral("mvrExtraXml"),
                   QStringLiteral("<Network geometry=\"NIC\" ipv4=\"10.0.0.7\" dhcp=\"yes\"/>"
                                  "<Gobo rotation=\"5\">star.png</Gobo>"));
    // A copy carries the attributes but not the identity.
    Vorn::SceneObject3D *copy = make(QStringLiteral("Copy"));
    mvrKeptDataSet(copy, QStringLiteral("mvrUuid"), kept);
    mvrKeptDataSet(copy, QStringLiteral("mvrUuidOwner"), imported->id().toString());
    // Two objects that both own the same MVR ID.
    Vorn::SceneObject3D *twin = make(QStringLiteral("Twin"));
    mvrKeptDataSet(twin, QStringLiteral("mvrUuid"), kept);
    mvrKeptDataSet(twin, QStringLiteral("mvrUuidOwner"), twin->id().toString());

    Vorn::DocumentStore store;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.mvr"));
    const Vorn::MvrExportResult result = Vorn::exportMvr(&document, model, &store, path, Vorn::MvrExportOptions());
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.warnings.contains(
        QStringLiteral("1 object shared an MVR ID with another object and was given a new one.")));
    EXPECT_TRUE(result.details.contains(QStringLiteral("New MVR ID: Twin")));

    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(VORN_EXPORT_ORACLE), path});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QJsonArray objects = QJsonDocument::fromJson(python.readAllStandardOutput())
                                   .object()[QStringLiteral("layers")]
                                   .toArray()
                                   .at(0)[QStringLiteral("objects")]
                                   .toArray();
    ASSERT_EQ(objects.size(), 3);
    const QJsonObject first = objects.at(0).toObject();
    EXPECT_EQ(first[QStringLiteral("uuid")].toString(), kept);
    EXPECT_EQ(first[QStringLiteral("fixtureId")].toString(), QStringLiteral("S7"));
    // Break 1 at universe 2 address 5, break 2 at 300; the unreadable, the
    // zero and the repeated break are dropped.
    EXPECT_EQ(first[QStringLiteral("addresses")].toArray(),
              (QJsonArray{QJsonArray{QStringLiteral("1"), QStringLiteral("517")},
                          QJsonArray{QStringLiteral("2"), QStringLiteral("300")}}));
    EXPECT_EQ(first[QStringLiteral("networks")].toArray(),
              (QJsonArray{QJsonObject{{QStringLiteral("geometry"), QStringLiteral("NIC")},
                                      {QStringLiteral("ipv4"), QStringLiteral("10.0.0.7")},
                                      {QStringLiteral("dhcp"), QStringLiteral("true")}}}));
    EXPECT_TRUE(first[QStringLiteral("tags")].toArray().contains(QStringLiteral("Gobo")));
    EXPECT_EQ(objects.at(1)[QStringLiteral("uuid")].toString(), copy->id().toString().toUpper());
    EXPECT_EQ(objects.at(2)[QStringLiteral("uuid")].toString(), twin->id().toString().toUpper());
}

} // namespace
