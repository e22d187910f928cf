// Snap engine: each candidate kind found at its exact point, the centres that
// the real view providers of circles, ellipses, points and arcs publish,
// strengths and
// weights deciding between near candidates, explicit snap points replacing
// outline vertices, no self-intersection, inference lines only as a last
// resort, the paper border even with snapping off, and a dense drawing that
// respects the tolerance and stops when its time budget is spent.

#include "render2d/Scene2DRenderer.h"
#include "render2d/ViewProvider.h"
#include "render2d/ViewProviderFactory.h"
#include "render2d/canvas/SnapEngine.h"
#include "scene/data/ArcObject.h"
#include "scene/data/CircleObject.h"
#include "scene/data/Document.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/PointObject.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Vorn::SnapEngine;
using Vorn::SnapKind;
using Vorn::SnapResult;
using Vorn::SnapSettings;
using Vorn::UniqueId;

class SnapEngineTest : public ::testing::Test
{
protected:
    Vorn::Renderable2D *add(const QPainterPath &path, double opacity = 1.0)
    {
        const UniqueId id = UniqueId::create();
        Vorn::Renderable2D *r = renderer.getRenderable(id, true);
        r->setPath(path);
        r->strokeEnabled = true;
        r->opacity = opacity;
        renderer.renderableChanged(id);
        return r;
    }
    Vorn::Renderable2D *line(QPointF a, QPointF b, double opacity = 1.0)
    {
        QPainterPath path(a);
        path.lineTo(b);
        return add(path, opacity);
    }
    SnapResult snapAt(const QPointF &p, const QRectF *paper = nullptr, bool originAxes = false,
                      SnapEngine::SnapStats *stats = nullptr)
    {
        return SnapEngine::snap(settings, &renderer, p, zoom, 12, paper, stats, 6.0, nullptr, originAxes, nullptr);
    }

    Vorn::Scene2DRenderer renderer;
    SnapSettings settings;
    double zoom = 1.0; // 12 px = 12 world units
};

struct SnapCase
{
    const char *name;
    QPointF cursor;
    SnapKind kind;
    QPointF point;
};

TEST_F(SnapEngineTest, EachKindSnapsToItsExactPoint)
{
    settings.enabled = true;
    line(QPointF(0, 0), QPointF(100, 0));
    line(QPointF(50, -50), QPointF(50, 50));
    QPainterPath circle;
    circle.addEllipse(QPointF(300, 0), 40, 40);
    Vorn::Renderable2D *disc = add(circle);
    disc->hasSnapCenter = true;
    disc->snapCenter = QPointF(300, 0);
    renderer.renderableChanged(disc->id);
    line(QPointF(0, 200), QPointF(100, 200));

    const SnapCase cases[] = {
        {"endpoint", QPointF(2, 1), SnapKind::Endpoint, QPointF(0, 0)},
        {"midpoint", QPointF(49.5, 200.4), SnapKind::Midpoint, QPointF(50, 200)},
        {"centre", QPointF(302, 1), SnapKind::Centre, QPointF(300, 0)},
        {"intersection", QPointF(51, 1.5), SnapKind::Intersection, QPointF(50, 0)},
        {"on line", QPointF(80, 200.05), SnapKind::OnLine, QPointF(80, 200)},
        {"curve end", QPointF(340.5, 0.5), SnapKind::Endpoint, QPointF(340, 0)},
        {"nothing", QPointF(500, 500), SnapKind::None, QPointF(0, 0)},
    };
    for (const SnapCase &c : cases) {
        const SnapResult r = snapAt(c.cursor);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_NEAR(r.point.x(), c.point.x(), 1e-9) << c.name;
        EXPECT_NEAR(r.point.y(), c.point.y(), 1e-9) << c.name;
    }
    const SnapResult crossing = snapAt(QPointF(51, 1.5));
    EXPECT_FALSE(crossing.firstObjectId.isNull());
    EXPECT_FALSE(crossing.secondObjectId.isNull());
    EXPECT_NE(crossing.firstObjectId, crossing.secondObjectId);
}

// The centre a provider publishes for a real object is what the engine finds
// a few pixels from it, for each kind of object that has one.
TEST_F(SnapEngineTest, CentresOfDrawnObjectsSnap)
{
    settings.enabled = true;
    zoom = 0.5; // 12 px = 24 world units
    Vorn::Document doc;
    auto *circle = doc.createObject<Vorn::CircleObject>();
    circle->radiusAttribute().set(400.0);
    circle->locationAttribute().set(1000.0, 1000.0, 0.0);
    auto *ellipse = doc.createObject<Vorn::EllipseObject>();
    ellipse->semiMajorAttribute().set(600.0);
    ellipse->semiMinorAttribute().set(300.0);
    ellipse->locationAttribute().set(3000.0, 1000.0, 0.0);
    auto *point = doc.createObject<Vorn::PointObject>();
    point->locationAttribute().set(5000.0, 1000.0, 0.0);
    auto *arc = doc.createObject<Vorn::ArcObject>();
    arc->radiusAttribute().set(500.0);
    arc->startAngleAttribute().set(0.0);
    arc->endAngleAttribute().set(2.0);
    arc->locationAttribute().set(7000.0, 1000.0, 0.0);
    std::vector<std::unique_ptr<Vorn::ViewProvider>> providers;
    for (Vorn::DocumentObject *object : {static_cast<Vorn::DocumentObject *>(circle), static_cast<Vorn::DocumentObject *>(ellipse),
                                         static_cast<Vorn::DocumentObject *>(point), static_cast<Vorn::DocumentObject *>(arc)})
        providers.emplace_back(Vorn::createViewProvider(object, &renderer, nullptr));

    const struct
    {
        const char *name;
        QPointF centre;
    } cases[] = {{"circle", {1000, 1000}}, {"ellipse", {3000, 1000}}, {"point", {5000, 1000}}, {"arc", {7000, 1000}}};
    for (const auto &c : cases) {
        const SnapResult r = snapAt(c.centre + QPointF(6, -4)); // 3 px right, 2 px up
        EXPECT_EQ(r.kind, SnapKind::Centre) << c.name;
        EXPECT_NEAR(r.point.x(), c.centre.x(), 1e-6) << c.name;
        EXPECT_NEAR(r.point.y(), c.centre.y(), 1e-6) << c.name;
    }
}

TEST_F(SnapEngineTest, StrengthsAndWeightsRankCandidates)
{
    settings.enabled = true;
    line(QPointF(0, 0), QPointF(100, 0));
    // An endpoint about 2.2 px away (44.7) loses to the midpoint 1 px away (50).
    line(QPointF(0, 50), QPointF(4, 50));
    const SnapResult near = snapAt(QPointF(2, 51));
    EXPECT_EQ(near.kind, SnapKind::Midpoint);
    // An endpoint 10 px away (10) loses to an on-line point 0.1 px away (20).
    const SnapResult onLine = snapAt(QPointF(10, 0.1));
    EXPECT_EQ(onLine.kind, SnapKind::OnLine);
    EXPECT_NEAR(onLine.point.x(), 10.0, 1e-9);

    // A faded renderable pulls less than a full one at the same distance.
    Vorn::Renderable2D *faded = line(QPointF(1000, 0), QPointF(1100, 0), 0.3);
    line(QPointF(1000, 6), QPointF(1100, 6));
    const SnapResult preferFull = snapAt(QPointF(1000, 3));
    EXPECT_EQ(preferFull.point, QPointF(1000, 6));
    // Hidden renderables offer nothing.
    faded->visible = false;
    EXPECT_EQ(snapAt(QPointF(1000, 1)).point, QPointF(1000, 6));
}

TEST_F(SnapEngineTest, ExplicitSnapPointsReplaceOutlineVertices)
{
    settings.enabled = true;
    QPainterPath poly(QPointF(0, 0));
    poly.lineTo(100, 0);
    poly.lineTo(100, 100);
    Vorn::Renderable2D *r = add(poly);
    r->hasSnapPoints = true;
    r->snapPoints = {QPointF(30, 0)};
    const SnapResult vertex = snapAt(QPointF(99, 1));
    EXPECT_NE(vertex.kind, SnapKind::Endpoint); // the corner is no candidate now
    EXPECT_EQ(snapAt(QPointF(31, 1)).kind, SnapKind::Endpoint);
    EXPECT_EQ(snapAt(QPointF(31, 1)).point, QPointF(30, 0));
    EXPECT_EQ(snapAt(QPointF(99, 50)).kind, SnapKind::OnLine);
}

TEST_F(SnapEngineTest, OneOutlineNeverIntersectsItself)
{
    settings.enabled = true;
    settings.endpoints = false;
    settings.midpoints = false;
    settings.onLine = false;
    QPainterPath bow(QPointF(0, 0));
    bow.lineTo(100, 100);
    bow.lineTo(100, 0);
    bow.lineTo(0, 100);
    add(bow);
    EXPECT_EQ(snapAt(QPointF(50, 51)).kind, SnapKind::None);
}

TEST_F(SnapEngineTest, InferenceLinesOnlyWhenNothingElseIsNear)
{
    settings.enabled = true;
    settings.acquired.acquire({QPointF(0, 0), 100.0, {}, {}});
    settings.hasReference = true;
    settings.reference = QPointF(200, 100);
    settings.referenceStrength = 100.0;

    const SnapResult extension = snapAt(QPointF(80, 3));
    EXPECT_EQ(extension.kind, SnapKind::AxisExtension);
    EXPECT_EQ(extension.point, QPointF(80, 0));
    EXPECT_EQ(extension.firstLine, std::make_pair(0, 0));

    const SnapResult crossing = snapAt(QPointF(198, 2));
    EXPECT_EQ(crossing.kind, SnapKind::AxisCrossing);
    EXPECT_EQ(crossing.point, QPointF(200, 0));
    EXPECT_EQ(crossing.secondOrigin, QPointF(200, 100));

    // A drawn segment near the cursor wins over the lines, and the line meets it.
    line(QPointF(150, -40), QPointF(150, 40));
    const SnapResult meets = snapAt(QPointF(151, 1));
    EXPECT_EQ(meets.kind, SnapKind::AxisIntersection);
    EXPECT_EQ(meets.point, QPointF(150, 0));

    // The axis-extension stage alone.
    EXPECT_EQ(SnapEngine::snapToAxisExtensions(settings, QPointF(80, 3), zoom, 12).kind, SnapKind::AxisExtension);
    settings.enabled = false;
    EXPECT_EQ(SnapEngine::snapToAxisExtensions(settings, QPointF(80, 3), zoom, 12).kind, SnapKind::None);
}

TEST_F(SnapEngineTest, PaperBorderSnapsEvenWithSnappingOff)
{
    settings.enabled = false;
    line(QPointF(0, 0), QPointF(100, 0));
    const QRectF paper(0, 0, 2970, 2100);
    EXPECT_EQ(snapAt(QPointF(2968, 2), &paper).point, QPointF(2970, 0));
    EXPECT_EQ(snapAt(QPointF(1485, 2099), &paper).kind, SnapKind::Midpoint);
    EXPECT_EQ(snapAt(QPointF(50, 1)).kind, SnapKind::None);
    const QRectF empty(0, 0, 0, 100);
    EXPECT_EQ(snapAt(QPointF(1, 1), &empty).kind, SnapKind::None);

    settings.enabled = true;
    EXPECT_EQ(snapAt(QPointF(-3, 500), nullptr, true).kind, SnapKind::OnLine);
    EXPECT_EQ(snapAt(QPointF(-3, 500), nullptr, true).point, QPointF(0, 500));
}

TEST_F(SnapEngineTest, AcquiredPointsStayTwoAndDropWithTheirObject)
{
    Vorn::AcquiredPointList list;
    const UniqueId a = UniqueId::create();
    list.acquire({QPointF(0, 0), 1, a, {}});
    list.acquire({QPointF(0, 1e-7), 1, {}, {}}); // the same place
    EXPECT_EQ(list.size(), 1);
    list.acquire({QPointF(1, 0), 1, {}, {}});
    list.acquire({QPointF(2, 0), 1, {}, a});
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.points().first().position, QPointF(1, 0));
    EXPECT_FALSE(list.removeObject(UniqueId()));
    EXPECT_TRUE(list.removeObject(a));
    EXPECT_EQ(list.size(), 1);
}

TEST_F(SnapEngineTest, DenseDrawingRespectsToleranceAndBudget)
{
    // 100,000 short segments on a 1-unit grid around the cursor region.
    settings.enabled = true;
    renderer.beginBulkInsert();
    for (int i = 0; i < 100000; ++i) {
        const double x = (i % 400) * 10.0;
        const double y = (i / 400) * 10.0;
        QPainterPath path(QPointF(x, y));
        path.lineTo(x + 7, y + 3);
        Vorn::Renderable2D *r = renderer.getRenderable(UniqueId::create(), true);
        r->setPath(path);
        renderer.renderableChanged(r->id);
    }
    renderer.endBulkInsert();

    SnapEngine::SnapStats stats;
    const SnapResult found = snapAt(QPointF(1001, 1001), nullptr, false, &stats);
    EXPECT_EQ(found.kind, SnapKind::Endpoint);
    EXPECT_EQ(found.point, QPointF(1000, 1000));
    EXPECT_LT(stats.renderables, 30); // only what the grid puts under the 30 x 30 square
    EXPECT_FALSE(stats.timedOut);

    // Far from everything: nothing, however dense the drawing is elsewhere.
    EXPECT_EQ(snapAt(QPointF(-500, -500)).kind, SnapKind::None);

    // Zoomed far out every renderable is within reach; a spent budget stops
    // the walk early and keeps what was found.
    zoom = 0.001;
    SnapEngine::SnapStats budget;
    const SnapResult partial = SnapEngine::snap(settings, &renderer, QPointF(2000, 1250), zoom, 12, nullptr,
                                                &budget, 0.0, nullptr, false, nullptr);
    EXPECT_TRUE(budget.timedOut);
    EXPECT_LT(budget.renderables, 100000);
    EXPECT_EQ(budget.pairsTested, 0);
    EXPECT_NE(partial.kind, SnapKind::Intersection);
}

} // namespace
