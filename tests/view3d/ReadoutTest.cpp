// The readout: the label near the cursor that every 3D gesture writes. It is
// drawn on the scene 18 px right of and below its anchor (a dark box, larger
// while a typed value is shown) and hidden when empty; it announces each real
// change once. The overlay mesh buffer that the bakes fill: world vertices in
// render space, fills lying flat and wound to face their side.

#include "Viewport3DTestSupport.h"

#include "view3d/scene/MeshBuffer3D.h"

#include <QQuickView>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class Readout : public Viewport3DFixture
{
protected:
    // The height of the dark label box below the anchor, in pixels: the
    // number of dark pixels down the column 24 px right of the anchor.
    int labelHeight(const QPointF &anchor)
    {
        const QImage image = grab();
        const qreal ratio = image.devicePixelRatio();
        const int x = int((anchor.x() + 24) * ratio);
        int dark = 0;
        for (int y = int((anchor.y() + 10) * ratio); y < int((anchor.y() + 60) * ratio) && y < image.height(); ++y)
            dark += image.pixelColor(x, y).lightness() < 70 ? 1 : 0;
        return dark;
    }
};

TEST_F(Readout, ShownNearTheAnchorLargeWhileTypedAndHiddenWhenCleared)
{
    rebuild();
    const QPointF anchor(200, 150);
    EXPECT_EQ(labelHeight(anchor), 0);
    QSignalSpy changed(viewport.get(), &Viewport3D::readoutChanged);
    viewport->setReadout(QStringLiteral("1250 mm"), anchor);
    EXPECT_EQ(changed.count(), 1);
    int small = 0;
    VORN_ASSERT_SOON((small = labelHeight(anchor)) >= 10);
    viewport->setReadoutEmphasis(true);
    viewport->setReadout(QStringLiteral("12"), anchor);
    EXPECT_EQ(changed.count(), 3);
    VORN_EXPECT_SOON(labelHeight(anchor) > small + 6) << "typed values are drawn large";
    viewport->clearReadout();
    viewport->clearReadout();
    EXPECT_EQ(changed.count(), 4);
    EXPECT_FALSE(viewport->readoutEmphasis());
    EXPECT_EQ(viewport->readoutPos(), anchor) << "clearing keeps the anchor";
    VORN_EXPECT_SOON(labelHeight(anchor) == 0);
}

TEST_F(Readout, OnlyRealChangesAreAnnounced)
{
    QSignalSpy changed(viewport.get(), &Viewport3D::readoutChanged);
    viewport->setReadout(QString(), QPointF(50, 60));
    EXPECT_EQ(changed.count(), 0) << "an empty text stays hidden wherever asked";
    EXPECT_EQ(viewport->readoutPos(), QPointF(0, 0));
    viewport->setReadout(QStringLiteral("a"), QPointF(1000, 2000));
    viewport->setReadout(QStringLiteral("a"), QPointF(1000 * (1 + 1e-13), 2000));
    EXPECT_EQ(changed.count(), 1) << "a position within the relative tolerance is the same";
    viewport->setReadout(QStringLiteral("b"), QPointF(0, 0));
    viewport->setReadout(QStringLiteral("b"), QPointF(2e-12, 0));
    EXPECT_EQ(changed.count(), 3) << "near zero the tolerance is absolute";
    viewport->setReadoutEmphasis(true);
    viewport->setReadout(QStringLiteral("c"), QPointF(0, 0));
    EXPECT_TRUE(viewport->readoutEmphasis()) << "a new text keeps the emphasis";
    viewport->setReadout(QString(), QPointF(0, 0));
    changed.clear();
    viewport->clearReadout();
    EXPECT_EQ(changed.count(), 1) << "an empty text with emphasis on clears once";
    EXPECT_FALSE(viewport->readoutEmphasis());
}

TEST(MeshBuffer, VerticesFillsAndWinding)
{
    MeshBuffer3D buffer;
    EXPECT_EQ(buffer.addVertex(1, 2, 3, 0, 1, 0, 1, 1, 1, 1), 0u);
    EXPECT_EQ(buffer.addVertex(-1, 5, 0, 0, 1, 0, 1, 1, 1, 1), 1u);
    EXPECT_EQ(buffer.boundsMin[0], -1.0f);
    EXPECT_EQ(buffer.boundsMax[1], 5.0f);

    MeshBuffer3D world;
    world.addWorldVertex({1500, 2500, 300}, RenderOrigin{1000, 2000}, toRenderDirection({0, 0, 1}), 1, 0, 0, 1);
    ASSERT_EQ(world.vertices.size(), 10u);
    EXPECT_EQ((std::vector<float>(world.vertices.begin(), world.vertices.begin() + 6)),
              (std::vector<float>{500, 300, 500, 0, 1, 0}));

    // Seven floats: three vertices; two indices: no triangle.
    MeshBuffer3D partial;
    partial.addPolygonFill({0, 0, 10, 0, 0, 10, 99}, {0, 1}, QPointF(), 0.0, QColor(255, 0, 0, 51), 1.0, 0.9, 1.0);
    EXPECT_EQ(partial.vertexCount(), 3u);
    EXPECT_TRUE(partial.indices.empty());
    EXPECT_FLOAT_EQ(partial.vertices[9], 0.9f) << "the alpha argument, not the colour's";

    // A counter-clockwise plan fill, after a degenerate triangle, faces the
    // side its normal points to: opposite windings for up and down.
    const QList<float> xy{0, 0, 10, 0, 0, 10, 5, 0};
    const QList<quint32> triangles{0, 1, 3, 0, 1, 2};
    for (const double side : {1.0, -1.0}) {
        MeshBuffer3D fill;
        fill.addPolygonFill(xy, triangles, QPointF(), 200.0, Qt::white, 1.0, 1.0, side);
        ASSERT_EQ(fill.indices.size(), 6u);
        const auto at = [&fill](std::uint32_t i) {
            return glm::vec3(fill.vertices[i * 10], fill.vertices[i * 10 + 1], fill.vertices[i * 10 + 2]);
        };
        const glm::vec3 n = glm::cross(at(fill.indices[4]) - at(fill.indices[3]), at(fill.indices[5]) - at(fill.indices[3]));
        EXPECT_GT(n.y * side, 0.0f) << side;
        EXPECT_FLOAT_EQ(at(0).y, 200.0f);
    }
}

} // namespace
