// Projected line art of tilted 2D objects: no art for a turn about z; a tilt
// about x shows the outline's corners exactly where the analytic rotation puts
// them, in addition to the object's own path; the 2D half of a computed
// geometry object with a meshed 3D half shows only the mesh's art; texts keep
// their own drawing; untilting takes the art away. The plan geometry's
// hidden-line pass keeps only the uncovered parts of lines; the search for
// the 2D object of a group stops 16 levels down; pipes get their ticks.

#include "ProviderTestSupport.h"

#include "render2d/ProjectedArt.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneObject3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using ProviderTest::Scene;

TEST(ProjectedArtTest, TiltedOutlineMatchesTheAnalyticProjection)
{
    Scene scene;
    const double tilt = std::numbers::pi / 3;
    auto *rect = scene.make<Vorn::RectangleObject>([&](Vorn::RectangleObject &r) {
        r.corner1Attribute().set(0, 0, 0);
        r.corner2Attribute().set(100, 50, 0);
        r.locationAttribute().set(1000, 2000, 0);
        r.rotationAttribute().set(0, 0, 0.3); // a turn about z alone: no art
        r.strokeFill().strokeWidth.set(5);
    });
    Vorn::Renderable2D *r = scene.primary(rect);
    EXPECT_FALSE(r->projected);

    scene.edit([&] { rect->rotationAttribute().set(tilt, 0, 0); });
    ASSERT_TRUE(r->projected);
    ASSERT_EQ(r->projected->lines.size(), 4);
    // Corner (x, y, 0) turned about x lands at (1000 + x, 2000 + y cos t) in plan.
    QList<QPointF> expected;
    for (const QPointF corner : {QPointF(0, 0), QPointF(100, 0), QPointF(100, 50), QPointF(0, 50)})
        expected.append(QPointF(1000 + corner.x(), 2000 + corner.y() * std::cos(tilt)));
    for (const Vorn::ProjectedGeometry::Line &s : r->projected->lines) {
        bool found = false;
        for (const QPointF &e : expected)
            found = found || (std::abs(s.start.x - e.x()) < 1e-3 && std::abs(s.start.y - e.y()) < 1e-3);
        EXPECT_TRUE(found) << s.start.x << "," << s.start.y;
    }
    EXPECT_GT(r->projected->indices.size(), 0); // a closed outline gets its face ring
    EXPECT_TRUE(r->strokeEnabled);              // outline art comes in addition
    EXPECT_EQ(r->fillMode, 1);

    scene.edit([&] { rect->rotationAttribute().set(0, 0, 0); });
    EXPECT_FALSE(r->projected);
}

TEST(ProjectedArtTest, MeshSourceReplacesTheOwnDrawing)
{
    Scene scene;
    Vorn::RectangleObject *plan = nullptr;
    scene.edit([&] {
        auto *computed = scene.document.createObject<Vorn::ComputedGeometryObject>();
        plan = scene.document.createObject<Vorn::RectangleObject>();
        plan->corner2Attribute().set(100, 100, 0);
        plan->rotationAttribute().set(0, std::numbers::pi / 2, 0);
        auto *solid = scene.document.createObject<Vorn::SceneObject3D>();
        solid->setMesh({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, {});
        computed->setGeometryChildren(plan, solid);
    });
    Vorn::Renderable2D *r = scene.primary(plan);
    ASSERT_TRUE(r->projected);
    EXPECT_EQ(r->projected->lines.size(), 3);
    EXPECT_EQ(r->fillMode, 0);
    EXPECT_FALSE(r->strokeEnabled);
    EXPECT_TRUE(r->noSnap);
}

} // namespace

namespace {

// A closed outline tilted about x: its fill keeps the heights of the tilted
// plane (the far edge higher), and a polyline whose last point repeats its
// first gets no extra closing line.
TEST(ProjectedArtTest, TiltedFillKeepsItsHeightsAndNoLineIsDoubled)
{
    const double tilt = std::numbers::pi / 6;
    const Vorn::PlacedArt art = [&] {
        Scene scene;
        auto *rect = scene.make<Vorn::RectangleObject>([&](Vorn::RectangleObject &r) {
            r.corner1Attribute().set(0, 0, 0);
            r.corner2Attribute().set(100, 50, 0);
            r.rotationAttribute().set(tilt, 0, 0);
        });
        return Vorn::tiltedOutlineArt(rect);
    }();
    ASSERT_TRUE(art.art);
    ASSERT_EQ(art.art->fill.size(), size_t(6));
    double highest = 0.0;
    for (const glm::dvec3 &p : art.art->fill)
        highest = std::max(highest, p.z);
    EXPECT_NEAR(highest, 50.0 * std::sin(tilt), 1e-3);

    Scene scene;
    auto *closedLine = scene.make<Vorn::PolylineObject>([&](Vorn::PolylineObject &p) {
        p.pointsAttribute().set({{0, 0, 0}, {100, 0, 0}, {100, 80, 0}, {0, 0, 0}});
        p.bulgesAttribute().set({0.0, 0.0, 0.0, 0.0});
        p.strokeFill().isClosed.set(true);
        p.rotationAttribute().set(tilt, 0, 0);
    });
    const Vorn::PlacedArt lines = Vorn::tiltedOutlineArt(closedLine);
    ASSERT_TRUE(lines.art);
    EXPECT_EQ(lines.art->segments.size(), 3);
}

// A box from stored vertices, seen from above and painted: its top outline
// in the style's line colour, its top face in the fill colour at the fill
// opacity, and no line where the face's two triangles meet; the style falls
// back to the theme's text and surface colours while the stand-in object's
// own are invisible, and takes its solid fill, opacity and stroke width.
TEST(ProjectedArtTest, ABoxInPlanShowsItsOutlineAndFaceInTheStyle)
{
    Scene scene;
    Vorn::SceneObject3D *box = nullptr;
    Vorn::RectangleObject *standIn = nullptr;
    scene.edit([&] {
        box = scene.document.createObject<Vorn::SceneObject3D>();
        const glm::dvec3 p[8] = {{0, 0, 0},    {1000, 0, 0},    {1000, 1000, 0},    {0, 1000, 0},
                                 {0, 0, 500}, {1000, 0, 500}, {1000, 1000, 500}, {0, 1000, 500}};
        const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        std::vector<glm::dvec3> triangles;
        for (const auto &f : faces)
            triangles.insert(triangles.end(), {p[f[0]], p[f[1]], p[f[2]], p[f[0]], p[f[2]], p[f[3]]});
        box->setMesh(triangles, {});
        standIn = scene.document.createObject<Vorn::RectangleObject>();
        standIn->strokeFill().strokeColor.set(0);
        standIn->strokeFill().fillColor.set(0);
    });
    const auto paint = [&](const Vorn::ProjectedArtStyle &style) {
        Vorn::Renderable2D *r = scene.renderer.getRenderable(Vorn::UniqueId::create(), true);
        auto geometry = std::make_shared<Vorn::ProjectedGeometry>();
        QPainterPath outline;
        Vorn::buildProjectedArtGeometry(*geometry, outline, Vorn::classifyMeshPart(box, nullptr, false), style);
        r->projected = geometry;
        r->setPath(outline);
        scene.renderer.renderableChanged(r->id);
        const QImage image = scene.picture(QRectF(-195, -195, 1400, 1400), 10.0);
        scene.renderer.removeRenderable(r->id);
        return image;
    };
    // One pixel is 10 units; world (x, y) lies in pixel ((x + 195) / 10, (y + 195) / 10),
    // the box's edges through the middles of pixels.
    const auto at = [](double x, double y) { return QPoint(int((x + 195) / 10), int((y + 195) / 10)); };
    const auto inkAcross = [&](const QImage &image, double x, double y, const QColor &ink) {
        for (int d = -1; d <= 1; ++d)
            if (ProviderTest::near(image.pixelColor(at(x, y) + QPoint(0, d)), ink, 40))
                return true;
        return false;
    };

    Vorn::ProjectedArtStyle style = Vorn::projectedArtStyle(standIn);
    EXPECT_EQ(style.edgeColour, QColor(27, 29, 31)); // the Light palette's, without a widget application
    EXPECT_EQ(style.fillColour, QColor(241, 243, 245));
    style.edgeColour = QColor(200, 0, 0);
    style.fillColour = QColor(0, 0, 200);
    QImage image = paint(style);
    EXPECT_TRUE(inkAcross(image, 500, 0, style.edgeColour));
    EXPECT_TRUE(inkAcross(image, 500, 1000, style.edgeColour));
    const QColor face(38, 38, 208); // 85 % blue over white
    for (const QPointF p : {QPointF(500, 500), QPointF(250, 250), QPointF(750, 250), QPointF(250, 750)})
        EXPECT_TRUE(ProviderTest::near(image.pixelColor(at(p.x(), p.y())), face, 4)) << p.x() << "," << p.y();
    EXPECT_TRUE(ProviderTest::near(image.pixelColor(at(1100, 500)), Qt::white, 2));

    // The stand-in's own solid fill at its own opacity; its stroke width in pixels.
    scene.edit([&] {
        standIn->strokeFill().fillColor.set(qint32(0xff00c000u));
        standIn->strokeFill().fillOpacity.set(0.5);
        standIn->strokeFill().strokeColor.set(qint32(0xff000000u));
        standIn->strokeFill().strokeWidth.set(35);
    });
    style = Vorn::projectedArtStyle(standIn);
    EXPECT_NEAR(style.edgeWidth, 35 * 96 / 25.4 / 10, 1e-9);
    image = paint(style);
    EXPECT_TRUE(ProviderTest::near(image.pixelColor(at(300, 600)), QColor(128, 224, 128), 4));
    EXPECT_TRUE(inkAcross(image, 500, 0, Qt::black));
    // A fill that is not a solid colour leaves the face in the theme's colour.
    scene.edit([&] { standIn->strokeFill().fillType.set(2); });
    EXPECT_EQ(Vorn::projectedArtStyle(standIn).fillColour, QColor(241, 243, 245));
    EXPECT_EQ(Vorn::projectedArtStyle(standIn).fillOpacity, 0.85);
}

Vorn::ProjectedGeometry::Line projectedArtTestLine(float x0, float y0, float x1, float y1, float z)
{
    Vorn::ProjectedGeometry::Line line;
    line.start = {x0, y0, z};
    line.end = {x1, y1, z};
    line.width = 1.1f;
    line.colour = Qt::red;
    return line;
}

// A square plate at height 100 over x and y in 0..1000 hides what lies below
// it: a line fully below disappears, one above stays whole, one crossing
// under it comes back as the two pieces outside it (split at sample borders),
// a short one outside stays whole; the plate itself is not changed.
TEST(ProjectedArtTest, OccludedLinesAreRemoved)
{
    Vorn::ProjectedGeometry geometry;
    geometry.vertices = {{0, 0, 100}, {1000, 0, 100}, {1000, 1000, 100}, {0, 1000, 100}};
    geometry.indices = {0, 1, 2, 0, 2, 3};
    geometry.lines = {projectedArtTestLine(100, 500, 900, 500, 0), projectedArtTestLine(100, 500, 900, 500, 200),
                         projectedArtTestLine(-1000, 500, 2000, 500, 0), projectedArtTestLine(-60, -60, -10, -10, 0)};
    Vorn::removeOccludedLines(geometry);
    ASSERT_EQ(geometry.lines.size(), 4);
    EXPECT_FLOAT_EQ(geometry.lines[0].start.x, 100.0f); // the one above, whole
    EXPECT_FLOAT_EQ(geometry.lines[0].end.x, 900.0f);
    EXPECT_FLOAT_EQ(geometry.lines[0].width, 1.1f);
    EXPECT_FLOAT_EQ(geometry.lines[1].start.x, -1000.0f); // the crossing one, before the plate
    EXPECT_NEAR(geometry.lines[1].end.x, 0.0f, 3000.0f / 30.0f);
    EXPECT_NEAR(geometry.lines[2].start.x, 1000.0f, 3000.0f / 30.0f); // and after it
    EXPECT_FLOAT_EQ(geometry.lines[2].end.x, 2000.0f);
    EXPECT_FLOAT_EQ(geometry.lines[3].start.x, -60.0f); // short, outside: 12 samples, all visible
    EXPECT_EQ(geometry.indices.size(), 6);
}

TEST(ProjectedArtTest, FirstTwoDimensionalObjectOfAGroup)
{
    Scene scene;
    Vorn::RectangleObject *shape = nullptr;
    QList<Vorn::SceneGroup *> chain;
    scene.edit([&] {
        shape = scene.document.createObject<Vorn::RectangleObject>();
        for (int i = 0; i < 17; ++i) {
            chain.append(scene.document.createObject<Vorn::SceneGroup>());
            if (i > 0)
                chain[i - 1]->appendChild(chain[i]);
        }
        chain.last()->appendChild(shape);
    });
    EXPECT_EQ(Vorn::findSceneObject2D(shape, 0), shape);
    EXPECT_EQ(Vorn::findSceneObject2D(chain[1], 0), shape);  // 16 levels below
    EXPECT_EQ(Vorn::findSceneObject2D(chain[0], 0), nullptr); // 17 levels below
    EXPECT_EQ(Vorn::findSceneObject2D(nullptr, 0), nullptr);
}

// Pipes get thin cross ticks every 500 mm from their middle, at the height of
// the pipe's top; trusses get none.
TEST(ProjectedArtTest, PipeTicks)
{
    struct Case
    {
        const char *type;
        double length;
        int ticks;
    };
    for (const Case &c : {Case{"Lighting Position (Pipe)", 8000.0, 1}, Case{"Lighting Position (Pipe)", 10000.0, 3},
                          Case{"Lighting Position (Pipe)", 5000.0, 0}, Case{"Straight Truss", 10000.0, 0}}) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.length));
        Scene scene;
        Vorn::RigMemberObject *member = nullptr;
        scene.edit([&] {
            Vorn::ObjectType *type = Vorn::ensureObjectType(&scene.document, QString::fromLatin1(c.type));
            auto *equipment = scene.document.createObject<Vorn::EquipmentObject>(nullptr, type);
            Vorn::applyTypeSchema(equipment, type);
            equipment->setNumberParameter(QStringLiteral("length"), c.length);
            member = Vorn::RigMemberObject::createStraightTruss(&scene.document, equipment, {0.0, 0.0, 3000.0}, 0.0);
        });
        ASSERT_TRUE(member);
        Vorn::ProjectedGeometry geometry;
        Vorn::ProjectedArtStyle style;
        style.edgeColour = Qt::blue;
        Vorn::appendPipeTicks(geometry, member, style);
        ASSERT_EQ(geometry.lines.size(), c.ticks);
        for (const Vorn::ProjectedGeometry::Line &tick : std::as_const(geometry.lines)) {
            EXPECT_FALSE(tick.strong);
            EXPECT_NEAR(tick.start.z, 3000.0f + 483.0f / 2.0f, 1e-3f);
            EXPECT_NEAR(std::abs(tick.end.y - tick.start.y) + std::abs(tick.end.x - tick.start.x), 483.0f, 1e-3f);
        }
    }
}

} // namespace
