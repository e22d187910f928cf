// Reshape grips in the real 3D window: a single selected rectangle offers its
// four corners and four edge midpoints, an extruded outline also its top and
// height grips; two selected objects, or a drawing tool, offer none. The
// grips are drawn where the camera sees their points, and the grip under the
// hovering pointer lights up.

#include "Viewport3DTestSupport.h"

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/SceneGroup.h"
#include "tools/RectangleTool.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class ReshapeGrips : public Viewport3DFixture
{
protected:
    QStringList ids() const
    {
        QStringList out;
        for (const QVariant &grip : viewport->reshapeHandles())
            out.append(grip.toMap().value(QStringLiteral("id")).toString());
        return out;
    }
    glm::dvec3 worldOf(const QString &id) const
    {
        for (const QVariant &grip : viewport->reshapeHandles()) {
            const QVariantMap map = grip.toMap();
            if (map.value(QStringLiteral("id")).toString() == id)
                return viewport->toWorld(QVector3D(map[QStringLiteral("x")].toFloat(), map[QStringLiteral("y")].toFloat(),
                                                   map[QStringLiteral("z")].toFloat()));
        }
        return glm::dvec3(std::nan(""));
    }
    static bool isColour(const QColor &c, const QColor &want) { return colourNear(c, want, 40); }
};

TEST_F(ReshapeGrips, ARectangleOffersCornerAndEdgeGripsDrawnWhereTheyLie)
{
    RectangleObject *rect = filledRectangle(QRectF(-10000, -5000, 20000, 10000), 0xff808080);
    rebuild();
    const CameraProjection camera = setCamera(0.0, -90.0, 80000.0, {0, 0, 0}, true);
    canvas->setSelectedObjects({rect});
    ASSERT_TRUE(viewport->reshapeActive());
    EXPECT_EQ(ids(), QStringList({"reshape:v:0", "reshape:v:1", "reshape:v:2", "reshape:v:3", "reshape:e:0",
                                  "reshape:e:1", "reshape:e:2", "reshape:e:3"}));
    // The corners are the rectangle's.
    QList<QPointF> corners;
    for (int i = 0; i < 4; ++i) {
        const glm::dvec3 w = worldOf(QStringLiteral("reshape:v:%1").arg(i));
        corners.append(QPointF(w.x, w.y));
        EXPECT_NEAR(std::abs(w.x), 10000.0, 1e-3);
        EXPECT_NEAR(std::abs(w.y), 5000.0, 1e-3);
    }
    // Drawn blue at the projected corner; hovering lights it up.
    const QPoint corner = camera.project({corners[0].x(), corners[0].y(), 0}).toPoint();
    VORN_ASSERT_SOON(isColour(grab().pixelColor(corner), QColor(0x46, 0x82, 0xff)));
    QTest::mouseMove(viewport->quickViewWindow(), corner + QPoint(40, 40));
    QTest::mouseMove(viewport->quickViewWindow(), corner);
    VORN_ASSERT_SOON(viewport->reshapeActiveHandle() == QStringLiteral("reshape:v:0"));
    VORN_EXPECT_SOON(isColour(grab().pixelColor(corner), QColor(0x9e, 0xcb, 0xff)));

    // A drawing tool offers none.
    RectangleTool tool;
    canvas->setActiveTool(&tool);
    viewport->rebuildReshapeHandles();
    EXPECT_FALSE(viewport->reshapeActive());
    EXPECT_TRUE(viewport->reshapeHandles().isEmpty());
    canvas->setActiveTool(nullptr);
}

TEST_F(ReshapeGrips, ExtrudedOutlinesAddTopAndHeightGripsPlainGroupsDoNot)
{
    RectangleObject *rect = filledRectangle(QRectF(0, 0, 4000, 2000), 0xff808080);
    document->openTransaction(QStringLiteral("Extrude"));
    rect->extrudeHeightAttribute().set(2500.0);
    ComputedGeometryObject *solid = ComputedGeometryObject::wrap(rect, document.get());
    document->commitTransaction();
    ASSERT_TRUE(solid);
    rebuild();
    canvas->setSelectedObjects({solid});
    const QStringList extruded = ids();
    EXPECT_EQ(extruded.size(), 8 + 8 + 4);
    EXPECT_TRUE(extruded.contains(QStringLiteral("reshape:te:3")));
    EXPECT_NEAR(worldOf(QStringLiteral("reshape:tv:0")).z - worldOf(QStringLiteral("reshape:v:0")).z, 2500.0, 1e-3);
    EXPECT_NEAR(worldOf(QStringLiteral("reshape:zv:0")).z - worldOf(QStringLiteral("reshape:v:0")).z, 1250.0, 1e-3);

    RectangleObject *other = filledRectangle(QRectF(8000, 0, 2000, 2000), 0xff808080);
    document->openTransaction(QStringLiteral("Group"));
    other->extrudeHeightAttribute().set(900.0);
    auto *group = document->createObject<SceneGroup>();
    group->appendChild(other);
    document->commitTransaction();
    canvas->enterGroupEdit(group);
    canvas->setSelectedObjects({other});
    EXPECT_EQ(ids().size(), 8) << "an ordinary group does not extrude its member";
    canvas->exitAllContainerEdits();

    canvas->setSelectedObjects({solid, group});
    EXPECT_FALSE(viewport->reshapeActive()) << "two objects offer no vertex grips";
    viewport->reshapeHover(QStringLiteral("gizmo:move:x"));
    EXPECT_TRUE(viewport->reshapeActiveHandle().isEmpty());
}

} // namespace
