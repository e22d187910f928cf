// PDF pages: a real PDF written by Qt is embedded in the store and drawn as a
// raster whose longer side is 4096 pixels, mapped onto the page rectangle; a
// turn moves only the quad; a missing asset or page draws nothing (and warns),
// and a cleared asset id keeps the last raster.

#include "ProviderTestSupport.h"

#include "render2d/PdfViewProvider.h"
#include "scene/data/PdfObject.h"
#include "store/DocumentStore.h"


#include <gtest/gtest.h>

#include <numbers>

namespace {

using ProviderTest::Scene;

// A one-page PDF of 842 x 595 points: a red left half.
QByteArray pdfTestFile()
{
    return ProviderTest::pdfFile(QSizeF(842, 595), QRectF(0, 0, 421, 595), QColor(220, 0, 0));
}

TEST(PdfViewProviderTest, PageRasterQuadAndFailures)
{
    Scene scene;
    Vorn::DocumentStore store;
    const QString assetId = store.assetStore().storeRawAsset(pdfTestFile(), QStringLiteral("application/pdf"),
                                                             QStringLiteral("plan.pdf"));
    ASSERT_FALSE(assetId.isEmpty());
    scene.providers.setDocumentStore(&store);
    auto *page = scene.make<Vorn::PdfObject>([&](Vorn::PdfObject &p) {
        p.widthAttribute().set(8420.0);
        p.heightAttribute().set(5950.0);
        p.pageNumberAttribute().set(1);
        p.sourceAssetIdAttribute().set(assetId);
        p.locationAttribute().set(10000, 0, 0);
    });
    auto *provider = qobject_cast<Vorn::PdfViewProvider *>(scene.providers.provider(page->id()));
    ASSERT_NE(provider, nullptr);
    Vorn::Renderable2D *r = scene.primary(page);
    ASSERT_EQ(r->image.size(), QSize(4096, 2894));
    EXPECT_EQ(r->fillMode, 3);
    EXPECT_FALSE(r->strokeEnabled);
    EXPECT_TRUE(ProviderTest::near(r->image.pixelColor(100, 1000), QColor(220, 0, 0), 6));
    const QColor right = r->image.pixelColor(4000, 1000); // the page itself is not painted: clear or white
    EXPECT_TRUE(right.alpha() < 8 || ProviderTest::near(right, QColor(255, 255, 255), 6));
    EXPECT_EQ(r->imageQuad[0], QPointF(10000 - 4210, -2975));

    // The software path shows the page where the object is.
    const QImage picture = scene.picture(QRectF(5000, -3000, 10000, 6000), 100.0);
    EXPECT_TRUE(ProviderTest::near(picture.pixelColor(20, 30), QColor(220, 0, 0), 8));
    EXPECT_TRUE(ProviderTest::near(picture.pixelColor(80, 30), QColor(255, 255, 255), 8));

    // A quarter turn turns the quad, without rendering again.
    scene.edit([&] { page->rotationAttribute().set(0, 0, std::numbers::pi / 2); });
    EXPECT_EQ(provider->renderCount(), 1);
    EXPECT_NEAR(r->imageQuad[0].x(), 10000 + 2975, 1e-6);
    EXPECT_NEAR(r->imageQuad[0].y(), -4210, 1e-6);

    // A cleared id keeps the raster; page 0 and a missing asset draw nothing.
    scene.edit([&] { page->sourceAssetIdAttribute().set(QString()); });
    EXPECT_EQ(r->fillMode, 3);
    scene.edit([&] {
        page->sourceAssetIdAttribute().set(assetId);
        page->pageNumberAttribute().set(0);
    });
    EXPECT_EQ(r->fillMode, 0);
    EXPECT_FALSE(r->hasImageQuad);
    EXPECT_FALSE(r->path.isEmpty()); // still picks
    scene.edit([&] {
        page->pageNumberAttribute().set(1);
        page->sourceAssetIdAttribute().set(QStringLiteral("00000000-0000-0000-0000-0000000000aa"));
    });
    EXPECT_EQ(r->fillMode, 0);
    scene.providers.clear();
}

} // namespace
