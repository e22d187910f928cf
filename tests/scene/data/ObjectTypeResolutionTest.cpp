// Invariants checked here:
// - ensureObjectType creates the type of a seed name once, with the entry's
//   description, its effective schema and the built-in colours (stroke derived
//   from fill), inside the caller's transaction; later calls find it, also
//   within one bulk add. Undo removes it and redo brings it back findable.
// - A name the seed lacks, an empty name or no document give null and add nothing.
// - Lookups follow renames and deletions; the type met first wins among equals.
// - Child types copy the parent's schema and colours; children of "Lighting
//   Device" take the palette colour farthest from their siblings'.
// - The drape type is top-level and created once.

#include "scene/data/BuiltInObjectTypes.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/SeedCatalog.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace Vorn {
namespace {

class ObjectTypeResolution : public ::testing::Test
{
protected:
    void SetUp() override { registerDocumentObjectTypes(); }

    int typeCount() const
    {
        int count = 0;
        for (const auto &object : doc.objects())
            count += qobject_cast<ObjectType *>(object.get()) ? 1 : 0;
        return count;
    }

    ObjectType *ensureInStep(const QString &name)
    {
        doc.openTransaction(QStringLiteral("Place"));
        ObjectType *type = ensureObjectType(&doc, name);
        doc.commitTransaction();
        return type;
    }

    Document doc;
};

quint32 resolvedColour(const AttributeInt &attribute)
{
    return quint32(attribute.get());
}

TEST_F(ObjectTypeResolution, CreatesTheSeedTypeOnceWithSchemaAndColours)
{
    ObjectType *hoist = ensureInStep(QStringLiteral("Hoist"));
    ASSERT_NE(hoist, nullptr);
    EXPECT_EQ(hoist->document(), &doc);
    EXPECT_EQ(hoist->name(), QStringLiteral("Hoist"));
    EXPECT_EQ(hoist->descriptionAttribute().get(), QStringLiteral("A chain motor / winch that raises a load."));
    EXPECT_EQ(definitionsToJson(hoist->attributeSchema()),
              definitionsToJson(equipmentSeedCatalog().effectiveSchema(QStringLiteral("Hoist"))));
    EXPECT_EQ(resolvedColour(hoist->fillColourAttribute()), 0xFFE67348u);
    EXPECT_EQ(resolvedColour(hoist->strokeColourAttribute()), 0xFFB35938u); // 78 % of each channel, rounded down
    EXPECT_EQ(hoist->parentType(), nullptr);

    EXPECT_EQ(ensureInStep(QStringLiteral("Hoist")), hoist);
    EXPECT_EQ(typeCount(), 1);
    EXPECT_EQ(doc.undoTexts(), QStringList{QStringLiteral("Place")}); // the second call recorded nothing
}

TEST_F(ObjectTypeResolution, UndoRemovesTheCreatedTypeAndRedoBringsItBack)
{
    ObjectType *speaker = ensureInStep(QStringLiteral("Speaker"));
    ASSERT_NE(speaker, nullptr);
    const UniqueId id = speaker->id();
    const QString schemaText = speaker->attributeSchemaAttribute().get();

    doc.undo();
    EXPECT_EQ(doc.findObject(id), nullptr);
    EXPECT_EQ(typeCount(), 0);

    doc.redo();
    auto *restored = qobject_cast<ObjectType *>(doc.findObject(id));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->attributeSchemaAttribute().get(), schemaText);
    EXPECT_EQ(resolvedColour(restored->fillColourAttribute()), builtInTypeColour(QStringLiteral("Speaker")));
    EXPECT_EQ(ensureObjectType(&doc, QStringLiteral("Speaker")), restored);
    EXPECT_EQ(typeCount(), 1);
}

TEST_F(ObjectTypeResolution, UnknownEmptyOrNoDocumentGiveNullAndAddNothing)
{
    for (const QString &name : {QStringLiteral("Moving Light"), QStringLiteral("hoist"), QString()})
        EXPECT_EQ(ensureObjectType(&doc, name), nullptr) << qPrintable(name);
    EXPECT_EQ(ensureObjectType(nullptr, QStringLiteral("Hoist")), nullptr);
    EXPECT_EQ(ensureChildObjectType(&doc, nullptr, QStringLiteral("X")), nullptr);
    EXPECT_EQ(ensureDrapeObjectType(nullptr), nullptr);
    EXPECT_TRUE(doc.objects().empty());
    EXPECT_FALSE(doc.isModified());
}

TEST_F(ObjectTypeResolution, LookupsFollowRenamesAndRemovals)
{
    ObjectType *first = ensureInStep(QStringLiteral("Hoist"));
    ObjectType *second = doc.addObjectType(QStringLiteral("Hoist"));
    ASSERT_NE(second, nullptr);

    // The first-met type keeps winning after a rename away and back.
    first->nameAttribute().set(QStringLiteral("Old Hoist"));
    EXPECT_EQ(ensureObjectType(&doc, QStringLiteral("Hoist")), second);
    first->nameAttribute().set(QStringLiteral("Hoist"));
    EXPECT_EQ(ensureObjectType(&doc, QStringLiteral("Hoist")), first);

    // A renamed type is found under its new name (a seed name here, so a miss would create one).
    second->nameAttribute().set(QStringLiteral("Camera"));
    EXPECT_EQ(ensureObjectType(&doc, QStringLiteral("Camera")), second);
    second->nameAttribute().set(QString());
    ObjectType *camera = ensureObjectType(&doc, QStringLiteral("Camera"));
    EXPECT_NE(camera, second);

    // Removed: no longer found; after undo it is found again, but a type made meanwhile wins.
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(first->id());
    doc.commitTransaction();
    ObjectType *replacement = ensureObjectType(&doc, QStringLiteral("Hoist"));
    ASSERT_NE(replacement, nullptr);
    doc.undo();
    EXPECT_EQ(ensureObjectType(&doc, QStringLiteral("Hoist")), replacement);
}

TEST_F(ObjectTypeResolution, OneTypePerNameWithinABulkAdd)
{
    doc.beginBulkAdd();
    ObjectType *a = ensureObjectType(&doc, QStringLiteral("Stage Deck"));
    ObjectType *b = ensureObjectType(&doc, QStringLiteral("Stage Deck"));
    doc.endBulkAdd();
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(typeCount(), 1);
    EXPECT_EQ(ensureObjectType(&doc, QStringLiteral("Stage Deck")), a);
}

TEST_F(ObjectTypeResolution, ChildTypesCopyTheParentOrTakeThePalette)
{
    ObjectType *truss = doc.addObjectType(QStringLiteral("Truss"));
    truss->strokeColourAttribute().set(qint32(0xFF112233u));
    truss->fillColourAttribute().set(qint32(0xFF445566u));
    truss->setAttributeSchema(equipmentSeedCatalog().find(QStringLiteral("Truss Corner"))->schema);

    ObjectType *child = ensureChildObjectType(&doc, truss, QStringLiteral("Box"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->parentType(), truss);
    EXPECT_EQ(truss->childTypes(), QList<ObjectType *>{child});
    EXPECT_EQ(resolvedColour(child->strokeColourAttribute()), 0xFF112233u);
    EXPECT_EQ(resolvedColour(child->fillColourAttribute()), 0xFF445566u);
    EXPECT_EQ(child->attributeSchemaAttribute().get(), truss->attributeSchemaAttribute().get());
    EXPECT_EQ(ensureChildObjectType(&doc, truss, QStringLiteral("Box")), child);
    // Same name under another parent is another type; ensureObjectType ignores parents.
    ObjectType *topBox = ensureChildObjectType(&doc, child, QStringLiteral("Box"));
    EXPECT_NE(topBox, child);

    // Children of "Lighting Device" walk the palette away from their siblings' colours.
    ObjectType *device = ensureObjectType(&doc, QStringLiteral("Lighting Device"));
    const int expectedOrder[] = {0, 10, 9, 7, 2, 1, 11, 8, 6, 3, 4, 5, 0};
    const quint32 expectedStroke[] = {0xFFB4838Fu, 0xFF7CA3AFu};
    for (int i = 0; i < 13; ++i) {
        ObjectType *fixture = ensureChildObjectType(&doc, device, QStringLiteral("Fixture %1").arg(i));
        ASSERT_NE(fixture, nullptr);
        const quint32 fill = childTypePalette[size_t(expectedOrder[i])];
        EXPECT_EQ(resolvedColour(fixture->fillColourAttribute()), fill) << i;
        EXPECT_EQ(resolvedColour(fixture->strokeColourAttribute()), derivedStrokeColour(fill)) << i;
        if (i < 2) {
            EXPECT_EQ(derivedStrokeColour(fill), expectedStroke[i]);
        }
    }

    // Only the exact parent name picks the palette.
    ObjectType *lowerCase = doc.addObjectType(QStringLiteral("lighting device"));
    lowerCase->fillColourAttribute().set(qint32(0xFF010203u));
    EXPECT_EQ(resolvedColour(ensureChildObjectType(&doc, lowerCase, QStringLiteral("Spot"))->fillColourAttribute()),
              0xFF010203u);
}

TEST_F(ObjectTypeResolution, DrapeTypeIsTopLevelAndMadeOnce)
{
    ObjectType *parent = doc.addObjectType(QStringLiteral("Soft"));
    ObjectType *nested = ensureChildObjectType(&doc, parent, QStringLiteral("Drape"));
    ObjectType *drape = ensureDrapeObjectType(&doc);
    ASSERT_NE(drape, nullptr);
    EXPECT_NE(drape, nested);
    EXPECT_EQ(drape->parentType(), nullptr);
    EXPECT_EQ(drape->descriptionAttribute().get(), QStringLiteral("A placed drape / soft-goods run."));
    EXPECT_TRUE(drape->attributeSchemaAttribute().get().isEmpty());
    EXPECT_EQ(resolvedColour(drape->fillColourAttribute()), 0xFFFFFFFFu);
    EXPECT_EQ(ensureDrapeObjectType(&doc), drape);
}

TEST(ObjectTypeResolutionColours, DerivedStrokeOfEveryPaletteEntry)
{
    const quint32 strokes[] = {0xFFB4838Fu, 0xFFB98B7Bu, 0xFFB5A26Du, 0xFF8DA983u, 0xFF83A8A3u, 0xFF839CB4u,
                               0xFF908DB4u, 0xFFA288B1u, 0xFFB087A2u, 0xFF9CA97Bu, 0xFF7CA3AFu, 0xFFA39578u};
    for (size_t i = 0; i < childTypePalette.size(); ++i)
        EXPECT_EQ(derivedStrokeColour(childTypePalette[i]), strokes[i]) << i;
    EXPECT_EQ(derivedStrokeColour(0x00FFFFFFu), 0xFFC6C6C6u); // alpha always opaque
}

} // namespace
} // namespace Vorn
