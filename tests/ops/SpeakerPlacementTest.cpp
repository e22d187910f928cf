// Invariants checked here:
// - placeSpeaker and placeSpeakerArray build the composite of the "Speaker" or
//   "Speaker Array" type at (point, elevation) with the given heading, write the
//   profile onto its equipment member, and give the plan shape the current tool
//   stroke and fill defaults (not the closed flag); each is one named step that
//   undo restores and redo re-applies.
// - Inside a caller's transaction nothing commits; a null document gives null.

#include "ops/SpeakerPlacement.h"

#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SpeakerArrayObject.h"
#include "scene/data/SpeakerObject.h"
#include "scene/data/SpeakerProfile.h"
#include "scene/data/ToolDefaults.h"

#include "EditOpsTestSupport.h"
#include "TestProfile.h"
#include "RigOpsTestSupport.h"

namespace Vorn::Testing {
namespace {

SpeakerProfile speakerTestProfile()
{
    SpeakerProfile profile;
    profile.name = QStringLiteral("Line Array 10in");
    profile.width = 7000.0;
    profile.depth = 4500.0;
    profile.coverageH = 110.0;
    return profile;
}

class SpeakerPlacementTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The tool defaults are saved in the user's settings: keep them away.
        VornTest::useTemporaryProfile();
        registerOpsTestTypes();
    }

    // The tool defaults under test, and the built-in ones put back afterwards.
    void SetUp() override { setToolDefaults(0xff336699u, 12.0, 2, 0x80112233u, 0.25, true); }
    void TearDown() override { setToolDefaults(0xff000000u, 1.0, 0, 0xffffffffu, 1.0, false); }

    static void setToolDefaults(quint32 stroke, double width, int style, quint32 fill, double opacity, bool closed)
    {
        ToolDefaults &defaults = ToolDefaults::instance();
        defaults.setStrokeColor(stroke);
        defaults.setStrokeWidth(width);
        defaults.setStrokeStyle(style);
        defaults.setFillColor(fill);
        defaults.setFillOpacity(opacity);
        defaults.setClosed(closed);
    }

    template <typename Place>
    ComputedGeometryObject *placeRoundTrip(const QString &undoText, Place place)
    {
        UniqueId id;
        expectUndoRoundTrip(doc, undoText, [&] {
            ComputedGeometryObject *made = place();
            ASSERT_NE(made, nullptr);
            id = made->id();
        });
        return qobject_cast<ComputedGeometryObject *>(doc.findObject(id));
    }

    Document doc;
};

struct SpeakerCase
{
    const char *name;
    bool array;
    const char *undoText;
    const char *typeName;
    const char *label;
};

TEST_F(SpeakerPlacementTest, PlacesTheCompositeWithProfileAndToolDefaults)
{
    const SpeakerCase cases[] = {
        {"speaker", false, "Place Speaker", "Speaker", "Line Array 10in"},
        {"array", true, "Place Speaker Array", "Speaker Array", "1 x Line Array 10in"},
    };
    for (const SpeakerCase &c : cases) {
        SCOPED_TRACE(c.name);
        ComputedGeometryObject *made = placeRoundTrip(QString::fromLatin1(c.undoText), [&]() -> ComputedGeometryObject * {
            if (c.array)
                return Ops::placeSpeakerArray(&doc, speakerTestProfile(), {1500.0, -2500.0}, 80000.0, 0.5);
            return Ops::placeSpeaker(&doc, speakerTestProfile(), {1500.0, -2500.0}, 0.0, 0.5);
        });
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(bool(qobject_cast<SpeakerArrayObject *>(made)), c.array);
        EXPECT_EQ(made->label(), QString::fromLatin1(c.label));
        expectRigVec(made->locationAttribute().get(), {1500.0, -2500.0, c.array ? 80000.0 : 0.0});
        expectRigVec(made->rotationAttribute().get(), {0.0, 0.0, 0.5});
        auto *equipment = qobject_cast<EquipmentObject *>(made->object2D());
        ASSERT_NE(equipment, nullptr);
        EXPECT_EQ(equipment->objectTypeName(), QString::fromLatin1(c.typeName));
        EXPECT_NEAR(equipment->numberParameter(QStringLiteral("width"), -1.0), 7000.0, 1e-9);
        EXPECT_NEAR(equipment->numberParameter(QStringLiteral("depth"), -1.0), 4500.0, 1e-9);
        const StrokeFillAttributes &look = equipment->strokeFill();
        EXPECT_EQ(quint32(look.strokeColor.get()), 0xff336699u);
        EXPECT_EQ(look.strokeWidth.get(), 12.0);
        EXPECT_EQ(look.strokeStyle.get(), 2);
        EXPECT_EQ(quint32(look.fillColor.get()), 0x80112233u);
        EXPECT_EQ(look.fillOpacity.get(), 0.25);
        EXPECT_FALSE(look.isClosed.get()); // the closed default is not applied
    }
    EXPECT_NEAR(qobject_cast<EquipmentObject *>(
                    qobject_cast<ComputedGeometryObject *>(doc.objects().back().get())->object2D())
                    ->numberParameter(QStringLiteral("coverageH"), -1.0),
                -1.0, 1e-9); // an array's schema has no coverage: that value is dropped
}

TEST_F(SpeakerPlacementTest, InsideCallersTransactionNothingCommits)
{
    doc.openTransaction(QStringLiteral("Audio Layout"));
    SpeakerObject *speaker = Ops::placeSpeaker(&doc, speakerTestProfile(), {0.0, 0.0}, 0.0, 0.0);
    ASSERT_NE(speaker, nullptr);
    EXPECT_TRUE(doc.hasOpenTransaction());
    EXPECT_TRUE(doc.undoTexts().isEmpty());
    doc.commitTransaction();
    EXPECT_EQ(doc.undoTexts(), QStringList{QStringLiteral("Audio Layout")});
    const UniqueId speakerId = speaker->id(); // undo deletes the speaker
    doc.undo();
    EXPECT_EQ(doc.findObject(speakerId), nullptr);

    EXPECT_EQ(Ops::placeSpeaker(nullptr, speakerTestProfile(), {}, 0.0, 0.0), nullptr);
    EXPECT_EQ(Ops::placeSpeakerArray(nullptr, speakerTestProfile(), {}, 0.0, 0.0), nullptr);
}

} // namespace
} // namespace Vorn::Testing
