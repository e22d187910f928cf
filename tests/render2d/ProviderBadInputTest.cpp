// Bad input never crashes a provider or the frames drawn from it: objects
// with coordinates that are not numbers or lie far out draw nothing and warn
// once each; degenerate shapes (empty point lists, loops of two points, zero
// radii) draw nothing silently; missing textures, symbols, assets and PDF
// pages fall back to a fill colour, a placeholder or nothing, with one
// warning where something the drawing names is missing.

#include "ProviderTestSupport.h"

#include "render2d/SceneObject2DViewProvider.h"
#include "scene/data/Actor.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/CircleObject.h"
#include "scene/data/HatchObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/PdfObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SplineObject.h"
#include "scene/data/TextObject.h"
#include "store/DocumentStore.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <limits>

namespace {

using ProviderTest::Scene;

QStringList &badInputWarnings()
{
    static QStringList warnings;
    return warnings;
}

void badInputHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        badInputWarnings().append(message);
}

// Collects the warnings issued while it lives.
class BadInputWarnings
{
public:
    BadInputWarnings()
    {
        badInputWarnings().clear();
        m_previous = qInstallMessageHandler(&badInputHandler);
    }
    ~BadInputWarnings() { qInstallMessageHandler(m_previous); }
    int count(const QString &part) const
    {
        int n = 0;
        for (const QString &w : std::as_const(badInputWarnings()))
            n += w.contains(part) ? 1 : 0;
        return n;
    }
    int total() const { return int(badInputWarnings().size()); }

private:
    QtMessageHandler m_previous = nullptr;
};

// Draws everything: a software frame and a CPU geometry build of the scene.
void badInputDraw(Scene &scene)
{
    scene.renderer.buildCpuGeometry(0.01, QRectF());
    (void)scene.picture(QRectF(-10000, -10000, 40000, 40000), 200.0);
}

TEST(ProviderBadInputTest, NonFiniteAndFarCoordinatesDrawNothingAndWarnOnce)
{
    Scene scene;
    BadInputWarnings warnings;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto *rect = scene.make<Vorn::RectangleObject>([&](Vorn::RectangleObject &r) {
        r.corner1Attribute().set(0, 0, 0);
        r.corner2Attribute().set(nan, 100, 0);
        r.strokeFill().strokeWidth.set(10);
    });
    auto *moved = scene.make<Vorn::LineObject>([&](Vorn::LineObject &l) {
        l.endPointAttribute().set(100, 0, 0);
        l.locationAttribute().set(nan, nan, 0);
    });
    auto *far = scene.make<Vorn::LineObject>([](Vorn::LineObject &l) { l.endPointAttribute().set(1e20, 0, 0); });
    auto *text = scene.make<Vorn::TextObject>([&](Vorn::TextObject &t) {
        t.richTextAttribute().set(QStringLiteral("<p>x</p>"));
        t.widthAttribute().set(1e300);
        t.fontSizeAttribute().set(nan);
    });
    badInputDraw(scene);
    for (const Vorn::DocumentObject *o : {static_cast<const Vorn::DocumentObject *>(rect),
                                          static_cast<const Vorn::DocumentObject *>(moved),
                                          static_cast<const Vorn::DocumentObject *>(far),
                                          static_cast<const Vorn::DocumentObject *>(text)}) {
        const Vorn::Renderable2D *r = scene.primary(o);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(Vorn::SceneObject2DViewProvider::isDrawableRect(r->bounds)) << o->typeName().toStdString();
        EXPECT_EQ(warnings.count(o->id().toString()), 1) << o->typeName().toStdString();
    }
    EXPECT_TRUE(scene.primary(far)->path.isEmpty());
    EXPECT_FALSE(scene.primary(far)->strokeEnabled);

    // Further rebuilds draw nothing new and do not warn again.
    scene.edit([&] { far->strokeFill().strokeWidth.set(20); });
    scene.edit([&] { rect->strokeFill().strokeWidth.set(20); });
    badInputDraw(scene);
    EXPECT_EQ(warnings.count(far->id().toString()), 1);
    EXPECT_EQ(warnings.count(rect->id().toString()), 1);
    // Back in range: drawn again.
    scene.edit([&] { far->endPointAttribute().set(100, 0, 0); });
    EXPECT_EQ(scene.primary(far)->path.boundingRect(), QRectF(0, 0, 100, 0));
}

TEST(ProviderBadInputTest, DegenerateShapesDrawNothingSilently)
{
    Scene scene;
    BadInputWarnings warnings;
    auto *polyline = scene.make<Vorn::PolylineObject>();
    auto *spline = scene.make<Vorn::SplineObject>([](Vorn::SplineObject &s) { s.strokeFill().isClosed.set(true); });
    auto *hatch = scene.make<Vorn::HatchObject>([](Vorn::HatchObject &h) {
        h.pointsAttribute().set({{0, 0, 0}, {1, 1, 0}});
        h.loopSizesAttribute().set({2, 5, -3, 1e300});
    });
    auto *circle = scene.make<Vorn::CircleObject>([](Vorn::CircleObject &c) { c.radiusAttribute().set(-5); });
    badInputDraw(scene);
    for (const Vorn::DocumentObject *o : {static_cast<const Vorn::DocumentObject *>(polyline),
                                          static_cast<const Vorn::DocumentObject *>(spline),
                                          static_cast<const Vorn::DocumentObject *>(hatch),
                                          static_cast<const Vorn::DocumentObject *>(circle)})
        EXPECT_TRUE(scene.primary(o)->path.isEmpty()) << o->typeName().toStdString();
    EXPECT_EQ(warnings.total(), 0);
}

TEST(ProviderBadInputTest, MissingAssetsFallBack)
{
    Scene scene;
    Vorn::DocumentStore store;
    scene.providers.setDocumentStore(&store);
    BadInputWarnings warnings;
    const Vorn::UniqueId gone = Vorn::UniqueId::create();
    auto *item = scene.make<Vorn::AssetInstance>([&](Vorn::AssetInstance &a) {
        a.symbolAssetLink().setValue(gone.toString()); // names an asset that is not there
    });
    auto *actor = scene.make<Vorn::Actor>([&](Vorn::Actor &a) {
        a.assetDefLink().setValue(gone.toString());
        a.locationAttribute().set(500, 500, 0);
    });
    auto *page = scene.make<Vorn::PdfObject>([](Vorn::PdfObject &p) {
        p.widthAttribute().set(100);
        p.heightAttribute().set(100);
        p.pageNumberAttribute().set(3);
        p.sourceAssetIdAttribute().set(QStringLiteral("not-an-asset"));
    });
    auto *textured = scene.make<Vorn::RectangleObject>([](Vorn::RectangleObject &r) {
        r.corner2Attribute().set(100, 100, 0);
        r.strokeFill().fillType.set(1);
        r.strokeFill().fillTextureId.set(QStringLiteral("missing-texture"));
        r.strokeFill().isClosed.set(true);
    });
    QCoreApplication::processEvents();
    badInputDraw(scene);
    EXPECT_EQ(scene.primary(item)->path.boundingRect(), QRectF(-500, -500, 1000, 1000)); // the box placeholder
    EXPECT_EQ(scene.primary(actor)->path.boundingRect(), QRectF(450, 450, 100, 100));   // the proxy square
    EXPECT_EQ(scene.primary(page)->fillMode, 0);
    EXPECT_EQ(scene.primary(textured)->fillMode, 1);
    scene.edit([&] { page->locationAttribute().set(10, 10, 0); });
    scene.edit([&] { textured->locationAttribute().set(10, 10, 0); });
    EXPECT_EQ(warnings.count(QStringLiteral("not-an-asset")), 1);
    EXPECT_EQ(warnings.count(QStringLiteral("missing-texture")), 1);
    scene.providers.clear();
}

} // namespace
