// Invariants checked here (the speaker and speaker array tools):
// - Before a profile is chosen a left click or Tab asks for the picker and
//   nothing is placed; a right click goes to the drawing tool.
// - A click places one cabinet ("Place Speaker") or one array ("Place Speaker
//   Array") at the trim height, turned by the placement rotation.
// - The array request: count rounded half away from zero, at least 1; one
//   splay per gap snapped to the cabinet's rigging angles (earlier entry on a
//   tie); top angle in radians; the array tool accepts line arrays and flyable
//   subwoofers only.
// - The cabinet preview: a depth by width rectangle, the grille line and the
//   chevron at their fractions of the depth.

#include "RiggingToolTestSupport.h"

#include "scene/data/SpeakerArrayLayout.h"
#include "scene/data/SpeakerArrayObject.h"
#include "scene/data/SpeakerObject.h"

#include "tools/rigging/SpeakerArrayTool.h"

#include <QSignalSpy>
#include <QtMath>

namespace Vorn::Testing {
namespace {

class SpeakerToolsTest : public RiggingToolTest
{
protected:
    static SpeakerProfile cabinet()
    {
        SpeakerProfile p;
        p.name = QStringLiteral("LA-12");
        p.family = QStringLiteral("LA");
        p.width = 1000;
        p.depth = 500;
        p.splayAngles = {0, 0.5, 1, 1.5, 2, 3};
        return p;
    }
};

TEST_F(SpeakerToolsTest, NoProfileAsksForThePicker)
{
    SpeakerTool tool;
    tool.activate(&doc);
    ToolDriver drive(tool, &doc);
    QSignalSpy picker(&tool, &SpeakerTool::speakerPickerRequested);
    EXPECT_EQ(tool.promptText(), QStringLiteral("Choose a speaker"));
    EXPECT_TRUE(drive.press({0, 0}));
    EXPECT_EQ(picker.count(), 1);
    EXPECT_TRUE(drive.press({0, 0}, Qt::RightButton)); // the drawing tool's cancel
    EXPECT_EQ(picker.count(), 1);
    EXPECT_TRUE(drive.key(Qt::Key_Tab));
    EXPECT_EQ(picker.count(), 2);
    tool.placePoint({0, 0}, &doc); // typed coordinates: placing only finishes
    EXPECT_TRUE(all<SpeakerObject>().isEmpty());
    EXPECT_EQ(steps(), 0);
}

TEST_F(SpeakerToolsTest, SpeakerPreviewAndPlacement)
{
    SpeakerTool tool;
    tool.activate(&doc);
    ToolDriver drive(tool, &doc);
    QSignalSpy changed(&tool, &SpeakerTool::cabinetChanged);
    tool.setProfile(cabinet());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(tool.promptText(), QStringLiteral("Place LA-12"));
    drive.move({10000, 0});
    const QPainterPath preview = tool.previewPath();
    EXPECT_EQ(preview.boundingRect(), QRectF(9750, -500, 500, 1000));
    QList<QPointF> points;
    for (int i = 0; i < preview.elementCount(); ++i)
        points.append(QPointF(preview.elementAt(i).x, preview.elementAt(i).y));
    EXPECT_TRUE(points.contains(QPointF(10190, -500))); // grille 190 in front
    EXPECT_TRUE(points.contains(QPointF(10130, 0)));    // chevron tip 130 in front
    EXPECT_TRUE(points.contains(QPointF(9980, 150)));   // half-size 150

    tool.setPlacementRotation(M_PI / 2.0);
    drive.click({10000, 0});
    ASSERT_EQ(all<SpeakerObject>().size(), 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Place Speaker"));
    SpeakerObject *speaker = all<SpeakerObject>().first();
    EXPECT_EQ(speaker->locationAttribute().get(), glm::dvec3(10000, 0, 0));
    EXPECT_NEAR(speaker->rotationAttribute().get().z, M_PI / 2.0, 1e-12);
}

TEST_F(SpeakerToolsTest, ArrayRequestAcceptanceAndPlacement)
{
    SpeakerArrayTool tool;
    tool.activate(&doc);
    ToolDriver drive(tool, &doc);
    tool.setProfile(cabinet());
    struct CountCase
    {
        double count;
        int expected;
    };
    for (const CountCase &c : {CountCase{2.5, 3}, CountCase{0.4, 1}, CountCase{-3, 1}, CountCase{1, 1},
                               CountCase{1e12, kSpeakerArrayMaxCabinets}}) {
        tool.setNumericOption(QStringLiteral("count"), c.count);
        EXPECT_EQ(tool.arrayRequest().cabinetCount, c.expected) << c.count;
        EXPECT_EQ(tool.arrayRequest().splayAngles.size(), c.expected - 1) << c.count;
    }
    tool.setNumericOption(QStringLiteral("count"), 4);
    struct SplayCase
    {
        double splay;
        double expected;
    };
    for (const SplayCase &c : {SplayCase{2, 2}, SplayCase{2.5, 2}, SplayCase{2.6, 3}, SplayCase{-7, 0}}) {
        tool.setNumericOption(QStringLiteral("splay"), c.splay);
        EXPECT_EQ(tool.snappedSplay(), c.expected) << c.splay;
    }
    SpeakerProfile plain = cabinet();
    plain.splayAngles.clear();
    tool.setProfile(plain);
    tool.setNumericOption(QStringLiteral("splay"), 2.7);
    EXPECT_EQ(tool.arrayRequest().splayAngles, QList<double>({2.7, 2.7, 2.7}));
    tool.setNumericOption(QStringLiteral("topAngle"), 5);
    EXPECT_NEAR(tool.arrayRequest().topAngle, 5 * M_PI / 180.0, 1e-15);

    SpeakerProfile sub;
    sub.cabinetKind = SpeakerCabinetKind::Subwoofer;
    EXPECT_TRUE(tool.acceptsProfile(sub));
    sub.flyable = false;
    EXPECT_FALSE(tool.acceptsProfile(sub));
    EXPECT_TRUE(SpeakerTool().acceptsProfile(sub));
    SpeakerProfile other;
    other.cabinetKind = SpeakerCabinetKind::PointSource;
    EXPECT_FALSE(tool.acceptsProfile(other));
    other.cabinetKind = SpeakerCabinetKind::Flybar;
    EXPECT_FALSE(tool.acceptsProfile(other));
    EXPECT_TRUE(tool.acceptsProfile(cabinet()));

    // A flybar widens the preview to include it, and goes into the array.
    SpeakerProfile flybar;
    flybar.cabinetKind = SpeakerCabinetKind::Flybar;
    flybar.name = QStringLiteral("LA Bumper");
    flybar.family = QStringLiteral("LA");
    flybar.depth = 3000;
    flybar.height = 1000;
    drive.move({0, 0});
    const QRectF without = tool.previewPath().boundingRect();
    tool.setFlybarProfile(flybar);
    EXPECT_NE(tool.previewPath().boundingRect(), without);
    tool.setNumericOption(QStringLiteral("trim"), 90000);
    drive.click({5000, 5000});
    ASSERT_EQ(all<SpeakerArrayObject>().size(), 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Place Speaker Array"));
    SpeakerArrayObject *array = all<SpeakerArrayObject>().first();
    EXPECT_EQ(array->locationAttribute().get(), glm::dvec3(5000, 5000, 90000));
    const SpeakerArraySpec spec = speakerArrayLayout(array->equipment());
    EXPECT_EQ(spec.cabinetCount, 4);
    EXPECT_TRUE(spec.hasFlybar);
    EXPECT_NEAR(spec.topAngle, 5 * M_PI / 180.0, 1e-12);
}

} // namespace
} // namespace Vorn::Testing
