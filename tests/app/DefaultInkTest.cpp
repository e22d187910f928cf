// What a new user draws shows: on a new profile (untouched tool defaults), in
// the Light theme a profile starts in and in the Dark one, a line, a
// rectangle, a circle, a text and a lighting pipe made with their tools on the
// real canvas, and a truss piece inserted as the truss tool inserts it, leave
// ink along their outlines once deselected, and again after the drawing is
// saved, closed and opened.

#include "MainWindowDriver.h"

#include "ops/RigHanging.h"
#include "ops/TrussInsertion.h"
#include "scene/data/TrussProfile.h"

#include "scene/data/CircleObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/TextObject.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

namespace {

// What was drawn, in world coordinates, read from the document.
struct DefaultInkDrawing
{
    QLineF line;
    QRectF rectangle;
    QPointF circleCentre;
    double circleRadius = 0.0;
    QRectF text;
    QLineF pipe;
    QLineF trussChord; // one chord of the truss, along its length
};

DefaultInkDrawing defaultInkRead(Vorn::Document *doc)
{
    DefaultInkDrawing d;
    if (auto lines = AppTest::objectsOf<Vorn::LineObject>(doc); lines.size() == 1) {
        const glm::dvec3 at = lines.first()->locationAttribute().get();
        const glm::dvec3 a = at + lines.first()->startPointAttribute().get();
        const glm::dvec3 b = at + lines.first()->endPointAttribute().get();
        d.line = QLineF(a.x, a.y, b.x, b.y);
    }
    if (auto rectangles = AppTest::objectsOf<Vorn::RectangleObject>(doc); rectangles.size() == 1) {
        const glm::dvec3 c = rectangles.first()->locationAttribute().get();
        const glm::dvec3 h = rectangles.first()->corner2Attribute().get();
        d.rectangle = QRectF(QPointF(c.x - h.x, c.y - h.y), QPointF(c.x + h.x, c.y + h.y)).normalized();
    }
    if (auto circles = AppTest::objectsOf<Vorn::CircleObject>(doc); circles.size() == 1) {
        const glm::dvec3 c = circles.first()->locationAttribute().get();
        d.circleCentre = QPointF(c.x, c.y);
        d.circleRadius = circles.first()->radiusAttribute().get();
    }
    if (auto texts = AppTest::objectsOf<Vorn::TextObject>(doc); texts.size() == 1) {
        const glm::dvec3 at = texts.first()->locationAttribute().get();
        d.text = QRectF(at.x, at.y, texts.first()->widthAttribute().get(), texts.first()->heightAttribute().get());
    }
    for (Vorn::RigMemberObject *member : AppTest::objectsOf<Vorn::RigMemberObject>(doc)) {
        const std::vector<glm::dvec3> axis = member->centreLine();
        if (axis.size() < 2)
            continue;
        const QLineF line(axis.front().x, axis.front().y, axis.back().x, axis.back().y);
        if (member->memberKind() == Vorn::RigMemberKind::Pipe)
            d.pipe = line;
        else {
            // Seen from above a top chord shows its outline: the tube's outer edge.
            const std::vector<Vorn::ChordTube> chords = member->chordTubes(1);
            if (chords.empty())
                continue;
            const Vorn::ChordTube &chord = chords.front();
            const QLineF axis(chord.start.x, chord.start.y, chord.end.x, chord.end.y);
            QPointF outward = QPointF(-axis.dy(), axis.dx()) / axis.length();
            if (QPointF::dotProduct(outward, axis.center() - line.center()) < 0.0)
                outward = -outward;
            d.trussChord = axis.translated(outward * chord.radius);
        }
    }
    return d;
}

void defaultInkExpectShown(AppTest::MainWindowDriver &driver, const DefaultInkDrawing &d, const QPoint &emptyPaper,
                           const char *when)
{
    SCOPED_TRACE(when);
    ASSERT_TRUE(driver.view()->selectedObjects().isEmpty());
    const QImage shot = driver.grabCanvas();
    const QColor paper = shot.pixelColor(emptyPaper);
    EXPECT_TRUE(driver.inkAlong(shot, driver.pixel(d.line.p1()), driver.pixel(d.line.p2()), paper)) << "line";
    const QPoint corners[] = {driver.pixel(d.rectangle.topLeft()), driver.pixel(d.rectangle.topRight()),
                              driver.pixel(d.rectangle.bottomRight()), driver.pixel(d.rectangle.bottomLeft())};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(driver.inkAlong(shot, corners[i], corners[(i + 1) % 4], paper)) << "rectangle edge " << i;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4.0;
        const QPointF rim = d.circleCentre + d.circleRadius * QPointF(std::cos(a), std::sin(a));
        EXPECT_TRUE(driver.drawnNear(shot, driver.pixel(rim), paper)) << "circle at " << i * 45 << " degrees";
    }
    int textInk = 0;
    const QRect textBox = QRect(driver.pixel(d.text.topLeft()), driver.pixel(d.text.bottomRight())).normalized();
    for (int y = textBox.top(); y <= textBox.bottom(); ++y) {
        for (int x = textBox.left(); x <= textBox.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.lightness() - paper.lightness()) > 60)
                ++textInk;
        }
    }
    // At a new drawing's zoom in one of two side-by-side frames the word is
    // about six pixels tall; its four letters still leave a dozen or more
    // pixels of full-contrast ink, and a missing or washed-out text none.
    EXPECT_GE(textInk, 12) << "text";
    EXPECT_TRUE(driver.inkAlong(shot, driver.pixel(d.pipe.p1()), driver.pixel(d.pipe.p2()), paper)) << "pipe";
    EXPECT_TRUE(driver.inkAlong(shot, driver.pixel(d.trussChord.p1()), driver.pixel(d.trussChord.p2()), paper))
        << "truss chord";
    EXPECT_FALSE(driver.drawnNear(shot, emptyPaper + QPoint(10, -10), paper)) << "empty paper";
}

class DefaultInk : public ::testing::TestWithParam<const char *>
{
};

INSTANTIATE_TEST_SUITE_P(Themes, DefaultInk, ::testing::Values("Light", "Dark"));

} // namespace

TEST_P(DefaultInk, DrawnObjectsShowDeselectedSavedAndReopened)
{
    AppTest::MainWindowDriver driver;
    driver.themeName = GetParam();
    ASSERT_TRUE(driver.startWithNewDocument());
    const int w = driver.view()->width();
    const int h = driver.view()->height();
    const auto at = [w, h](int x, int y) { return QPoint(w * x / 100, h * y / 100); };

    ASSERT_TRUE(driver.clickTool(QStringLiteral("Line")));
    driver.click(at(10, 15));
    driver.click(at(30, 40));
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Rectangle")));
    driver.slowDrag(at(40, 15), at(55, 40));
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Circle")));
    driver.click(at(75, 28));
    driver.click(at(85, 28));
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Text")));
    driver.slowDrag(at(10, 55), at(30, 70));
    ASSERT_TRUE(driver.chooseToolBySearch(QStringLiteral("Lighting Pipe")));
    driver.click(at(40, 85));
    driver.click(at(85, 85));
    // A truss piece as the truss tool inserts one: across the view's middle.
    const QPointF trussCentre = driver.world(at(40, 48));
    const double trussLength = driver.world(at(60, 48)).x() - driver.world(at(20, 48)).x();
    ASSERT_NE(Vorn::Ops::insertTruss(driver.document(), Vorn::TrussProfile(), trussLength, Vorn::Ops::TrussEndHit(),
                                     trussCentre, 0.0, false, 0.0),
              nullptr);
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    const QPoint emptyPaper = at(60, 60);
    driver.click(emptyPaper);

    Vorn::Document *doc = driver.document();
    const DefaultInkDrawing drawn = defaultInkRead(doc);
    ASSERT_FALSE(drawn.line.isNull());
    ASSERT_FALSE(drawn.rectangle.isEmpty());
    ASSERT_GT(drawn.circleRadius, 0.0);
    ASSERT_FALSE(drawn.text.isEmpty());
    ASSERT_FALSE(drawn.pipe.isNull());
    ASSERT_FALSE(drawn.trussChord.isNull());
    defaultInkExpectShown(driver, drawn, emptyPaper, "drawn");

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Ink.VORN"));
    bool seen = false;
    AppTest::answerFileDialog(path, &seen);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Save As")}));
    VORN_ASSERT_SOON(seen);
    ASSERT_TRUE(QFileInfo::exists(path));
    defaultInkExpectShown(driver, drawn, emptyPaper, "saved");

    driver.clickTabClose(driver.window->activeSession());
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Open Recent"), QStringLiteral("Ink.VORN")}));
    ASSERT_EQ(driver.window->activeSessionFilePath(), path);
    defaultInkExpectShown(driver, defaultInkRead(driver.document()), emptyPaper, "reopened");
}
