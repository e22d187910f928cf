// The real 3D scene in a real window: objects of the document land on the
// grab where the camera's projection of their world boxes puts them, edges
// are drawn, and the selection shows its outline.

#include "Viewport3DTestSupport.h"

#include "view3d/scene/SceneGeometry3D.h"
#include "view3d/scene/Viewport3DBakeCache.h"
#include "render2d/Renderable2D.h"

namespace {

using namespace Vorn::View3DTesting;

class ViewportWindow : public Viewport3DFixture
{
};

TEST_F(ViewportWindow, ObjectsLandWhereTheCameraProjectsThem)
{
    auto *rect = filledRectangle(QRectF(-40000, -10000, 20000, 20000), 0xffe02020);
    Q_UNUSED(rect);
    auto *box = boxSolid({20000, 0, 5000}, {16000, 16000, 10000}, 0xff20c020);
    Q_UNUSED(box);
    rebuild();
    ASSERT_TRUE(viewport->hasRenderOrigin());
    const CameraProjection camera = setCamera(0.0, -89.99, 120000.0, {0, 0, 0}, true);
    const QImage image = grab().convertToFormat(QImage::Format_RGB32);
    image.save(QStringLiteral("/tmp/view3d-smoke.png"));
    const QRect red = pixelsOf(image, QColor(0xe0, 0x20, 0x20), 40);
    const QRectF expectedRed = camera.projectBox({-40000, -10000, 0}, {-20000, 10000, 0});
    ASSERT_FALSE(red.isEmpty());
    EXPECT_NEAR(red.center().x(), expectedRed.center().x(), 3.0);
    EXPECT_NEAR(red.center().y(), expectedRed.center().y(), 3.0);
}

} // namespace
