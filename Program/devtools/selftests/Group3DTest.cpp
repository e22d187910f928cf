#include "devtools/selftests/Group3DTest.h"

#include "devtools/selftests/SelfTestOutput.h"
#include "devtools/selftests/SelfTestScene.h"
#include "render2d/Renderable2D.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneGroup.h"
#include "view3d/host/Viewport3D.h"

#include <QCoreApplication>

#include <cmath>

namespace Vorn {

namespace {

RectangleObject *group3DSquare(Document *document, double x)
{
    auto *square = document->createObject<RectangleObject>();
    square->corner1Attribute().set(-1000.0, -1000.0, 0.0);
    square->corner2Attribute().set(1000.0, 1000.0, 0.0);
    square->locationAttribute().set(x, 0.0, 0.0);
    return square;
}

} // namespace

int runGroup3DTest()
{
    SelfTestScene scene;
    Document *document = scene.document();
    document->openTransaction(QStringLiteral("Build"));
    RectangleObject *a = group3DSquare(document, 0.0);
    RectangleObject *b = group3DSquare(document, 6000.0);
    RectangleObject *c = group3DSquare(document, 9000.0);
    RectangleObject *d = group3DSquare(document, 3000.0);
    d->extrudeHeightAttribute().set(2000.0);
    document->commitTransaction();

    document->openTransaction(QStringLiteral("Push/Pull"));
    ComputedGeometryObject *solid = ComputedGeometryObject::wrap(d, document);
    document->commitTransaction();
    if (!solid) {
        printLine(QStringLiteral("group-3d-test: ComputedGeometryObject::wrap failed"));
        return 1;
    }
    scene.view()->linkGroupChildren({solid});
    QCoreApplication::processEvents();

    SceneGroup *mixed = scene.groupObjects({a, solid});
    scene.groupObjects({b, c});
    Viewport3D *viewport = scene.makeViewport();
    viewport->forceRebuildNow();

    int failures = 0;
    printCheck(failures, viewport->hasBakedGeometry(a->id()),
               QStringLiteral("2D object grouped WITH 3D content bakes 3D geometry"));
    printCheck(failures, viewport->hasBakedGeometry(b->id()) && viewport->hasBakedGeometry(c->id()),
               QStringLiteral("2D objects in a pure-2D group bake 3D geometry"));

    document->openTransaction(QStringLiteral("Move Group"));
    mixed->locationAttribute().set(0.0, 8000.0, 0.0);
    document->commitTransaction();
    QCoreApplication::processEvents();
    viewport->forceRebuildNow();
    printCheck(failures, viewport->hasBakedGeometry(a->id()), QStringLiteral("member still bakes after the group moves"));
    if (const Renderable2D *record = scene.view()->renderer.getRenderable(a->id(), false)) {
        const double y = record->bounds.y() + record->bounds.height() / 2.0;
        printCheck(failures, std::abs(y - 8000.0) < 1.0,
                   QStringLiteral("member record followed the group move (y=%1)").arg(y));
    } else {
        printCheck(failures, false, QStringLiteral("member still has a renderer record"));
    }

    document->openTransaction(QStringLiteral("Ungroup"));
    for (DocumentObject *member : mixed->childrenLinks().targets()) {
        if (auto *object = qobject_cast<SceneObject *>(member))
            object->parentGroupLink().set(nullptr);
    }
    mixed->childrenLinks().clear();
    document->commitTransaction();
    QCoreApplication::processEvents();
    viewport->forceRebuildNow();
    printCheck(failures, viewport->hasBakedGeometry(a->id()), QStringLiteral("member still bakes after ungroup"));
    printCheck(failures, viewport->hasBakedGeometry(solid->id()),
               QStringLiteral("the push/pull solid still contributes 3D geometry"));

    scene.groupObjects({a, solid});
    viewport->forceRebuildNow();
    printCheck(failures, viewport->hasBakedGeometry(a->id()), QStringLiteral("member still bakes after re-grouping"));
    return printSelfTestResult(QStringLiteral("group-3d-test"), failures);
}

} // namespace Vorn
