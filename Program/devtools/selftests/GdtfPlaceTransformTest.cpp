#include "devtools/selftests/GdtfPlaceTransformTest.h"

#include "devtools/selftests/GdtfSelfTestScene.h"
#include "devtools/selftests/SelfTestOutput.h"
#include "io/gdtf/fixture/GdtfLibraryServices.h"
#include "library/GlobalLibrarySource.h"
#include "library/UserLibraryStore.h"
#include "render2d/AssetInstanceViewProvider.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/Document.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentAssetStore.h"

#include <QCoreApplication>
#include <QPainterPath>

#include <glm/mat4x4.hpp>

#include <cmath>
#include <functional>

namespace Vorn {

namespace {

constexpr double kGdtfPlaceX = 37000.0;
constexpr double kGdtfPlaceY = -21000.0;
constexpr double kGdtfPlaceTolerance = 20000.0;

struct GdtfPlaceTransformBox
{
    glm::dvec3 lo{1e300};
    glm::dvec3 hi{-1e300};
    [[nodiscard]] bool valid() const { return hi.x >= lo.x; }
    [[nodiscard]] glm::dvec3 size() const { return valid() ? hi - lo : glm::dvec3(0.0); }
};

// The world box of the device's mesh parts: each part's local mesh box
// through its world matrix; its plan is where the parts' projection lies.
GdtfPlaceTransformBox gdtfPlaceTransformParts(SceneObject *object)
{
    GdtfPlaceTransformBox box;
    glm::dvec3 &lo = box.lo, &hi = box.hi;
    const std::function<void(SceneObject *, int)> visit = [&](SceneObject *node, int depth) {
        if (!node || depth > 64)
            return;
        if (auto *mesh = qobject_cast<SceneObject3D *>(node); mesh && !mesh->meshAssetIdAttribute().get().isEmpty()) {
            const glm::dmat4 matrix = transformMatrix(mesh->worldTransform());
            const glm::dvec3 a = mesh->meshLocalMinAttribute().get(), b = mesh->meshLocalMaxAttribute().get();
            for (int corner = 0; corner < 8; ++corner) {
                const glm::dvec3 p((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z);
                const glm::dvec3 w = glm::dvec3(matrix * glm::dvec4(p, 1.0));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
        }
        if (auto *group = qobject_cast<SceneGroup *>(node)) {
            for (DocumentObject *child : group->childrenLinks().targets())
                visit(qobject_cast<SceneObject *>(child), depth + 1);
        }
    };
    visit(object, 0);
    return box;
}

} // namespace

int runGdtfPlaceTransformTest(const QString &rowId, const QString &databasePath)
{
    UserLibraryStore library;
    if (!library.open(databasePath)) {
        printLine(QStringLiteral("gdtf-place-transform-test: cannot open user library: %1").arg(library.lastError()));
        return 1;
    }
    installGdtfLibraryServices();
    GdtfSelfTestScene scene;
    DocumentAssetStore assets;
    GlobalLibrarySource source;
    source.setStore(&library);
    source.assetStore = &assets;
    source.setPlacementPoint(QPointF(kGdtfPlaceX, kGdtfPlaceY));
    if (!source.importItem(rowId, scene.document())) {
        printLine(QStringLiteral("gdtf-place-transform-test: importItem failed for %1").arg(rowId));
        return 1;
    }
    QCoreApplication::processEvents();
    AssetInstance *instance = scene.lastSymbol();
    if (!instance) {
        printLine(QStringLiteral("gdtf-place-transform-test: no AssetInstance placed"));
        return 1;
    }
    LightingDevice *device = scene.lastDevice();
    const QString fixture = device ? device->labelAttribute().get() : instance->labelAttribute().get();
    Asset *symbolAsset = instance->symbolAsset();
    const QString symbolName = symbolAsset ? symbolAsset->labelAttribute().get() : instance->labelAttribute().get();
    auto *provider = qobject_cast<AssetInstanceViewProvider *>(scene.view()->viewProviderFor(instance));
    const QPainterPath path = provider ? provider->symbolPath(instance) : QPainterPath();
    const GdtfPlaceTransformBox parts = gdtfPlaceTransformParts(device ? static_cast<SceneObject *>(device) : instance);
    // The symbol's projection: its own outline points taken to the world, or,
    // for an instance drawn as the plan projection of its model, the plan of
    // the model parts' world box. The centroid is the middle of that box.
    QRectF projected;
    if (path.elementCount() > 0) {
        double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPointF world = instance->mapToScene(QPointF(path.elementAt(i).x, path.elementAt(i).y));
            left = std::min(left, world.x());
            right = std::max(right, world.x());
            top = std::min(top, world.y());
            bottom = std::max(bottom, world.y());
        }
        projected = QRectF(QPointF(left, top), QPointF(right, bottom));
    } else if (provider && provider->projectedPartsActive() && parts.valid()) {
        projected = QRectF(QPointF(parts.lo.x, parts.lo.y), QPointF(parts.hi.x, parts.hi.y));
    } else {
        printLine(QStringLiteral("gdtf-place-transform-test: symbol '%1' has no projected geometry").arg(symbolName));
        return 1;
    }
    const QPointF centroid = projected.center();
    const double distance = std::hypot(centroid.x() - kGdtfPlaceX, centroid.y() - kGdtfPlaceY);
    const bool pass = distance <= kGdtfPlaceTolerance;
    const glm::dvec3 box = parts.size();
    printLine(QStringLiteral("GDTF-PLACE-XFORM  fixture='%1'  placeAt=(%2,%3)  projCentroid=(%4,%5)  dist=%6  "
                             "bbox=(%7 x %8 x %9)  %10")
                  .arg(fixture)
                  .arg(kGdtfPlaceX)
                  .arg(kGdtfPlaceY)
                  .arg(centroid.x())
                  .arg(centroid.y())
                  .arg(distance)
                  .arg(box.x)
                  .arg(box.y)
                  .arg(box.z)
                  .arg(pass ? QStringLiteral("PASS") : QStringLiteral("FAIL")));
    return pass ? 0 : 1;
}

} // namespace Vorn
