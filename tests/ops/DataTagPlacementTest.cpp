// Invariants checked here:
// - placeDataTag links style, target and viewport, takes the anchor from the
//   clicked point, puts a "With leader" tag at the given position (offset
//   derived) and an "Offset" tag at the style's default offset, scales model
//   tags by the request (1 when not above 0) and sheet tags by 1, builds the
//   children from the style and converts an old single-field style first.
// - tagAll screens targets (filter, already tagged in the same context, outside
//   the viewport), and places each tag at the first free one of 40 trial spots,
//   keeping the base offset when all collide.
// - Both are one named undo step that undo restores and redo re-applies; bad
//   input and nothing to tag open no transaction.
// - The leader path and its end markers have the documented shapes.

#include "ops/DataTagLeaderPath.h"
#include "ops/DataTagPlacement.h"

#include "scene/data/Asset.h"
#include "scene/data/DataTag.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/LeaderGeometry.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/TextObject.h"
#include "scene/data/Viewport.h"

#include "EditOpsTestSupport.h"
#include "RigOpsTestSupport.h"

#include <QPolygonF>

#include <cmath>

namespace Vorn::Testing {
namespace {

// A style whose one text child is a 40 x 20 box centred on the style origin.
Asset *addTagStyle(Document &doc, const glm::dvec3 &defaultOffset, const QString &appliesTo = QString(),
                   int format = 1)
{
    auto *style = doc.createObject<Asset>();
    style->isDataTagStyleAttribute().set(true);
    style->dataTagStyleFormatAttribute().set(format);
    style->tagDefaultOffsetAttribute().set(defaultOffset);
    style->tagAppliesToAttribute().set(appliesTo);
    style->tagTextUprightAttribute().set(true);
    auto *text = doc.createObject<TextObject>();
    text->topLeftAttribute().set(-20.0, -10.0, 0.0);
    text->widthAttribute().set(40.0);
    text->heightAttribute().set(20.0);
    text->richTextAttribute().set(QStringLiteral("<p>{object.Label}</p>"));
    text->parentAssetLink().set(style);
    style->childObjectsAttribute().append(text);
    return style;
}

RectangleObject *addTarget(Document &doc, const glm::dvec3 &location)
{
    return addRectangle(doc, QRectF(-5, -5, 10, 10), location);
}

void expectPoint(const QPointF &actual, const QPointF &expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

class DataTagPlacementTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerOpsTestTypes(); }

    DataTagInstance *tagById(const UniqueId &id) { return qobject_cast<DataTagInstance *>(doc.findObject(id)); }

    DataTagInstance *placeRoundTrip(const Ops::PlaceDataTagRequest &request)
    {
        UniqueId id;
        expectUndoRoundTrip(doc, QStringLiteral("Place Data Tag"), [&] {
            DataTagInstance *made = Ops::placeDataTag(&doc, request);
            ASSERT_NE(made, nullptr);
            id = made->id();
        });
        return tagById(id);
    }

    Ops::TagAllResult tagAllRoundTrip(const Ops::TagAllRequest &request)
    {
        Ops::TagAllResult result;
        expectUndoRoundTrip(doc, QStringLiteral("Tag All"), [&] { result = Ops::tagAll(&doc, request); });
        return result;
    }

    QList<DataTagInstance *> tagsOf(DocumentObject *target)
    {
        QList<DataTagInstance *> out;
        for (const auto &object : doc.objects()) {
            auto *tag = qobject_cast<DataTagInstance *>(object.get());
            if (tag && tag->targetObject() == target)
                out.append(tag);
        }
        return out;
    }

    Document doc;
};

struct PlaceCase
{
    const char *name;
    int placement;
    bool onSheet;
    double scale;
    QPointF location;
    glm::dvec3 offset;
    double appliedScale;
};

TEST_F(DataTagPlacementTest, PlaceDataTagPositionsByPlacementAndContext)
{
    // Model target at (1000, 1000); the viewport (1:50 around the model origin)
    // sits at (500, 500) on the sheet, so the target shows at (520, 520).
    const PlaceCase cases[] = {
        {"leader in model space", 0, false, 2.0, {1100.0, 900.0}, {48.5, -50.0, 0.0}, 2.0},
        {"offset in model space", 1, false, 2.0, {1063.0, 920.0}, {30.0, -40.0, 0.0}, 2.0},
        {"model scale 0 becomes 1", 1, false, 0.0, {1033.0, 960.0}, {30.0, -40.0, 0.0}, 1.0},
        {"offset on a sheet ignores the scale", 1, true, 3.0, {550.0, 480.0}, {30.0, -40.0, 0.0}, 1.0},
    };
    for (const PlaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        Asset *style = addTagStyle(doc, {30.0, -40.0, 0.0});
        RectangleObject *target = addTarget(doc, {1000.0, 1000.0, 0.0});
        Viewport *viewport = nullptr;
        if (c.onSheet) {
            viewport = doc.createObject<Viewport>();
            viewport->locationAttribute().set(500.0, 500.0, 0.0);
        }
        Ops::PlaceDataTagRequest request;
        request.style = style;
        request.target = target;
        request.viewport = viewport;
        request.attachPoint = c.onSheet ? QPointF(1000.0, 1000.0) : QPointF(1003.0, 1000.0);
        request.tagPosition = QPointF(1100.0, 900.0);
        request.placement = c.placement;
        request.scale = c.scale;
        DataTagInstance *tag = placeRoundTrip(request);
        ASSERT_NE(tag, nullptr);
        const glm::dvec3 location = tag->locationAttribute().get();
        expectPoint(QPointF(location.x, location.y), c.location);
        expectRigVec(tag->tagOffsetAttribute().get(), c.offset, 1e-9);
        expectRigVec(tag->scaleAttribute().get(), {c.appliedScale, c.appliedScale, 1.0}, 1e-12);
        EXPECT_EQ(tag->style(), style);
        EXPECT_EQ(tag->targetObject(), target);
        EXPECT_EQ(tag->viewportLink().target(), viewport);
        EXPECT_EQ(tag->sourceObjectIdAttribute().get(), c.onSheet ? target->id().toString() : QString());
        EXPECT_EQ(tag->placementAttribute().get(), c.placement);
        EXPECT_TRUE(tag->attachmentValidAttribute().get());
        EXPECT_EQ(tag->childrenLinks().size(), 1);
    }
}

TEST_F(DataTagPlacementTest, OldSingleFieldStyleIsConvertedInTheSameStep)
{
    Asset *style = addTagStyle(doc, {0.0, -60.0, 0.0}, QString(), 0);
    auto *single = doc.createObject<DataTag>();
    single->parentAssetLink().set(style);
    style->childObjectsAttribute().append(single);
    const UniqueId singleId = single->id();

    Ops::PlaceDataTagRequest request;
    request.style = style;
    request.target = addTarget(doc, {0.0, 0.0, 0.0});
    request.placement = 1;
    DataTagInstance *tag = placeRoundTrip(request);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(style->dataTagStyleFormatAttribute().get(), 1);
    EXPECT_EQ(doc.findObject(singleId), nullptr);
    ASSERT_EQ(style->childObjectsAttribute().size(), 2);
    auto *converted = qobject_cast<TextObject *>(style->childObjectsAttribute().targetAt(1));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->richTextAttribute().get(), QStringLiteral("<p>{object.Label}</p>"));
    EXPECT_EQ(tag->childrenLinks().size(), 2);
}

TEST_F(DataTagPlacementTest, NoStyleOrNoDocumentOpensNothing)
{
    auto *plain = doc.createObject<Asset>();
    Ops::PlaceDataTagRequest request;
    request.target = addTarget(doc, {});
    Ops::TagAllRequest all;
    all.targets = {request.target};
    for (Asset *style : {static_cast<Asset *>(nullptr), plain}) {
        request.style = style;
        all.style = style;
        EXPECT_EQ(Ops::placeDataTag(&doc, request), nullptr);
        const Ops::TagAllResult result = Ops::tagAll(&doc, all);
        EXPECT_EQ(result.created + result.skippedExisting + result.skippedFilter + result.skippedOutside, 0);
    }
    request.style = addTagStyle(doc, {});
    EXPECT_EQ(Ops::placeDataTag(nullptr, request), nullptr);
    EXPECT_TRUE(doc.undoTexts().isEmpty());
    EXPECT_FALSE(doc.hasOpenTransaction());
}

TEST_F(DataTagPlacementTest, TagAllScreensTargets)
{
    Asset *style = addTagStyle(doc, {0.0, -60.0, 0.0}, QStringLiteral("Speaker"));
    RectangleObject *speaker = addTarget(doc, {0.0, 0.0, 0.0});
    speaker->objectTypeLink().set(ensureObjectType(&doc, QStringLiteral("Speaker")));
    RectangleObject *untyped = addTarget(doc, {5000.0, 0.0, 0.0});
    Ops::TagAllRequest request;
    request.style = style;
    request.targets = {speaker, nullptr, untyped};
    const Ops::TagAllResult first = tagAllRoundTrip(request);
    EXPECT_EQ(first.created, 1);
    EXPECT_EQ(first.skippedFilter, 1);
    EXPECT_EQ(tagsOf(doc.findObject(speaker->id())).size(), 1);

    // Everything tagged in this context already: no step at all.
    request.targets = {doc.findObject(speaker->id())};
    const int steps = int(doc.undoTexts().size());
    const Ops::TagAllResult again = Ops::tagAll(&doc, request);
    EXPECT_EQ(again.skippedExisting, 1);
    EXPECT_EQ(again.created, 0);
    EXPECT_EQ(int(doc.undoTexts().size()), steps);
    EXPECT_FALSE(doc.hasOpenTransaction());

    // On a sheet the model-space tag does not count; a target outside the frame is skipped.
    auto *viewport = doc.createObject<Viewport>();
    auto *far = addTarget(doc, {100000.0, 0.0, 0.0});
    far->objectTypeLink().set(ensureObjectType(&doc, QStringLiteral("Speaker")));
    request.viewport = viewport;
    request.targets = {doc.findObject(speaker->id()), far};
    const Ops::TagAllResult sheet = tagAllRoundTrip(request);
    EXPECT_EQ(sheet.created, 1);
    EXPECT_EQ(sheet.skippedExisting, 0);
    EXPECT_EQ(sheet.skippedOutside, 1);
}

TEST_F(DataTagPlacementTest, TagAllAvoidsEarlierTagsAndKeepsBaseWhenAllCollide)
{
    Asset *style = addTagStyle(doc, {0.0, 0.0, 5.0}); // no x/y: the base is (0, -60, 0)
    RectangleObject *a = addTarget(doc, {0.0, 0.0, 0.0});
    RectangleObject *b = addTarget(doc, {10.0, 0.0, 0.0});
    Ops::TagAllRequest request;
    request.style = style;
    request.targets = {a, b};
    EXPECT_EQ(tagAllRoundTrip(request).created, 2);
    const QList<DataTagInstance *> tagsA = tagsOf(doc.findObject(a->id()));
    const QList<DataTagInstance *> tagsB = tagsOf(doc.findObject(b->id()));
    ASSERT_EQ(tagsA.size(), 1);
    ASSERT_EQ(tagsB.size(), 1);
    expectRigVec(tagsA[0]->tagOffsetAttribute().get(), {0.0, -60.0, 0.0}, 1e-9);
    // The base spot of b overlaps a's tag; the next trial (45 degrees) is free.
    const double leg = 60.0 * std::sqrt(0.5);
    expectRigVec(tagsB[0]->tagOffsetAttribute().get(), {leg, -leg, 0.0}, 1e-9);
    expectRigVec(tagsB[0]->locationAttribute().get(), {10.0 + leg, -leg, 0.0}, 1e-9);

    // A free text covering every trial spot: the tag keeps the base offset.
    auto *wall = doc.createObject<TextObject>();
    wall->topLeftAttribute().set(-1000.0, -1000.0, 0.0);
    wall->widthAttribute().set(3000.0);
    wall->heightAttribute().set(3000.0);
    RectangleObject *c = addTarget(doc, {500.0, 500.0, 0.0});
    request.targets = {c};
    EXPECT_EQ(tagAllRoundTrip(request).created, 1);
    const QList<DataTagInstance *> tagsC = tagsOf(doc.findObject(c->id()));
    ASSERT_EQ(tagsC.size(), 1);
    expectRigVec(tagsC[0]->tagOffsetAttribute().get(), {0.0, -60.0, 0.0}, 1e-9);
}

TEST(DataTagLeaderPathTest, MarkersHaveTheirShapes)
{
    const QPointF tip(100.0, 0.0);
    const QPointF fromLeft(1.0, 0.0);
    struct MarkerCase
    {
        const char *name;
        qint32 kind;
        QPointF direction;
        double size;
        QList<QPointF> stroke;
        QList<QPointF> fill;
    };
    const MarkerCase cases[] = {
        {"filled arrow", LeaderMarkerFilledArrow, fromLeft, 40.0, {}, {{100, 0}, {60, 16}, {60, -16}, {100, 0}}},
        {"size 0 draws at 40", LeaderMarkerFilledArrow, fromLeft, 0.0, {}, {{100, 0}, {60, 16}, {60, -16}, {100, 0}}},
        {"open arrow", LeaderMarkerOpenArrow, fromLeft, 40.0, {{60, 16}, {100, 0}, {60, -16}}, {}},
        {"tick", LeaderMarkerTick, fromLeft, 40.0, {{80, -20}, {120, 20}}, {}},
        {"no marker", LeaderMarkerNone, fromLeft, 40.0, {}, {}},
        {"no direction", LeaderMarkerFilledArrow, QPointF(0, 0), 40.0, {}, {}},
        {"unknown kind", 9, fromLeft, 40.0, {}, {}},
    };
    auto pointsOf = [](const QPainterPath &path) {
        QList<QPointF> out;
        for (int i = 0; i < path.elementCount(); ++i)
            out.append(QPointF(path.elementAt(i).x, path.elementAt(i).y));
        return out;
    };
    for (const MarkerCase &c : cases) {
        SCOPED_TRACE(c.name);
        QPainterPath stroke;
        QPainterPath fill;
        addLeaderEndMarker(LeaderEndMarker{c.kind, tip, c.direction, c.size}, stroke, fill);
        const QList<QPointF> strokePoints = pointsOf(stroke);
        const QList<QPointF> fillPoints = pointsOf(fill);
        ASSERT_EQ(strokePoints.size(), c.stroke.size());
        ASSERT_EQ(fillPoints.size(), c.fill.size());
        for (qsizetype i = 0; i < strokePoints.size(); ++i)
            expectPoint(strokePoints[i], c.stroke[i]);
        for (qsizetype i = 0; i < fillPoints.size(); ++i)
            expectPoint(fillPoints[i], c.fill[i]);
    }
    QPainterPath stroke;
    QPainterPath fill;
    addLeaderEndMarker(LeaderEndMarker{LeaderMarkerDot, tip, fromLeft, 40.0}, stroke, fill);
    const QRectF dot = fill.boundingRect();
    EXPECT_NEAR(dot.width(), 28.0, 1e-9);
    expectPoint(dot.center(), tip);
}

TEST(DataTagLeaderPathTest, LeaderNeedsTwoPointsAndMustNotBeHidden)
{
    LeaderGeometry geometry;
    geometry.points = {{0.0, 0.0}, {50.0, 0.0}, {100.0, 0.0}};
    geometry.objectEnd = LeaderEndMarker{LeaderMarkerFilledArrow, {0.0, 0.0}, {-1.0, 0.0}, 10.0};
    geometry.tagEnd = LeaderEndMarker{LeaderMarkerTick, {100.0, 0.0}, {1.0, 0.0}, 10.0};
    const DataTagLeaderPaths paths = dataTagLeaderPath(geometry);
    EXPECT_EQ(paths.stroke.elementCount(), 3 + 2);
    EXPECT_EQ(paths.fill.elementCount(), 4);
    expectPoint(QPointF(paths.stroke.elementAt(0).x, paths.stroke.elementAt(0).y), {0.0, 0.0});

    geometry.hidden = true;
    EXPECT_TRUE(dataTagLeaderPath(geometry).stroke.isEmpty());
    geometry.hidden = false;
    geometry.points = {{0.0, 0.0}};
    const DataTagLeaderPaths single = dataTagLeaderPath(geometry);
    EXPECT_TRUE(single.stroke.isEmpty());
    EXPECT_TRUE(single.fill.isEmpty());
}

} // namespace
} // namespace Vorn::Testing
