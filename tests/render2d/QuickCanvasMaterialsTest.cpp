// Invariants: the fill and stroke materials order translucent below opaque,
// stroke materials with any differing viewport or zoom never compare equal
// (NaN included), both always ask for the full matrix, and the vertex formats
// have the byte layout their shaders read.

#include "render2d/QuickCanvasMaterials.h"

#include <QFile>
#include <QSGGeometry>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>

namespace {

TEST(QuickCanvasMaterials, FillCompareOrdersTranslucentBelowOpaque)
{
    const Vorn::QuickFillMaterial opaque(true), translucent(false), opaque2(true);
    EXPECT_EQ(translucent.compare(&opaque), -1);
    EXPECT_EQ(opaque.compare(&translucent), 1);
    EXPECT_EQ(opaque.compare(&opaque2), 0);
}

TEST(QuickCanvasMaterials, StrokeCompareTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float w, h, zoom;
        bool opaque;
        int expected;
    };
    // Against an opaque 100 x 50 material at zoom 2.
    const Case cases[] = {
        {100, 50, 2, true, 0},    {100, 50, 2, false, -1}, {90, 50, 2, true, -1},  {100, 60, 2, true, 1},
        {100, 50, 1, true, -1},   {100, 50, 3, true, 1},   {nan, 50, 2, true, 1},  {100, 50, nan, true, 1},
    };
    Vorn::QuickStrokeMaterial reference(true);
    reference.viewportPx[0] = 100;
    reference.viewportPx[1] = 50;
    reference.zoom = 2;
    for (const Case &c : cases) {
        Vorn::QuickStrokeMaterial m(c.opaque);
        m.viewportPx[0] = c.w;
        m.viewportPx[1] = c.h;
        m.zoom = c.zoom;
        EXPECT_EQ(m.compare(&reference), c.expected) << c.w << " " << c.h << " " << c.zoom << " " << c.opaque;
    }
}

TEST(QuickCanvasMaterials, FlagsAndTypes)
{
    const Vorn::QuickFillMaterial fillOpaque(true), fillTranslucent(false);
    const Vorn::QuickStrokeMaterial strokeOpaque(true), strokeTranslucent(false);
    EXPECT_TRUE(fillOpaque.flags() & QSGMaterial::RequiresFullMatrix);
    EXPECT_FALSE(fillOpaque.flags() & QSGMaterial::Blending);
    EXPECT_TRUE(fillTranslucent.flags() & QSGMaterial::Blending);
    EXPECT_TRUE(strokeOpaque.flags() & QSGMaterial::RequiresFullMatrix);
    EXPECT_FALSE(strokeOpaque.flags() & QSGMaterial::Blending);
    EXPECT_TRUE(strokeTranslucent.flags() & QSGMaterial::Blending);
    EXPECT_EQ(fillOpaque.type(), fillTranslucent.type());
    EXPECT_EQ(strokeOpaque.type(), strokeTranslucent.type());
    EXPECT_NE(fillOpaque.type(), strokeOpaque.type());
    const Vorn::QuickStrokeMaterial defaults(true);
    EXPECT_EQ(defaults.viewportPx[0], 1.0f);
    EXPECT_EQ(defaults.zoom, 1.0f);

    // Shaders come from the embedded packages.
    std::unique_ptr<QSGMaterialShader> fillShader(fillOpaque.createShader(QSGRendererInterface::RenderMode2D));
    std::unique_ptr<QSGMaterialShader> strokeShader(strokeOpaque.createShader(QSGRendererInterface::RenderMode2D));
    EXPECT_NE(dynamic_cast<Vorn::QuickFillShader *>(fillShader.get()), nullptr);
    EXPECT_NE(dynamic_cast<Vorn::QuickStrokeShader *>(strokeShader.get()), nullptr);
    for (const char *name : {"quick_fill.vert", "quick_fill.frag", "quick_stroke.vert", "quick_stroke.frag"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/vorn_shaders/%1.qsb").arg(QLatin1String(name)))) << name;
}

TEST(QuickCanvasMaterials, VertexLayouts)
{
    EXPECT_EQ(offsetof(Vorn::QuickStrokeVertex, segB), 8u);
    EXPECT_EQ(offsetof(Vorn::QuickStrokeVertex, endSel), 16u);
    EXPECT_EQ(offsetof(Vorn::QuickStrokeVertex, arc), 24u);
    EXPECT_EQ(offsetof(Vorn::QuickStrokeVertex, vcolor), 28u);
    EXPECT_EQ(offsetof(Vorn::QuickStrokeVertex, vHalfWidthPx), 44u);
    EXPECT_EQ(offsetof(Vorn::QuickStrokeVertex, vDepth), 48u);
    EXPECT_EQ(offsetof(Vorn::QuickStrokeVertex, vDash), 52u);

    const QSGGeometry::AttributeSet &fill = Vorn::quickFillAttributes();
    EXPECT_EQ(fill.count, 2);
    EXPECT_EQ(fill.stride, 28);
    EXPECT_TRUE(fill.attributes[0].isVertexCoordinate);
    EXPECT_EQ(fill.attributes[0].tupleSize, 3);
    const QSGGeometry::AttributeSet &stroke = Vorn::quickStrokeAttributes();
    EXPECT_EQ(stroke.count, 9);
    EXPECT_EQ(stroke.stride, 56);
    EXPECT_TRUE(stroke.attributes[0].isVertexCoordinate);
    int bytes = 0;
    for (int i = 0; i < stroke.count; ++i) {
        EXPECT_EQ(stroke.attributes[i].position, i);
        bytes += 4 * stroke.attributes[i].tupleSize;
    }
    EXPECT_EQ(bytes, 56);
}

} // namespace
