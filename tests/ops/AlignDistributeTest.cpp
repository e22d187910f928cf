// Invariants checked here:
// - Align (low edge, centre, high edge) and distribute (equal gaps, equal centre
//   stride) give hand-computed shifts on each axis, independently per axis, for
//   mixed bounds: boxes, turned boxes and objects without extent (which count as
//   points at their "Location").
// - The plan changes nothing; applying it is one "Align & Distribute" step that
//   counts each moved object once, writes nothing for objects already in place,
//   is not kept when nothing moves, and undoes and redoes completely.

#include "ops/AlignDistribute.h"

#include "scene/data/SceneGroup.h"

#include "EditOpsTestSupport.h"

#include <cmath>
#include <numbers>

namespace Vorn::Testing {
namespace {

using Ops::AlignMode;

constexpr int kAlignNone = int(AlignMode::None);

Ops::AlignModes alignModes(AlignMode x, AlignMode y = AlignMode::None, AlignMode z = AlignMode::None)
{
    return {int(x), int(y), int(z)};
}

class AlignDistributeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerOpsTestTypes(); }

    // Boxes spanning x 0-100, 300-350 and 500-900 (y 0-50, 200-260, 100-400),
    // each with its origin at its top-left corner.
    QList<SceneObject *> threeBoxes(Document &doc)
    {
        return {addRectangle(doc, QRectF(0, 0, 100, 50)), addRectangle(doc, QRectF(0, 0, 50, 60), {300, 200, 0}),
                addRectangle(doc, QRectF(0, 0, 400, 300), {500, 100, 0})};
    }
};

struct AlignCase
{
    const char *name;
    Ops::AlignModes modes;
    QList<glm::dvec3> shifts;
};

TEST_F(AlignDistributeTest, ShiftsMatchHandComputedValues)
{
    const QList<AlignCase> cases = {
        {"left", alignModes(AlignMode::AlignMin), {{0, 0, 0}, {-300, 0, 0}, {-500, 0, 0}}},
        {"right", alignModes(AlignMode::AlignMax), {{800, 0, 0}, {550, 0, 0}, {0, 0, 0}}},
        {"centres x", alignModes(AlignMode::AlignCentre), {{400, 0, 0}, {125, 0, 0}, {-250, 0, 0}}},
        {"spacing x", alignModes(AlignMode::DistributeSpacing), {{0, 0, 0}, {-25, 0, 0}, {0, 0, 0}}},
        {"centres stride x", alignModes(AlignMode::DistributeCentres), {{0, 0, 0}, {50, 0, 0}, {0, 0, 0}}},
        {"out-of-range mode is centres", {9, kAlignNone, kAlignNone}, {{0, 0, 0}, {50, 0, 0}, {0, 0, 0}}},
        {"top", alignModes(AlignMode::None, AlignMode::AlignMin), {{0, 0, 0}, {0, -200, 0}, {0, -100, 0}}},
        {"bottom", alignModes(AlignMode::None, AlignMode::AlignMax), {{0, 350, 0}, {0, 140, 0}, {0, 0, 0}}},
        // y spans 0-50, 200-260, 100-400 sorted by centre 25, 230, 250: gap (400 - 410) / 2 = -5,
        // so the middle box starts at 50 - 5 and the last one at 45 + 60 - 5 = 100, where it is.
        {"spacing y", alignModes(AlignMode::None, AlignMode::DistributeSpacing), {{0, 0, 0}, {0, -155, 0}, {0, 0, 0}}},
        {"left and spacing y together", alignModes(AlignMode::AlignMin, AlignMode::DistributeSpacing),
         {{0, 0, 0}, {-300, -155, 0}, {-500, 0, 0}}},
    };
    for (const AlignCase &c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        const QList<SceneObject *> boxes = threeBoxes(doc);
        QList<glm::dvec3> start;
        for (SceneObject *box : boxes)
            start.append(box->locationAttribute().get());
        const Ops::AlignPlan plan = Ops::planAlignDistribute(boxes, c.modes);
        ASSERT_EQ(plan.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(boxes[i]->locationAttribute().get(), start[i]) << "the plan changes nothing";
            const glm::dvec3 shift = plan.value(boxes[i]) - start[i];
            EXPECT_NEAR(shift.x, c.shifts[i].x, 1e-9) << "box " << i;
            EXPECT_NEAR(shift.y, c.shifts[i].y, 1e-9) << "box " << i;
            EXPECT_EQ(shift.z, 0.0);
        }
    }
}

TEST_F(AlignDistributeTest, ApplyingIsOneStepThatCountsMovedObjects)
{
    Document doc;
    const QList<SceneObject *> boxes = threeBoxes(doc);
    int moved = -1;
    expectUndoRoundTrip(doc, QStringLiteral("Align & Distribute"), [&] {
        moved = Ops::alignAndDistribute(&doc, boxes, alignModes(AlignMode::AlignMin, AlignMode::DistributeSpacing));
    });
    EXPECT_EQ(moved, 2) << "the first box stays put on both axes";
    EXPECT_EQ(boxes[1]->boundingRect(), QRectF(0, 45, 50, 60));

    // Already aligned: nothing written, no step.
    const int steps = int(doc.undoTexts().size());
    EXPECT_EQ(Ops::alignAndDistribute(&doc, boxes, alignModes(AlignMode::AlignMin)), 0);
    EXPECT_EQ(int(doc.undoTexts().size()), steps);
    // Two objects cannot be distributed.
    EXPECT_EQ(Ops::alignAndDistribute(&doc, {boxes[0], boxes[1]}, alignModes(AlignMode::DistributeSpacing)), 0);
    EXPECT_EQ(int(doc.undoTexts().size()), steps);
    EXPECT_EQ(Ops::alignAndDistribute(nullptr, boxes, alignModes(AlignMode::AlignMin)), 0);
    EXPECT_EQ(Ops::alignAndDistribute(&doc, {}, alignModes(AlignMode::AlignMin)), 0);
    EXPECT_FALSE(doc.hasOpenTransaction());
}

TEST_F(AlignDistributeTest, MixedBoundsAndPointsAlignByTheirExtent)
{
    Document doc;
    // A square of side 100 turned by 45 degrees about its centre at (1000, 0):
    // its box spans x 1000 - 50 sqrt 2 .. 1000 + 50 sqrt 2.
    RectangleObject *turned = addRectangle(doc, QRectF(-50, -50, 100, 100), {1000, 0, 0});
    turned->rotationAttribute().set(0, 0, std::numbers::pi / 4);
    // An empty group has no extent: a point at its "Location".
    auto *point = doc.createObject<SceneGroup>();
    point->locationAttribute().set(-200, 40, 0);
    RectangleObject *box = addRectangle(doc, QRectF(0, 0, 100, 100), {300, 0, 0});
    const QList<SceneObject *> all = {turned, point, box, nullptr};

    const double half = 50.0 * std::sqrt(2.0);
    const Ops::AlignPlan right = Ops::planAlignDistribute(all, alignModes(AlignMode::AlignMax));
    EXPECT_EQ(right.size(), 3);
    EXPECT_NEAR(right.value(turned).x, 1000.0, 1e-9);
    EXPECT_NEAR(right.value(point).x, 1000.0 + half, 1e-9);
    EXPECT_NEAR(right.value(box).x, 300.0 + (1000.0 + half - 400.0), 1e-9);

    // Centres stride: sorted point (-200), box (350), turned (1000); ends stay.
    const Ops::AlignPlan stride = Ops::planAlignDistribute(all, alignModes(AlignMode::DistributeCentres));
    EXPECT_NEAR(stride.value(box).x, 300.0 + (400.0 - 350.0), 1e-9);
    EXPECT_EQ(stride.value(point).x, -200.0);
    EXPECT_EQ(Ops::axisCentre(box, 1), 50.0);
    EXPECT_EQ(Ops::axisCentre(point, 1), 40.0);

    // On z every object is a point: spacing and centres agree.
    turned->locationAttribute().set(1000, 0, 0);
    point->locationAttribute().set(-200, 40, 900);
    box->locationAttribute().set(300, 0, 100);
    const Ops::AlignPlan zSpacing = Ops::planAlignDistribute(all, alignModes(AlignMode::None, AlignMode::None,
                                                                             AlignMode::DistributeSpacing));
    const Ops::AlignPlan zCentres = Ops::planAlignDistribute(all, alignModes(AlignMode::None, AlignMode::None,
                                                                             AlignMode::DistributeCentres));
    EXPECT_EQ(zSpacing, zCentres);
    EXPECT_EQ(zSpacing.value(box).z, 450.0);

    // A repeated entry is planned once, not shifted twice.
    const Ops::AlignPlan repeated = Ops::planAlignDistribute({box, box, point}, alignModes(AlignMode::AlignMin));
    EXPECT_EQ(repeated.value(box).x, -200.0);
}

} // namespace
} // namespace Vorn::Testing
