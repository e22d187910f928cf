#include "devtools/selftests/TiltedPairTest.h"

#include "devtools/selftests/SelfTestMeshes.h"
#include "devtools/selftests/SelfTestOutput.h"
#include "devtools/selftests/SelfTestScene.h"
#include "render2d/Renderable2D.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/ArcObject.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/TextObject.h"
#include "store/DocumentStore.h"

#include <QCoreApplication>

#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

// TiltedPairRun: the scene, the failure counter and the row cursor of the
// footprint coverage.
struct TiltedPairRun
{
    SelfTestScene scene;
    int failures = 0;
    double cursor = 20000.0;

    ComputedGeometryObject *wrap(SceneObject2D *object, double height)
    {
        object->extrudeHeightAttribute().set(height);
        ComputedGeometryObject *composite = ComputedGeometryObject::wrap(object, scene.document());
        return composite;
    }
    void link(ComputedGeometryObject *composite)
    {
        scene.view()->linkGroupChildren({composite});
        QCoreApplication::processEvents();
    }
    const Renderable2D *record(const SceneObject *object) const
    {
        return scene.view()->renderer.getRenderable(object->id(), false);
    }

    // pushPullCheck: the object placed on the row, extruded, and its mesh
    // checked for its full height.
    void pushPullCheck(SceneObject2D *object, const QString &label, double height)
    {
        object->locationAttribute().set(cursor, 0.0, 0.0);
        cursor += 8000.0;
        scene.document()->openTransaction(QStringLiteral("Push/Pull"));
        ComputedGeometryObject *composite = wrap(object, height);
        scene.document()->commitTransaction();
        if (!composite) {
            printCheck(failures, false, QStringLiteral("%1: wrap succeeded").arg(label));
            return;
        }
        link(composite);
        glm::dvec3 min(0.0), max(0.0);
        const bool generated = compositeMeshBounds(composite, &min, &max);
        printCheck(failures, generated, QStringLiteral("%1: mesh generated (non-empty)").arg(label));
        if (generated)
            printCheck(failures, std::abs(max.z - min.z - height) < 1.0,
                       QStringLiteral("%1: extrudes its full height (%2)").arg(label).arg(max.z - min.z));
    }
};

// tiltedPairInkSuppressed: the record draws the projected mesh in place of
// its own fill and stroke.
bool tiltedPairInkSuppressed(const Renderable2D &r)
{
    return r.fillMode == 0 && !r.strokeEnabled && r.noSnap;
}

bool tiltedPairRect(TiltedPairRun &run)
{
    Document *document = run.scene.document();
    printLine(QStringLiteral("Tilted pair: rect on the XZ work plane"));
    document->openTransaction(QStringLiteral("Push/Pull"));
    auto *rect = document->createObject<RectangleObject>();
    rect->corner1Attribute().set(-2000.0, -1500.0, 0.0);
    rect->corner2Attribute().set(2000.0, 1500.0, 0.0);
    rect->locationAttribute().set(0.0, 0.0, 6000.0);
    rect->rotationAttribute().set(std::numbers::pi / 2.0, 0.0, 0.0);
    ComputedGeometryObject *composite = run.wrap(rect, 500.0);
    document->commitTransaction();
    printCheck(run.failures, composite != nullptr, QStringLiteral("wrap succeeded"));
    if (!composite)
        return false;
    run.link(composite);
    glm::dvec3 min(0.0), max(0.0);
    printCheck(run.failures, compositeMeshBounds(composite, &min, &max), QStringLiteral("mesh generated (non-empty)"));
    const glm::dvec3 d = max - min;
    printCheck(run.failures, std::abs(d.x - 4000.0) < 1.0, QStringLiteral("mesh spans the rect width along X (%1)").arg(d.x));
    printCheck(run.failures, std::abs(d.y - 500.0) < 1.0,
               QStringLiteral("mesh is panel-thin along the plane normal Y (%1)").arg(d.y));
    printCheck(run.failures, std::abs(d.z - 3000.0) < 1.0,
               QStringLiteral("mesh stands the rect height up along Z (%1)").arg(d.z));
    printCheck(run.failures, min.z > 4000.0, QStringLiteral("panel sits at its work-plane elevation (minZ %1)").arg(min.z));
    if (const Renderable2D *r = run.record(rect)) {
        printCheck(run.failures, r->hasProjectedContent(), QStringLiteral("tilted child carries the mesh's projected payload"));
        printCheck(run.failures, tiltedPairInkSuppressed(*r), QStringLiteral("tilted child's unfolded ink is suppressed"));
        printCheck(run.failures, r->bounds.height() < 600.0,
                   QStringLiteral("plan bounds collapsed to the panel edge (h %1)").arg(r->bounds.height()));
    } else {
        printCheck(run.failures, false, QStringLiteral("tilted child has a renderable"));
    }
    return true;
}

void tiltedPairText(TiltedPairRun &run)
{
    Document *document = run.scene.document();
    printLine(QStringLiteral("Tilted pair: text panel on the XZ work plane"));
    document->openTransaction(QStringLiteral("Push/Pull"));
    auto *text = document->createObject<TextObject>();
    text->richTextAttribute().set(QStringLiteral("<p>STAGE LEFT</p>"));
    text->widthAttribute().set(6000.0);
    text->heightAttribute().set(2000.0);
    text->locationAttribute().set(10000.0, 0.0, 6000.0);
    text->rotationAttribute().set(std::numbers::pi / 2.0, 0.0, 0.0);
    ComputedGeometryObject *composite = run.wrap(text, 300.0);
    document->commitTransaction();
    printCheck(run.failures, composite != nullptr, QStringLiteral("text wrap succeeded"));
    if (!composite)
        return;
    run.link(composite);
    glm::dvec3 min(0.0), max(0.0);
    printCheck(run.failures, compositeMeshBounds(composite, &min, &max),
               QStringLiteral("text panel mesh generated (was EMPTY before the TextObject footprint)"));
    if (const Renderable2D *r = run.record(text)) {
        printCheck(run.failures, r->hasProjectedContent(), QStringLiteral("text child carries the projected panel outline"));
        printCheck(run.failures, !tiltedPairInkSuppressed(*r),
                   QStringLiteral("text keeps its ink channels (no suppression)"));
    } else {
        printCheck(run.failures, false, QStringLiteral("text child has a renderable"));
    }
}

void tiltedPairFlat(TiltedPairRun &run)
{
    Document *document = run.scene.document();
    printLine(QStringLiteral("Flat pair: unchanged behaviour"));
    document->openTransaction(QStringLiteral("Push/Pull"));
    auto *rect = document->createObject<RectangleObject>();
    rect->corner1Attribute().set(-2000.0, -1500.0, 0.0);
    rect->corner2Attribute().set(2000.0, 1500.0, 0.0);
    rect->locationAttribute().set(-10000.0, 0.0, 0.0);
    ComputedGeometryObject *composite = run.wrap(rect, 2000.0);
    document->commitTransaction();
    printCheck(run.failures, composite != nullptr, QStringLiteral("flat wrap succeeded"));
    if (!composite)
        return;
    run.link(composite);
    glm::dvec3 min(0.0), max(0.0);
    printCheck(run.failures, compositeMeshBounds(composite, &min, &max), QStringLiteral("flat mesh generated"));
    printCheck(run.failures, std::abs(max.z - min.z - 2000.0) < 1.0,
               QStringLiteral("flat mesh extrudes straight up (%1)").arg(max.z - min.z));
    if (const Renderable2D *r = run.record(rect)) {
        printCheck(run.failures, !r->hasProjectedContent(), QStringLiteral("flat child has NO projected payload"));
        printCheck(run.failures, r->fillMode != 0, QStringLiteral("flat child keeps its normal fill ink"));
    }
}

void tiltedPairFootprints(TiltedPairRun &run)
{
    Document *document = run.scene.document();
    printLine(QStringLiteral("Footprint coverage: every extrudable 2D type"));
    run.cursor = 20000.0;
    const struct
    {
        double end;
        int fillMode;
        bool closed;
        const char *label;
    } arcs[] = {{4.71238898038469, 1, true, "arc (chord fill)"},
                {std::numbers::pi / 2.0, 0, true, "arc (pie fill)"},
                {std::numbers::pi / 2.0, -1, false, "arc (unfilled fence)"}};
    for (const auto &a : arcs) {
        auto *arc = document->createObject<ArcObject>();
        arc->radiusAttribute().set(2000.0);
        arc->startAngleAttribute().set(0.0);
        arc->endAngleAttribute().set(a.end);
        if (a.fillMode >= 0)
            arc->fillModeAttribute().set(a.fillMode);
        if (!a.closed)
            arc->strokeFill().isClosed.set(false);
        run.pushPullCheck(arc, QLatin1String(a.label), 1000.0);
    }
    auto *closed = document->createObject<PolylineObject>();
    closed->pointsAttribute().set({{-2000.0, -1000.0, 0.0}, {2000.0, -1000.0, 0.0}, {2000.0, 1000.0, 0.0},
                                   {-2000.0, 1000.0, 0.0}});
    closed->bulgesAttribute().set({0.0, 0.5, 0.0, 0.0});
    closed->strokeFill().isClosed.set(true);
    run.pushPullCheck(closed, QStringLiteral("polyline (closed, bulged)"), 1500.0);
    auto *open = document->createObject<PolylineObject>();
    open->pointsAttribute().set({{-2000.0, 0.0, 0.0}, {0.0, 1000.0, 0.0}, {2000.0, 0.0, 0.0}});
    open->strokeFill().isClosed.set(false);
    run.pushPullCheck(open, QStringLiteral("polyline (open fence)"), 1500.0);
}

} // namespace

int runTiltedPairTest(const QString &outputPath)
{
    TiltedPairRun run;
    if (!tiltedPairRect(run)) {
        run.scene.view()->setDocument(nullptr);
        return 1;
    }
    tiltedPairText(run);
    tiltedPairFlat(run);
    tiltedPairFootprints(run);
    if (!outputPath.isEmpty() && run.failures == 0) {
        DocumentStore store;
        if (store.open(outputPath) && store.save(run.scene.document()))
            printLine(QStringLiteral("tilted-pair-test: fixture saved to %1").arg(outputPath));
        else
            printLine(QStringLiteral("tilted-pair-test: save failed: %1").arg(store.lastError()));
    }
    run.scene.view()->setDocument(nullptr);
    return printSelfTestResult(QStringLiteral("tilted-pair-test"), run.failures);
}

} // namespace Vorn
