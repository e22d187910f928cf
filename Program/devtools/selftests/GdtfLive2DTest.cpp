#include "devtools/selftests/GdtfLive2DTest.h"

#include "devtools/selftests/GdtfSelfTestScene.h"
#include "devtools/selftests/SelfTestOutput.h"
#include "io/gdtf/fixture/GdtfArchiveLoader.h"
#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "render2d/AssetInstanceViewProvider.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/Document.h"
#include "scene/data/LightingDevice.h"
#include "store/DocumentAssetStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>

namespace Vorn {

namespace {

// Every symbol instance below the device drew its symbol or its model's
// plan projection, and there is at least one.
bool gdtfLive2DInstancesDrawn(Canvas2DView *view, SceneObject *object, int depth = 0)
{
    auto *group = qobject_cast<SceneGroup *>(object);
    if (!group || depth > 64)
        return false;
    bool any = false;
    for (DocumentObject *child : group->childrenLinks().targets()) {
        if (auto *instance = qobject_cast<AssetInstance *>(child)) {
            auto *provider = qobject_cast<AssetInstanceViewProvider *>(view->viewProviderFor(instance));
            if (!provider || !(provider->symbolPartsActive() || provider->projectedPartsActive()))
                return false;
            any = true;
        } else if (gdtfLive2DInstancesDrawn(view, qobject_cast<SceneObject *>(child), depth + 1)) {
            any = true;
        }
    }
    return any;
}

} // namespace

int runGdtfLive2DTest(const QString &gdtfPath, const QString &pngPath, const QSize &size, bool white)
{
    QFile file(gdtfPath);
    if (!file.open(QIODevice::ReadOnly)) {
        printLine(QStringLiteral("gdtf-live-2d-test: cannot read %1").arg(gdtfPath));
        return 1;
    }
    const GdtfImporter::GdtfFixture fixture = GdtfImporter::loadArchive(file.readAll(), nullptr, true);
    if (!fixture.ok) {
        printLine(QStringLiteral("gdtf-live-2d-test: parse failed: %1").arg(fixture.error));
        return 1;
    }
    GdtfSelfTestScene scene;
    DocumentAssetStore meshes;
    Document *document = scene.document();
    document->openTransaction(QStringLiteral("Place Fixture"));
    const FixtureBuild build =
        buildFixtureInDocument(document, fixture, QPointF(0, 0), &meshes, true, nullptr, nullptr, -1);
    document->commitTransaction();
    if (!build.device) {
        printLine(QStringLiteral("gdtf-live-2d-test: build produced no fixture"));
        return 1;
    }
    scene.view()->linkGroupChildren({build.device});
    QCoreApplication::processEvents();
    const bool projected = gdtfLive2DInstancesDrawn(scene.view(), build.device);
    const QRectF plan = build.device->boundingRect();
    const bool composite = scene.view()->hasViewProvider(build.device) && plan.width() > 0.0 && plan.height() > 0.0;
    bool rendered = false;
    if (composite && size.width() > 0 && size.height() > 0) {
        // The plan with a tenth of its size free on every side.
        const double margin = std::max(plan.width(), plan.height()) / 10.0;
        const QImage image = scene.view()->renderRegionToImage(
            plan.adjusted(-margin, -margin, margin, margin), size, white ? QColor(Qt::white) : QColor(30, 30, 30));
        rendered = !image.isNull() && image.save(pngPath, "PNG");
    }
    printLine(QStringLiteral("LIVE-2D  fixture='%1'  projectionVPs=%2  compositeProj=%3  render=%4")
                  .arg(fixture.longName.isEmpty() ? fixture.name : fixture.longName,
                       projected ? QStringLiteral("yes") : QStringLiteral("no"),
                       composite ? QStringLiteral("yes") : QStringLiteral("no"),
                       rendered ? QStringLiteral("ok") : QStringLiteral("FAIL")));
    return projected && composite && rendered ? 0 : 1;
}

} // namespace Vorn
