// Asset symbol flattening: stroke and fill resolution per piece (class
// colours, block colour inheritance through nested actors, gradients without
// stops, open shapes), text rasters (size, anchoring, the 4096 cap) and the
// nesting limit.

#include "ProviderTestSupport.h"

#include "render2d/FillGradient.h"
#include "render2d/SymbolFlattening.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/LineObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TextObject.h"

#include <gtest/gtest.h>

namespace {

using ProviderTest::Scene;

TEST(SymbolFlatteningTest, StrokeAndFillResolution)
{
    Scene scene;
    Vorn::ObjectType *type = scene.document.addObjectType(QStringLiteral("Kit"));
    Vorn::Asset *inner = nullptr;
    Vorn::Asset *outer = nullptr;
    Vorn::Asset *fixed = nullptr;
    scene.edit([&] {
        type->strokeColourAttribute().set(qint32(0xff0000ff));
        inner = scene.document.createObject<Vorn::Asset>();
        auto *inherited = scene.document.createObject<Vorn::LineObject>();
        inherited->strokeFill().strokeInherited.set(true);
        inherited->strokeFill().strokeWidth.set(10.0);
        inherited->endPointAttribute().set(10, 0, 0);
        auto *classy = scene.document.createObject<Vorn::LineObject>();
        classy->strokeFill().strokeInherited.set(true);
        classy->strokeFill().useClassStrokeColor.set(true);
        classy->objectTypeLink().set(type);
        classy->endPointAttribute().set(0, 10, 0);
        auto *open = scene.document.createObject<Vorn::PolylineObject>();
        open->pointsAttribute().set({{0, 0, 0}, {5, 5, 0}, {9, 0, 0}});
        open->strokeFill().fillType.set(2);
        auto *box = scene.document.createObject<Vorn::RectangleObject>();
        box->corner2Attribute().set(4, 4, 0);
        box->strokeFill().fillType.set(2);
        box->strokeFill().fillGradient.set(QStringLiteral("{\"stops\":[]}"));
        box->strokeFill().fillColor.set(qint32(0xff112233));
        box->strokeFill().strokeStyle.set(7);
        box->strokeFill().strokeWidth.set(0.0);
        for (Vorn::DocumentObject *o : {static_cast<Vorn::DocumentObject *>(inherited),
                                        static_cast<Vorn::DocumentObject *>(classy),
                                        static_cast<Vorn::DocumentObject *>(open),
                                        static_cast<Vorn::DocumentObject *>(box)})
            inner->childObjectsAttribute().append(o);

        // An actor that inherits (by block) and one that fixes its colour.
        outer = scene.document.createObject<Vorn::Asset>();
        auto *byBlock = scene.document.createObject<Vorn::Actor>();
        byBlock->assetDefLink().set(inner);
        byBlock->blockColorInheritedAttribute().set(true);
        outer->childObjectsAttribute().append(byBlock);
        fixed = scene.document.createObject<Vorn::Asset>();
        auto *red = scene.document.createObject<Vorn::Actor>();
        red->assetDefLink().set(inner);
        red->blockColorAttribute().set(qint32(0xffff0000));
        fixed->childObjectsAttribute().append(red);
    });

    const QList<Vorn::SymbolItem> open = Vorn::flattenSymbol(outer);
    ASSERT_EQ(open.size(), 4);
    EXPECT_TRUE(open[0].strokeUsesBlockColor); // the colour stays open for the placed actor
    EXPECT_NEAR(open[0].strokeWidth, 3.7795275590551186, 1e-12);
    EXPECT_FALSE(open[1].strokeUsesBlockColor); // class colour wins over inheritance
    EXPECT_EQ(open[1].strokeColor, QColor(0, 0, 255));
    EXPECT_EQ(open[2].fillKind, Vorn::SymbolItem::None); // open polyline: never filled
    EXPECT_EQ(open[3].fillKind, Vorn::SymbolItem::Solid); // gradient without stops
    EXPECT_EQ(open[3].fillColor, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(open[3].strokeDash, 0);
    EXPECT_FALSE(open[3].strokeEnabled); // width 0

    const QList<Vorn::SymbolItem> red = Vorn::flattenSymbol(fixed);
    ASSERT_EQ(red.size(), 4);
    EXPECT_FALSE(red[0].strokeUsesBlockColor);
    EXPECT_EQ(red[0].strokeColor, QColor(255, 0, 0));

    EXPECT_TRUE(Vorn::flattenSymbol(nullptr).isEmpty());
}

TEST(SymbolFlatteningTest, TextRasters)
{
    Scene scene;
    auto *text = scene.make<Vorn::TextObject>([](Vorn::TextObject &t) {
        t.fontSizeAttribute().set(0.0); // laid out at 12
        t.richTextAttribute().set(QStringLiteral("<p>Label</p>"));
        t.topLeftAttribute().set(100, 200, 0);
        t.verticalAnchorAttribute().set(2);
        t.textColorAttribute().set(qint32(0xff000000));
    });
    QRectF rect;
    const QImage image = Vorn::rasterizeSymbolText(*text, rect);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    EXPECT_DOUBLE_EQ(rect.bottom(), 200.0); // anchored at the bottom: ends at TopLeft's y
    EXPECT_DOUBLE_EQ(rect.left(), 100.0);
    // At most 192 pixels per font height (12 x 254 scene units).
    EXPECT_LE(image.height(), int(std::ceil(rect.height() * 192.0 / 3048.0)) + 1);

    scene.edit([&] {
        text->richTextAttribute().set(QStringLiteral("<p>") + QString(400, QLatin1Char('W')) + QStringLiteral("</p>"));
    });
    const QImage wide = Vorn::rasterizeSymbolText(*text, rect);
    EXPECT_EQ(wide.width(), 4096);
    EXPECT_GT(rect.width() / rect.height(), 100.0); // the rectangle keeps its full size

    scene.edit([&] { text->richTextAttribute().set(QString()); });
    EXPECT_TRUE(Vorn::rasterizeSymbolText(*text, rect).isNull());
}

} // namespace
