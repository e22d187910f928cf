// The MVR data an object keeps:
// - an object's MVR ID is its stored one only while it owns it; a copy made
//   in the drawing keys by its own id, and storing the object's own id clears
//   a stored pair;
// - the kept values survive a save and reopen of the project file exactly;
// - an older, shorter group is widened in place without losing values, and
//   setting an unchanged value records nothing in the open undo step;
// - the drawing's objects are indexed by MVR ID, the first in order winning.

#include "io/mvr/MvrIdentifiers.h"
#include "io/mvr/roundtrip/MvrObjectMatching.h"
#include "io/mvr/roundtrip/MvrRoundTrip.h"
#include "io/mvr/roundtrip/MvrRoundTripValues.h"
#include "ops/ObjectJson.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/DocumentTransaction.h"
#include "scene/data/RectangleObject.h"
#include "store/DocumentStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace Vorn {
namespace {

constexpr const char *kFileUuid = "2b6c1d8e-6a3f-4f0e-9d1c-7e5a4b3c2d1f";

void registerRoundTripTypes()
{
    static const bool once = [] {
        registerDocumentObjectTypes();
        return true;
    }();
    (void)once;
}

RectangleObject *roundTripRectangle(Document &doc)
{
    return doc.createObject<RectangleObject>();
}

MvrRoundTripValues roundTripFilledValues()
{
    MvrRoundTripValues v;
    v.parentUuid = normalizeMvrUuid(QStringLiteral("11111111-2222-3333-4444-555555555555"));
    v.fixtureId = QStringLiteral("101");
    v.position = QStringLiteral("FOH Truss");
    v.positionUuid = normalizeMvrUuid(QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"));
    v.focus = QStringLiteral("F0C0F0C0-0000-4000-8000-000000000001");
    v.function = QStringLiteral("Key light");
    v.colorXyY = mvrColorText({0.3127, 0.329, 100});
    v.childPosition = QStringLiteral("Beam");
    v.multipatch = QStringLiteral("ABCDEF01-0000-4000-8000-000000000002");
    v.gdtfSpec = QStringLiteral("Robe@Robin_Esprite.gdtf");
    v.gdtfMode = QStringLiteral("Mode 1 - Standard 16 bit");
    v.gdtfBlob = QStringLiteral("asset-1");
    v.extraBreaks = mvrExtraBreaksText({{1, 513}, {2, 1025}});
    v.extraXml = QStringLiteral("<Alignments><Alignment geometry=\"Beam\"/></Alignments>")
        + mvrNetworkXml({{QStringLiteral("eth0"), QStringLiteral("10.0.0.5"), QStringLiteral("255.0.0.0"), {}, {}, false}});
    v.fixtureIdNumeric = 101;
    v.unitNumber = 7;
    v.customIdType = 2;
    v.customId = 42;
    v.castShadow = true;
    v.invertPan = true;
    v.invertTilt = false;
    return v;
}

TEST(MvrRoundTrip, IdentityIsOwnedAndCopiesDoNotInheritIt)
{
    registerRoundTripTypes();
    Document doc;
    RectangleObject *object = roundTripRectangle(doc);
    const QString ownText = object->id().toString().toUpper();
    EXPECT_EQ(mvrUuidOf(object), ownText);

    doc.openTransaction(QStringLiteral("Import MVR"));
    setMvrUuid(object, QString::fromLatin1(kFileUuid));
    doc.commitTransaction();
    EXPECT_EQ(mvrUuidOf(object), QString::fromLatin1(kFileUuid).toUpper());
    // The owner text differing only in case still counts.
    object->attribute(QStringLiteral("mvrUuidOwner"))->setValue(object->id().toString().toUpper());
    EXPECT_EQ(ownedMvrUuid(object), QString::fromLatin1(kFileUuid).toUpper());

    // A copy made in the drawing carries the attributes but not the identity.
    const QList<SceneObject *> copies = ObjectJson::cloneObjectsInto(&doc, {object});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(attributeValue(copies[0], QStringLiteral("mvrUuid")).toString(), QString::fromLatin1(kFileUuid).toUpper());
    EXPECT_EQ(mvrUuidOf(copies[0]), copies[0]->id().toString().toUpper());

    const QHash<QString, SceneObject *> index = matchExistingMvrObjects(&doc);
    EXPECT_EQ(index.value(QString::fromLatin1(kFileUuid).toUpper()), object);
    EXPECT_EQ(index.value(copies[0]->id().toString().toUpper()), copies[0]);
    EXPECT_FALSE(index.contains(ownText));

    // Texts that are no usable UUID change nothing.
    for (const char *bad : {"not-a-uuid", "00000000-0000-0000-0000-000000000000",
                            "2b6c1d8e6a3f4f0e9d1c7e5a4b3c2d1", "2b6c1d8e6a3f4f0e9d1c7e5a4b3c2d1f0"}) {
        setMvrUuid(object, QString::fromLatin1(bad));
        EXPECT_EQ(mvrUuidOf(object), QString::fromLatin1(kFileUuid).toUpper()) << bad;
    }
    // The object's own id, in any spelling, clears the stored pair.
    setMvrUuid(object, QLatin1Char('{') + object->id().toString() + QLatin1Char('}'));
    EXPECT_EQ(attributeValue(object, QStringLiteral("mvrUuid")).toString(), QString());
    EXPECT_EQ(attributeValue(object, QStringLiteral("mvrUuidOwner")).toString(), QString());
    EXPECT_EQ(mvrUuidOf(object), ownText);
}

TEST(MvrRoundTrip, KeptValuesSurviveSaveAndReopen)
{
    registerRoundTripTypes();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("rig.vorn"));
    const MvrRoundTripValues values = roundTripFilledValues();
    UniqueId id;
    {
        Document doc;
        RectangleObject *object = roundTripRectangle(doc);
        id = object->id();
        doc.openTransaction(QStringLiteral("Import MVR"));
        setMvrUuid(object, QString::fromLatin1(kFileUuid));
        writeMvrRoundTrip(object, values);
        doc.commitTransaction();
        DocumentStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.save(&doc)) << store.lastError().toStdString();
    }
    Document reopened;
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.load(&reopened, false, true)) << store.lastError().toStdString();
    DocumentObject *object = reopened.findObject(id);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(mvrUuidOf(object), QString::fromLatin1(kFileUuid).toUpper());
    EXPECT_EQ(readMvrRoundTrip(object), values);
    MvrColor color;
    ASSERT_TRUE(parseMvrColorText(readMvrRoundTrip(object).colorXyY, color));
    EXPECT_DOUBLE_EQ(color.x, 0.3127);
    EXPECT_EQ(parseMvrExtraBreaks(readMvrRoundTrip(object).extraBreaks), (QList<MvrAddress>{{1, 513}, {2, 1025}}));
    EXPECT_TRUE(readMvrRoundTrip(object).extraXml.endsWith(
        QStringLiteral("<Network geometry=\"eth0\" ipv4=\"10.0.0.5\" subnetmask=\"255.0.0.0\"/>")));
}

TEST(MvrRoundTrip, ShorterGroupIsWidenedInPlaceAndUnchangedValuesRecordNothing)
{
    registerRoundTripTypes();
    Document doc;
    RectangleObject *object = roundTripRectangle(doc);
    AttributeDefinition other;
    other.key = QStringLiteral("notes");
    other.label = QStringLiteral("Notes");
    AttributeDefinition oldGroup = mvrAttributeGroup();
    oldGroup.children.resize(4);
    AttributeDefinition secondGroup = oldGroup;
    object->applySchema({oldGroup, other, secondGroup});
    object->attribute(QStringLiteral("mvrFixtureId"))->setValue(QStringLiteral("12"));

    ensureMvrAttributes(object);
    const std::vector<AttributeDefinition> &schema = object->instanceDefinitions();
    ASSERT_EQ(schema.size(), 2u);
    EXPECT_EQ(schema[0].key, QStringLiteral("mvr"));
    EXPECT_EQ(schema[0].children.size(), 23u);
    EXPECT_EQ(schema[1].key, QStringLiteral("notes"));
    EXPECT_EQ(attributeValue(object, QStringLiteral("mvrFixtureId")).toString(), QStringLiteral("12"));
    EXPECT_EQ(attributeValue(object, QStringLiteral("mvrInvertTilt")), QVariant(false));

    doc.openTransaction(QStringLiteral("Import MVR"));
    setMvrAttribute(object, "mvrFixtureId", QStringLiteral("12"));
    setMvrAttribute(object, "mvrUnitNumber", 0);
    setMvrAttribute(object, "notThere", 5);
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    EXPECT_FALSE(object->attribute(QStringLiteral("notThere")));
    setMvrAttribute(object, "mvrUnitNumber", 3);
    EXPECT_FALSE(doc.openTransactionRecord()->isEmpty());
    doc.commitTransaction();
    doc.undo();
    EXPECT_EQ(attributeValue(object, QStringLiteral("mvrUnitNumber")).toInt(), 0);
}

TEST(MvrRoundTrip, NetworksAsXml)
{
    EXPECT_EQ(mvrNetworkXml({}), QString());
    const QList<MvrNetwork> networks{
        {QStringLiteral("eth0"), QStringLiteral("10.0.0.5"), {}, {}, {}, false},
        {QStringLiteral("eth1"), {}, {}, QStringLiteral("fe80::1"), QStringLiteral("desk"), true},
    };
    EXPECT_EQ(mvrNetworkXml(networks).toStdString(),
              std::string("<Network geometry=\"eth0\" ipv4=\"10.0.0.5\"/>"
                             "<Network geometry=\"eth1\" ipv6=\"fe80::1\" dhcp=\"true\" hostname=\"desk\"/>"));
}

TEST(MvrRoundTrip, EmptyDocumentGivesNoMatches)
{
    EXPECT_TRUE(matchExistingMvrObjects(nullptr).isEmpty());
    Document doc;
    EXPECT_TRUE(matchExistingMvrObjects(&doc).isEmpty());
    EXPECT_EQ(mvrUuidOf(nullptr), QString());
}

} // namespace
} // namespace Vorn
