// The 2D provider base: z order from layer, department, elevation and sort key;
// visibility from the opacity override, the category filter and the parent
// groups; stroke and fill style from the attributes (class colours, textures,
// gradients, highlight); related objects re-sort without a geometry rebuild;
// the destructor removes every renderable.

#include "ProviderTestSupport.h"

#include "render2d/FillGradient.h"
#include "render2d/RectangleViewProvider.h"
#include "render2d/ViewProviderPhaseTiming.h"
#include "render2d/ViewProviderStyle.h"
#include "render2d/ViewProviderZOrder.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneGroup.h"
#include "store/DocumentStore.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ProviderTest::Scene;
using Vorn::RectangleObject;

RectangleObject *baseTestBox(Scene &scene, const QRectF &rect)
{
    return scene.make<RectangleObject>([&](RectangleObject &r) {
        r.corner1Attribute().set(rect.left(), rect.top(), 0.0);
        r.corner2Attribute().set(rect.right(), rect.bottom(), 0.0);
        r.strokeFill().strokeWidth.set(10.0);
        r.strokeFill().strokeColor.set(qint32(0xff102030));
        r.strokeFill().fillColor.set(qint32(0xff80a0c0));
        r.strokeFill().isClosed.set(true);
        r.strokeFill().fillOpacity.set(1.0);
    });
}

TEST(ViewProviderBaseTest, ZOrderFollowsLayerDepartmentElevationAndSortKey)
{
    Scene scene;
    Vorn::DesignLayer *layer = scene.document.addDesignLayer(QStringLiteral("Rigging"));
    Vorn::Department *department = scene.document.addDepartment(QStringLiteral("Sound"));
    scene.edit([&] {
        layer->stackOrderAttribute().set(300);
        department->stackOrderAttribute().set(-5);
    });
    RectangleObject *box = baseTestBox(scene, QRectF(0, 0, 100, 100));
    scene.edit([&] {
        box->designLayerLink().set(layer);
        box->departmentLink().set(department);
    });
    EXPECT_EQ(scene.primary(box)->zBand, 32640); // L clamped to 255, D to 0

    struct Elevation
    {
        double z;
        double term;
    };
    for (const Elevation e : {Elevation{-250000.0, 0.0}, Elevation{250000.0, 1000000.0}, Elevation{0.0, 500000.0}}) {
        scene.edit([&] {
            box->locationAttribute().set(0.0, 0.0, e.z);
            box->sortKeyAttribute().set(QString());
        });
        EXPECT_DOUBLE_EQ(scene.primary(box)->z, 32640.0 * 2000000.0 + e.term) << e.z;
    }

    // Same layer, department and elevation: the sort key decides.
    RectangleObject *lower = baseTestBox(scene, QRectF(0, 0, 10, 10));
    RectangleObject *upper = baseTestBox(scene, QRectF(0, 0, 10, 10));
    scene.edit([&] {
        lower->sortKeyAttribute().set(QStringLiteral("b"));
        upper->sortKeyAttribute().set(QStringLiteral("c"));
    });
    EXPECT_LT(scene.primary(lower)->z, scene.primary(upper)->z);
}

TEST(ViewProviderBaseTest, ZOffsetOverrideAndHiddenParentGroup)
{
    Scene scene;
    RectangleObject *box = baseTestBox(scene, QRectF(0, 0, 100, 100));
    auto *provider = dynamic_cast<Vorn::SceneObject2DViewProvider *>(scene.providers.provider(box->id()));
    ASSERT_NE(provider, nullptr);
    Vorn::Renderable2D *r = scene.primary(box);
    const double z0 = r->z;

    provider->setZOffset(4000000.0);
    EXPECT_DOUBLE_EQ(r->z, z0 + 4000000.0);
    EXPECT_EQ(r->zBand, Vorn::zBandOf(z0 + 4000000.0));
    r->z = 1.0; // the same offset again writes nothing
    provider->setZOffset(4000000.0);
    EXPECT_DOUBLE_EQ(r->z, 1.0);

    provider->setOpacityOverride(0.0);
    EXPECT_FALSE(r->visible);
    EXPECT_DOUBLE_EQ(r->opacity, 0.0);
    provider->setOpacityOverride(-1.0);
    EXPECT_TRUE(r->visible);
    EXPECT_DOUBLE_EQ(r->opacity, 1.0);

    auto *group = scene.make<Vorn::SceneGroup>();
    scene.edit([&] {
        group->appendChild(box);
        group->visibleAttribute().set(false);
    });
    provider->refreshVisibility();
    EXPECT_FALSE(r->visible);
    EXPECT_DOUBLE_EQ(r->opacity, 1.0);
}

TEST(ViewProviderBaseTest, StrokeAndFillStyleTable)
{
    Scene scene;
    RectangleObject *box = baseTestBox(scene, QRectF(0, 0, 100, 100));
    Vorn::Renderable2D *r = scene.primary(box);

    struct Stroke
    {
        double width;
        int style;
        bool enabled;
        double pixels;
        int dash;
    };
    const Stroke strokes[] = {{0.0, 0, false, 1.0, 0}, {1.0, 1, true, 1.0, 1},
                              {50.0, 4, true, 18.897637795275593, 4}, {10.0, 5, true, 3.7795275590551185, 0},
                              {10.0, -1, true, 3.7795275590551185, 0}};
    for (const Stroke &s : strokes) {
        scene.edit([&] {
            box->strokeFill().strokeWidth.set(s.width);
            box->strokeFill().strokeStyle.set(s.style);
        });
        EXPECT_EQ(r->strokeEnabled, s.enabled) << s.width;
        EXPECT_NEAR(r->strokeWidth, s.pixels, 1e-12) << s.width;
        EXPECT_EQ(r->strokeDash, s.dash) << s.style;
    }

    // Open shapes are never filled; a texture without id falls back to solid.
    scene.edit([&] { box->strokeFill().isClosed.set(false); });
    EXPECT_EQ(r->fillMode, 0);
    scene.edit([&] {
        box->strokeFill().isClosed.set(true);
        box->strokeFill().fillType.set(1);
    });
    EXPECT_EQ(r->fillMode, 1);
    EXPECT_EQ(r->fillColor, QColor::fromRgba(0xff80a0c0));

    // The class colours replace the object's when asked for.
    Vorn::ObjectType *type = scene.document.addObjectType(QStringLiteral("Scenery"));
    scene.edit([&] {
        type->strokeColourAttribute().set(qint32(0xffff0000));
        type->fillColourAttribute().set(qint32(0xff00ff00));
        box->objectTypeLink().set(type);
        box->strokeFill().useClassStrokeColor.set(true);
        box->strokeFill().useClassFillColor.set(true);
        box->strokeFill().fillType.set(0);
    });
    EXPECT_EQ(r->strokeColor, QColor(255, 0, 0));
    EXPECT_EQ(r->fillColor, QColor(0, 255, 0));

    // A highlight changes the stroke only, and goes back.
    auto *provider = scene.providers.provider(box->id());
    provider->setHighlighted(true);
    EXPECT_EQ(r->strokeColor, QColor(0x1B, 0x1D, 0x1F)); // no widget application: the Light palette
    EXPECT_EQ(r->fillColor, QColor(0, 255, 0));
    provider->setHighlighted(false);
    EXPECT_EQ(r->strokeColor, QColor(255, 0, 0));
}

TEST(ViewProviderBaseTest, GradientAndTextureFills)
{
    Scene scene;
    Vorn::DocumentStore store;
    QImage checker(8, 8, QImage::Format_RGBA8888);
    checker.fill(QColor(200, 20, 20));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(checker.save(&buffer, "PNG"));
    const QString textureId = store.assetStore().storeImageData(png, QStringLiteral("red"));
    ASSERT_FALSE(textureId.isEmpty());
    scene.providers.setDocumentStore(&store);

    RectangleObject *box = baseTestBox(scene, QRectF(0, 0, 100, 100));
    Vorn::Renderable2D *r = scene.primary(box);
    scene.edit([&] {
        box->strokeFill().fillType.set(1);
        box->strokeFill().fillTextureId.set(textureId);
        box->strokeFill().fillOpacity.set(0.5);
    });
    EXPECT_EQ(r->fillMode, 3);
    EXPECT_EQ(r->image.size(), QSize(8, 8));
    EXPECT_EQ(r->image.format(), QImage::Format_RGBA8888);
    EXPECT_DOUBLE_EQ(r->fillOpacity, 0.5);
    const qint64 key = r->image.cacheKey();
    scene.edit([&] { box->strokeFill().strokeWidth.set(20.0); }); // same texture: the image is kept
    EXPECT_EQ(r->image.cacheKey(), key);

    // A missing texture falls back to the fill colour (with one warning).
    scene.edit([&] { box->strokeFill().fillTextureId.set(QStringLiteral("00000000-0000-0000-0000-00000000beef")); });
    EXPECT_EQ(r->fillMode, 1);

    Vorn::FillGradient gradient = Vorn::FillGradient::twoColour(QColor(255, 0, 0), QColor(0, 0, 255));
    scene.edit([&] {
        box->strokeFill().fillType.set(2);
        box->strokeFill().fillGradient.set(Vorn::fillGradientToJson(gradient));
    });
    EXPECT_EQ(r->fillMode, 3);
    ASSERT_EQ(r->image.size(), QSize(256, 256));
    EXPECT_TRUE(ProviderTest::near(r->image.pixelColor(1, 128), QColor(255, 0, 0), 6));
    EXPECT_TRUE(ProviderTest::near(r->image.pixelColor(254, 128), QColor(0, 0, 255), 6));

    // No stops: solid.
    scene.edit([&] { box->strokeFill().fillGradient.set(QStringLiteral("{\"stops\":[]}")); });
    EXPECT_EQ(r->fillMode, 1);
    scene.providers.clear();
}

TEST(ViewProviderBaseTest, RelatedObjectsResortWithoutGeometryRebuild)
{
    Scene scene;
    Vorn::DesignLayer *layer = scene.document.addDesignLayer(QStringLiteral("Set"));
    RectangleObject *box = baseTestBox(scene, QRectF(0, 0, 100, 100));
    scene.edit([&] { box->designLayerLink().set(layer); });
    Vorn::Renderable2D *r = scene.primary(box);
    EXPECT_EQ(r->zBand, 0);

    Vorn::ViewProviderPhaseTiming &timing = Vorn::viewProviderPhaseTiming();
    timing.enabled = true;
    timing.reset();
    scene.edit([&] { layer->stackOrderAttribute().set(3); });
    EXPECT_EQ(r->zBand, 3 * 128);
    EXPECT_EQ(timing.count, 0u); // no geometry rebuild
    scene.edit([&] { layer->visibilityAttribute().set(0.0); });
    EXPECT_FALSE(r->visible);
    timing.enabled = false;
}

TEST(ViewProviderBaseTest, DestructionRemovesTheRenderables)
{
    Scene scene;
    RectangleObject *box = baseTestBox(scene, QRectF(0, 0, 100, 100));
    const Vorn::UniqueId id = box->id();
    ASSERT_NE(scene.renderer.getRenderable(id, false), nullptr);
    scene.edit([&] { scene.document.removeObject(id); });
    EXPECT_EQ(scene.renderer.getRenderable(id, false), nullptr);
    scene.document.undo();
    EXPECT_NE(scene.renderer.getRenderable(id, false), nullptr);
}

} // namespace
