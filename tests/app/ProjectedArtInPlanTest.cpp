// A 3D box in a group with a placed item, seen in plan on the real canvas, in
// the Light and the Dark theme: while the item has no visible stroke or fill
// of its own, the box's top outline is drawn in the theme's text colour and
// its top face in the theme's alternate surface colour at 85 % over the paper,
// without the diagonal that splits the face into triangles; the item's own
// stroke colour then takes over the lines.

#include "MainWindowDriver.h"

#include "scene/data/AssetInstance.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "ui/kit/ThemeManager.h"

#include <algorithm>

namespace {

// The mean colour of the 5 x 5 pixels around a point.
QColor projectedArtInPlanMean(const QImage &shot, const QPoint &at)
{
    int red = 0, green = 0, blue = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QColor c = shot.pixelColor(at + QPoint(dx, dy));
            red += c.red();
            green += c.green();
            blue += c.blue();
        }
    }
    return QColor(red / 25, green / 25, blue / 25);
}

// The pixel nearest in colour to `ink` on a short scan across a horizontal
// line at `at` (lines are thin and antialiased).
QColor projectedArtInPlanInkAcross(const QImage &shot, const QPoint &at, const QColor &ink)
{
    QColor best = shot.pixelColor(at);
    int bestDistance = 1 << 30;
    for (int dy = -3; dy <= 3; ++dy) {
        const QColor c = shot.pixelColor(at + QPoint(0, dy));
        const int distance =
            std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue());
        if (distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

QColor projectedArtInPlanBlend(const QColor &over, const QColor &under, double alpha)
{
    const auto mix = [alpha](int a, int b) { return int(std::lround(a * alpha + b * (1.0 - alpha))); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

// Two triangles a face, wound so that the outside is in front.
std::vector<glm::dvec3> projectedArtInPlanBox(double side, double height)
{
    const double h = side / 2.0;
    const glm::dvec3 p[8] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0},
                             {-h, -h, height}, {h, -h, height}, {h, h, height}, {-h, h, height}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<glm::dvec3> triangles;
    for (const auto &f : faces) {
        triangles.insert(triangles.end(), {p[f[0]], p[f[1]], p[f[2]], p[f[0]], p[f[2]], p[f[3]]});
    }
    return triangles;
}

class ProjectedArtInPlan : public ::testing::TestWithParam<const char *>
{
};

INSTANTIATE_TEST_SUITE_P(Themes, ProjectedArtInPlan, ::testing::Values("Light", "Dark"));

} // namespace

TEST_P(ProjectedArtInPlan, ModelPartsTakeTheThemeColoursUntilTheItemHasItsOwn)
{
    AppTest::MainWindowDriver driver;
    driver.themeName = GetParam();
    ASSERT_TRUE(driver.startWithNewDocument());
    const QColor text = Vorn::ThemeManager::instance()->palette.textPrimary;
    const QColor surface = Vorn::ThemeManager::instance()->palette.surfaceBackground;

    // A box about 240 pixels wide in the middle of the canvas.
    const QPoint middle(driver.view()->width() / 2, driver.view()->height() / 2);
    const QPointF centre = driver.world(middle);
    const double side = std::abs(driver.world(middle + QPoint(240, 0)).x() - centre.x());
    Vorn::Document *document = driver.document();
    Vorn::AssetInstance *item = nullptr;
    document->openTransaction(QStringLiteral("Add Box"));
    auto *group = document->createObject<Vorn::SceneGroup>();
    item = document->createObject<Vorn::AssetInstance>();
    item->strokeFill().strokeColor.set(0);
    item->strokeFill().fillColor.set(0);
    auto *box = document->createObject<Vorn::SceneObject3D>();
    box->setMesh(projectedArtInPlanBox(side, side / 2.0), {});
    group->appendChild(item);
    group->appendChild(box);
    group->locationAttribute().set(centre.x(), centre.y(), 0.0);
    document->commitTransaction();
    driver.settle();

    const QPointF half(side / 2.0, side / 2.0);
    const QPoint topEdge = driver.pixel(QPointF(centre.x() - side / 4.0, centre.y() - side / 2.0));
    const QPoint bottomEdge = driver.pixel(QPointF(centre.x() + side / 4.0, centre.y() + side / 2.0));
    const QPoint onDiagonal = driver.pixel(centre + QPointF(side / 8.0, side / 8.0));
    const QPoint onDiagonalOther = driver.pixel(centre + QPointF(side / 8.0, -side / 8.0));
    const QPoint inFace = driver.pixel(centre + QPointF(side / 4.0, -side / 4.0) * 1.2);
    const QPoint inFaceOther = driver.pixel(centre + QPointF(-side / 4.0, side / 4.0) * 1.2);
    const QPoint paperAt = driver.pixel(centre + half * 1.6);

    QImage shot = driver.grabCanvas();
    const QColor paper = projectedArtInPlanMean(shot, paperAt);
    for (const QPoint &edge : {topEdge, bottomEdge}) {
        const QColor ink = projectedArtInPlanInkAcross(shot, edge, text);
        EXPECT_TRUE(AppTest::near(ink, text, 40)) << ink.name().toStdString() << " for " << text.name().toStdString();
    }
    // The face: the theme's surface colour at 85 % over the paper, the same on
    // both sides of where the triangles meet and on the diagonal itself.
    const QColor fill = projectedArtInPlanBlend(surface, paper, 0.85);
    for (const QPoint &at : {inFace, inFaceOther, onDiagonal, onDiagonalOther}) {
        const QColor shown = shot.pixelColor(at);
        EXPECT_TRUE(AppTest::near(shown, fill, 6))
            << shown.name().toStdString() << " for " << fill.name().toStdString() << " at " << at.x() << ","
            << at.y();
    }

    // The item's own stroke colour takes over the lines.
    document->openTransaction(QStringLiteral("Colour"));
    item->strokeFill().strokeColor.set(qint32(0xffd02020u));
    document->commitTransaction();
    driver.settle();
    shot = driver.grabCanvas();
    const QColor red(0xd0, 0x20, 0x20);
    const QColor ink = projectedArtInPlanInkAcross(shot, topEdge, red);
    EXPECT_TRUE(AppTest::near(ink, red, 40)) << ink.name().toStdString();
}
