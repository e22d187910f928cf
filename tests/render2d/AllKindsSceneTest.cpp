// One document with an object of every drawable kind, turned into renderables
// by its providers: per kind, the renderables' bounds lie in the kind's cell
// and chosen pixels of a software frame show the kind's colours; the same
// cells drawn through QRhi (OpenGL under Xvfb) agree with the software frames
// within the renderer's tolerance of 8 per channel away from anti-aliased
// edges (99 % of those pixels), and show the same probe colours.

#include "AllKindsScene.h"
#include "GpuTestSupport.h"
#include "RenderTestSupport.h"
#include "SoftwarePaintTestSupport.h"

#include "render2d/Camera2D.h"
#include "render2d/DerivedRenderableId.h"

#include <gtest/gtest.h>

namespace {

// allKindsInked: whether the renderable puts any colour down (composites keep
// unused children, such as empty labels, that draw nothing).
bool allKindsInked(const Vorn::Renderable2D &r)
{
    if (!r.isDrawable())
        return false;
    if ((r.fillMode == 1 && r.fillColor.alpha() > 0) || (r.strokeEnabled && r.strokeColor.alpha() > 0)
        || r.hasProjectedContent())
        return true;
    if (r.fillMode == 3 && !r.image.isNull()) {
        for (int y = 0; y < r.image.height(); ++y)
            for (int x = 0; x < r.image.width(); ++x)
                if (qAlpha(r.image.pixel(x, y)) > 0)
                    return true;
    }
    return false;
}

// allKindsBounds: the union of the bounds of the object's inked renderables
// (its own, its derived pieces, those it owns) and of its group members'.
QRectF allKindsBounds(Vorn::Scene2DRenderer &renderer, const Vorn::DocumentObject *object, int depth = 0)
{
    QRectF united;
    auto add = [&united](const Vorn::Renderable2D *r) {
        if (r && allKindsInked(*r))
            Vorn::uniteBounds(united, r->bounds);
    };
    add(renderer.getRenderable(object->id(), false));
    for (const auto &[id, r] : renderer.renderables)
        if (r->ownerId == object->id() && id != object->id())
            add(r);
    for (quint32 salt : {Vorn::kLeaderLineSalt, Vorn::kLeaderMarkerSalt, Vorn::kDetachedFrameSalt})
        add(renderer.getRenderable(Vorn::derivedRenderableId(object->id(), salt), false));
    if (const auto *group = qobject_cast<const Vorn::SceneGroup *>(object); group && depth < 8)
        for (const Vorn::DocumentObject *child : group->childrenLinks().targets())
            if (child)
                Vorn::uniteBounds(united, allKindsBounds(renderer, child, depth + 1));
    return united;
}

int allKindsInkPixels(const QImage &image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += ProviderTest::near(image.pixelColor(x, y), Qt::white, 12) ? 0 : 1;
    return ink;
}

constexpr int kAllKindsSide = 64;

Vorn::Camera2D allKindsCamera(int cell)
{
    return RenderTest::camera(AllKinds::cellRect(cell).center(), kAllKindsSide / AllKinds::kCell, 0.0, kAllKindsSide,
                              kAllKindsSide);
}

TEST(AllKindsSceneTest, EveryKindDrawsInItsCell)
{
    AllKinds::Document doc;
    Vorn::Scene2DRenderer &renderer = doc.scene.renderer;
    QSet<QString> kinds;
    for (const AllKinds::Probe &probe : std::as_const(doc.probes)) {
        SCOPED_TRACE(probe.kind.toStdString());
        kinds.insert(probe.object->typeName());
        ASSERT_NE(doc.scene.providers.provider(probe.object->id()), nullptr);
        const QRectF bounds = allKindsBounds(renderer, probe.object);
        EXPECT_FALSE(bounds.isNull());
        const QRectF cell = AllKinds::cellRect(probe.cell).adjusted(-1, -1, 1, 1);
        if (probe.kind == QLatin1String("ConstructionLineObject"))
            EXPECT_GE(bounds.right(), 5e7 - 1); // a ray to the edge of the drawable square
        else
            EXPECT_TRUE(cell.left() <= bounds.left() && bounds.right() <= cell.right() && cell.top() <= bounds.top()
                        && bounds.bottom() <= cell.bottom())
                << bounds.x() << "," << bounds.y() << " " << bounds.width() << "x"
                                               << bounds.height();

        const QImage frame = RenderTest::softwareReference(renderer, allKindsCamera(probe.cell), Qt::white);
        EXPECT_GT(allKindsInkPixels(frame), 20);
        if (probe.colour.isValid()) {
            const QPoint pixel(int(probe.at.x() * (kAllKindsSide - 1)), int(probe.at.y() * (kAllKindsSide - 1)));
            EXPECT_TRUE(ProviderTest::near(frame.pixelColor(pixel), probe.colour, probe.tolerance))
                << frame.pixelColor(pixel).name().toStdString() << " at " << pixel.x() << "," << pixel.y();
        }
    }
    // The drawable kinds of the document, each with a provider.
    for (const char *kind : {"LineObject", "ArcObject", "CircleObject", "SphereObject", "EllipseObject",
                             "RectangleObject", "PolylineObject", "SplineObject", "PointObject", "HatchObject",
                             "TextObject", "DataTag", "DataTagInstance", "DimensionLinearObject", "SceneGroup",
                             "PdfObject", "AssetInstance", "EquipmentObject", "Actor", "Annotation", "ScaleBar",
                             "TitleBlock", "ConstructionLineObject"})
        EXPECT_TRUE(kinds.contains(QString::fromLatin1(kind))) << kind;

    // A text tag's leader and a tilted object's projected art.
    const AllKinds::Probe *tag = nullptr;
    const AllKinds::Probe *tilted = nullptr;
    for (const AllKinds::Probe &p : std::as_const(doc.probes)) {
        tag = p.kind == QLatin1String("DataTag") ? &p : tag;
        tilted = p.kind == QLatin1String("RectangleObject tilted") ? &p : tilted;
    }
    EXPECT_NE(renderer.getRenderable(Vorn::derivedRenderableId(tag->object->id(), Vorn::kLeaderLineSalt), false),
              nullptr);
    EXPECT_TRUE(renderer.getRenderable(tilted->object->id(), false)->hasProjectedContent());
}

TEST(AllKindsSceneTest, GpuFramesAgreeWithSoftwareFrames)
{
    GpuTest::Target target;
    if (!target.makeGl())
        GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server, e.g. xvfb-run)";
    AllKinds::Document doc;
    Vorn::Scene2DRenderer &renderer = doc.scene.renderer;
    renderer.switchesRead = true;
    renderer.initResources(target.rhi.get(), target.renderPass, 1);
    for (const AllKinds::Probe &probe : std::as_const(doc.probes)) {
        SCOPED_TRACE(probe.kind.toStdString());
        const Vorn::Camera2D camera = allKindsCamera(probe.cell);
        QRhiCommandBuffer *cb = nullptr;
        ASSERT_EQ(target.rhi->beginOffscreenFrame(&cb), QRhi::FrameOpSuccess);
        renderer.render(cb, target.rt, camera, Qt::white, QSize(kAllKindsSide, kAllKindsSide), 1.0, {}, {});
        ASSERT_EQ(target.rhi->endOffscreenFrame(), QRhi::FrameOpSuccess);
        const QImage gpu = target.image().convertToFormat(QImage::Format_RGBA8888);
        const QImage software =
            RenderTest::softwareReference(renderer, camera, Qt::white).convertToFormat(QImage::Format_RGBA8888);
        // Anti-aliased edges differ (the software painter covers by area, the
        // GPU by sample, and stroke widths round differently): an edge pixel
        // is one whose software colour differs from a neighbour's. Away from
        // edges the frames agree within 8 per channel.
        int inner = 0;
        int innerNear = 0;
        int near = 0;
        for (int y = 0; y < kAllKindsSide; ++y) {
            for (int x = 0; x < kAllKindsSide; ++x) {
                const bool same = RenderTest::colourNear(gpu.pixelColor(x, y), software.pixelColor(x, y), 8);
                near += same ? 1 : 0;
                bool edge = false;
                for (int dy = -1; dy <= 1 && !edge; ++dy)
                    for (int dx = -1; dx <= 1 && !edge; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < kAllKindsSide && ny < kAllKindsSide)
                            edge = !RenderTest::colourNear(software.pixelColor(x, y), software.pixelColor(nx, ny), 8);
                    }
                if (!edge) {
                    ++inner;
                    innerNear += same ? 1 : 0;
                }
            }
        }
        EXPECT_GE(double(innerNear) / std::max(inner, 1), 0.99);
        EXPECT_GE(double(near) / (kAllKindsSide * kAllKindsSide), 0.8); // text-heavy cells are mostly edges
        if (probe.colour.isValid()) {
            const QPoint pixel(int(probe.at.x() * (kAllKindsSide - 1)), int(probe.at.y() * (kAllKindsSide - 1)));
            EXPECT_TRUE(RenderTest::colourNear(gpu.pixelColor(pixel), probe.colour, probe.tolerance))
                << gpu.pixelColor(pixel).name().toStdString();
        }
    }
    doc.scene.providers.clear();
    renderer.releaseResources();
}

} // namespace
