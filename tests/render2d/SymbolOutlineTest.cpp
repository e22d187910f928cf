// Object outlines and symbol outline shapes: the closed-shape rule, outlines of
// degenerate and special cases, the nesting limit of symbol walks (eight
// containers are entered, the ninth is not, and a definition that places
// itself stops there), colours of outline shapes, and the drag payload round
// trip with its failure cases.

#include "ProviderTestSupport.h"

#include "render2d/ObjectOutline.h"
#include "render2d/SymbolOutline.h"
#include "scene/data/Actor.h"
#include "scene/data/ArcObject.h"
#include "scene/data/Asset.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SplineObject.h"
#include "scene/data/TextObject.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using ProviderTest::Scene;

TEST(SymbolOutlineTest, ClosedShapeRuleAndSpecialOutlines)
{
    Vorn::RectangleObject rectangle;
    rectangle.strokeFill().isClosed.setValue(false);
    EXPECT_TRUE(Vorn::isClosedShapeObject(&rectangle));
    Vorn::ArcObject arc;
    arc.strokeFill().isClosed.setValue(true);
    EXPECT_FALSE(Vorn::isClosedShapeObject(&arc));
    Vorn::PolylineObject polyline;
    EXPECT_FALSE(Vorn::isClosedShapeObject(&polyline));
    polyline.strokeFill().isClosed.setValue(true);
    EXPECT_TRUE(Vorn::isClosedShapeObject(&polyline));
    EXPECT_FALSE(Vorn::isClosedShapeObject(nullptr));

    // An arc from 3pi/2 to pi/2 sweeps -180 degrees: from (0, 10) back
    // through pi at (-10, 0), not forward through 0.
    arc.radiusAttribute().setValue(10.0);
    arc.startAngleAttribute().setValue(3 * std::numbers::pi / 2);
    arc.endAngleAttribute().setValue(std::numbers::pi / 2);
    const QPainterPath arcPath = Vorn::objectOutlinePath(&arc);
    EXPECT_NEAR(arcPath.pointAtPercent(0.5).x(), -10.0, 1e-6);
    EXPECT_NEAR(arcPath.pointAtPercent(0.0).y(), 10.0, 1e-6);

    // One point: empty outline, open or closed.
    polyline.pointsAttribute().setValue(QVariantList{QVariantList{1.0, 2.0, 0.0}});
    EXPECT_TRUE(Vorn::objectOutlinePath(&polyline).isEmpty());
    // A closed triangle closes with its third bulge.
    polyline.pointsAttribute().setValue(
        QVariantList{QVariantList{0.0, 0.0, 0.0}, QVariantList{10.0, 0.0, 0.0}, QVariantList{10.0, 10.0, 0.0}});
    polyline.bulgesAttribute().setValue(QVariantList{0.0, 0.0, 1.0});
    const QRectF closedBox = Vorn::objectOutlinePath(&polyline).boundingRect();
    EXPECT_GT(closedBox.width() * closedBox.height(), 100.0); // the closing arc bows out

    // A closed spline whose last fit point repeats the first: one segment per point.
    Vorn::SplineObject spline;
    spline.strokeFill().isClosed.setValue(true);
    spline.fitPointsAttribute().setValue(QVariantList{QVariantList{0.0, 0.0, 0.0}, QVariantList{10.0, 0.0, 0.0},
                                                      QVariantList{10.0, 10.0, 0.0}, QVariantList{0.0, 0.0, 0.0}});
    const QPainterPath splinePath = Vorn::objectOutlinePath(&spline);
    int curves = 0;
    for (int i = 0; i < splinePath.elementCount(); ++i)
        curves += splinePath.elementAt(i).type == QPainterPath::CurveToElement ? 1 : 0;
    EXPECT_EQ(curves, 3);

    Vorn::TextObject text;
    EXPECT_TRUE(Vorn::objectOutlinePath(&text).isEmpty());
}

// A symbol whose line sits inside `depth` nested groups.
Vorn::Asset *symbolTestNested(Scene &scene, int depth)
{
    Vorn::Asset *asset = nullptr;
    scene.edit([&] {
        asset = scene.document.createObject<Vorn::Asset>();
        auto *line = scene.document.createObject<Vorn::LineObject>();
        line->endPointAttribute().set(100, 0, 0);
        Vorn::SceneObject *inner = line;
        for (int i = 0; i < depth; ++i) {
            auto *group = scene.document.createObject<Vorn::SceneGroup>();
            group->appendChild(inner);
            group->locationAttribute().set(10, 0, 0);
            inner = group;
        }
        asset->childObjectsAttribute().append(inner);
    });
    return asset;
}

TEST(SymbolOutlineTest, NestingLimitAndSelfPlacingDefinitions)
{
    Scene scene;
    QList<Vorn::SymbolOutlineShape> eight = Vorn::symbolOutlineShapes(symbolTestNested(scene, 8));
    ASSERT_EQ(eight.size(), 1);
    EXPECT_EQ(eight.first().path.boundingRect().left(), 80.0); // each group moves it by 10
    EXPECT_TRUE(Vorn::symbolOutlineShapes(symbolTestNested(scene, 9)).isEmpty());

    // A definition that places itself through an actor stops at the limit.
    Vorn::Asset *self = nullptr;
    scene.edit([&] {
        self = scene.document.createObject<Vorn::Asset>();
        auto *line = scene.document.createObject<Vorn::LineObject>();
        line->endPointAttribute().set(5, 0, 0);
        auto *actor = scene.document.createObject<Vorn::Actor>();
        actor->assetDefLink().set(self);
        self->childObjectsAttribute().append(line);
        self->childObjectsAttribute().append(actor);
    });
    EXPECT_EQ(Vorn::symbolOutlineShapes(self).size(), 9);
}

TEST(SymbolOutlineTest, ShapeColoursAndPayload)
{
    Scene scene;
    Vorn::Asset *asset = nullptr;
    scene.edit([&] {
        asset = scene.document.createObject<Vorn::Asset>();
        auto *box = scene.document.createObject<Vorn::RectangleObject>();
        box->corner2Attribute().set(50, 30, 0);
        box->strokeFill().fillColor.set(qint32(0xff336699));
        box->strokeFill().fillOpacity.set(0.0); // still filled, fully transparent
        box->strokeFill().strokeColor.set(qint32(0x80ff0000));
        box->strokeFill().strokeWidth.set(7.5);
        auto *line = scene.document.createObject<Vorn::LineObject>();
        line->endPointAttribute().set(10, 10, 0);
        auto *text = scene.document.createObject<Vorn::TextObject>();
        asset->childObjectsAttribute().append(box);
        asset->childObjectsAttribute().append(line);
        asset->childObjectsAttribute().append(text);
    });
    const QList<Vorn::SymbolOutlineShape> shapes = Vorn::symbolOutlineShapes(asset);
    ASSERT_EQ(shapes.size(), 2); // the text adds no outline
    EXPECT_TRUE(shapes[0].hasFill);
    EXPECT_EQ(shapes[0].fillColor, QColor(0x33, 0x66, 0x99, 0));
    EXPECT_EQ(shapes[0].strokeColor, QColor(255, 0, 0, 0x80));
    EXPECT_DOUBLE_EQ(shapes[0].strokeWidth, 7.5);
    EXPECT_FALSE(shapes[1].hasFill);

    const QByteArray payload = Vorn::writeSymbolOutlineShapes(shapes);
    const QList<Vorn::SymbolOutlineShape> back = Vorn::readSymbolOutlineShapes(payload);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].path, shapes[0].path);
    EXPECT_EQ(back[0].fillColor, shapes[0].fillColor);
    EXPECT_EQ(back[1].strokeColor, shapes[1].strokeColor);

    EXPECT_EQ(Vorn::writeSymbolOutlineShapes({}).size(), 4);
    EXPECT_TRUE(Vorn::readSymbolOutlineShapes(Vorn::writeSymbolOutlineShapes({})).isEmpty());
    EXPECT_TRUE(Vorn::readSymbolOutlineShapes(payload.left(payload.size() - 3)).isEmpty());
    EXPECT_TRUE(Vorn::readSymbolOutlineShapes(QByteArray("\x7f\xff\xff\xff garbage", 12)).isEmpty());
    // A path element count far beyond the data is refused before it is read.
    QByteArray forged = payload;
    forged[4] = char(0x7f);
    EXPECT_TRUE(Vorn::readSymbolOutlineShapes(forged).isEmpty());
}

} // namespace
