#include "devtools/selftests/AltDup3DTest.h"

#include "devtools/selftests/SelfTestMeshes.h"
#include "devtools/selftests/SelfTestOutput.h"
#include "devtools/selftests/SelfTestScene.h"
#include "render2d/Renderable2D.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "tools/MoveNudgeTool.h"
#include "view3d/host/Viewport3D.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <cmath>
#include <memory>

namespace Vorn {

namespace {

// AltDupRun: the scene, the source composite, tool A and the failure counter.
struct AltDupRun
{
    SelfTestScene scene;
    ComputedGeometryObject *source = nullptr;
    std::unique_ptr<MoveNudgeTool> tool = std::make_unique<MoveNudgeTool>();
    int failures = 0;

    Document *document() const { return scene.document(); }
    int count() const { return int(document()->objects().size()); }
    glm::dvec3 location() const { return source->locationAttribute().get(); }
    void check(bool ok, const QString &text) { printCheck(failures, ok, text); }

    // move: one gizmo move of tool A by the delta, committed or cancelled.
    void move(int modifiers, const glm::dvec3 &delta, bool commit)
    {
        tool->beginGizmoDrag(QStringLiteral("Move"), document(), modifiers);
        tool->gizmoTranslate(delta, true);
        if (commit)
            tool->commitGizmoDrag(document());
        else
            tool->cancelGizmoDrag(document());
        QCoreApplication::processEvents();
    }

    // clone: the last composite that is not the source.
    ComputedGeometryObject *clone() const
    {
        ComputedGeometryObject *found = nullptr;
        for (ComputedGeometryObject *composite : computedGeometryObjects(document())) {
            if (composite != source)
                found = composite;
        }
        return found;
    }
};

bool altDupSame(const glm::dvec3 &a, const glm::dvec3 &b)
{
    return std::abs(a.x - b.x) <= 1e-6 && std::abs(a.y - b.y) <= 1e-6 && std::abs(a.z - b.z) <= 1e-6;
}

template <typename T>
T *altDupLastChild(ComputedGeometryObject *group)
{
    T *found = nullptr;
    for (DocumentObject *child : group->childrenLinks().targets()) {
        if (auto *typed = qobject_cast<T *>(child))
            found = typed;
    }
    return found;
}

void altDupKey(TransformTool *tool, Document *document, bool press)
{
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Alt,
                    press ? Qt::AltModifier : Qt::NoModifier);
    if (press)
        tool->altKeyPressed(&event, document);
    else
        tool->altKeyReleased(&event);
}

void altDupScenarioA(AltDupRun &run)
{
    printLine(QStringLiteral("Scenario A: Alt-copy commit"));
    const int before = run.count();
    const glm::dvec3 baseline = run.location();
    run.move(Qt::AltModifier, {4000.0, 0.0, 0.0}, true);
    ComputedGeometryObject *clone = run.clone();
    run.check(run.count() == before + 3,
              QStringLiteral("clone adds exactly 3 objects (group + 2D + 3D child), got %1").arg(run.count() - before));
    run.check(clone != nullptr, QStringLiteral("clone ComputedGeometryObject exists"));
    run.check(altDupSame(run.location(), baseline + glm::dvec3(4000.0, 0.0, 0.0)),
              QStringLiteral("original moved by the drag delta"));
    if (!clone)
        return;
    auto *flat = altDupLastChild<SceneObject2D>(clone);
    auto *mesh = altDupLastChild<SceneObject3D>(clone);
    run.check(altDupSame(clone->locationAttribute().get(), baseline), QStringLiteral("clone is static at the baseline position"));
    run.check(clone->childrenLinks().targets().size() == 2, QStringLiteral("clone group owns 2 children"));
    run.check(flat && mesh, QStringLiteral("clone has a 2D plan child and a 3D mesh child"));
    run.check(flat && clone->object2D() == flat,
              QStringLiteral("clone role link object2D points at ITS OWN 2D child (not the source's)"));
    run.check(mesh && clone->object3D() == mesh,
              QStringLiteral("clone role link object3D points at ITS OWN 3D child (not the source's)"));
    if (mesh)
        run.check(!mesh->meshVerticesAttribute().get().empty(), QStringLiteral("clone 3D child carries a non-empty mesh"));
    if (flat) {
        DocumentObject *model = run.document()->activeContainer();
        run.check(model && model->containsChild(flat), QStringLiteral("clone 2D child is a model-GSD member"));
        run.check(run.scene.view()->viewProviderFor(flat) != nullptr, QStringLiteral("clone 2D child has a ViewProvider"));
        const Renderable2D *record = run.scene.view()->renderer.getRenderable(flat->id(), false);
        run.check(record != nullptr, QStringLiteral("clone 2D child has a renderer record"));
        if (record) {
            const QPointF c = record->bounds.center();
            run.check(std::abs(c.x() - baseline.x) < 1.0 && std::abs(c.y() - baseline.y) < 1.0,
                      QStringLiteral("clone record renders at the baseline (%1,%2)").arg(c.x()).arg(c.y()));
        }
    }
    QList<UniqueId> ids{clone->id()};
    for (DocumentObject *child : clone->childrenLinks().targets())
        ids.append(child->id());
    run.document()->removeObjects(ids);
    QCoreApplication::processEvents();
}

void altDupScenarioB(AltDupRun &run)
{
    printLine(QStringLiteral("Scenario B: cancel mid-Alt-drag"));
    const int before = run.count();
    const glm::dvec3 baseline = run.location();
    run.move(Qt::AltModifier, {4000.0, 0.0, 0.0}, false);
    run.check(run.count() == before,
              QStringLiteral("cancel removes the in-flight clone (count %1 -> %2)").arg(before).arg(run.count()));
    run.check(altDupSame(run.location(), baseline), QStringLiteral("original restored to baseline on cancel"));
}

void altDupScenarioC(AltDupRun &run)
{
    printLine(QStringLiteral("Scenario C: mid-drag toggle ON/OFF"));
    const int before = run.count();
    TransformTool *tool = run.tool.get();
    tool->beginGizmoDrag(QStringLiteral("Move"), run.document(), Qt::NoModifier);
    tool->gizmoReapply = [tool] { tool->gizmoTranslate({4000.0, 0.0, 0.0}, true); };
    tool->gizmoTranslate({4000.0, 0.0, 0.0}, true);
    altDupKey(tool, run.document(), true);
    QCoreApplication::processEvents();
    run.check(run.count() == before + 3,
              QStringLiteral("toggle ON spawns the clone (count %1 -> %2)").arg(before).arg(run.count()));
    altDupKey(tool, run.document(), false);
    altDupKey(tool, run.document(), true);
    QCoreApplication::processEvents();
    run.check(run.count() == before,
              QStringLiteral("toggle OFF removes the clone again (count now %1, expected %2)").arg(run.count()).arg(before));
    tool->commitGizmoDrag(run.document());
    altDupKey(tool, run.document(), false);
    QCoreApplication::processEvents();
    run.check(run.count() == before, QStringLiteral("commit after toggle OFF leaves no extra objects"));
    run.check(!tool->showsCopyCursor(), QStringLiteral("persistent duplicate mode not latched by the mid-drag taps"));
}

void altDupScenarioD(AltDupRun &run)
{
    printLine(QStringLiteral("Scenario D: real Escape event route"));
    auto toolD = std::make_unique<MoveNudgeTool>();
    toolD->selectionChanged({run.source});
    Viewport3D *viewport = run.scene.makeViewport(QSize(640, 480), toolD.get());
    viewport->forceRebuildNow();
    QCoreApplication::processEvents();
    run.scene.view()->setSelectedObjects({run.source});
    QCoreApplication::processEvents();
    const int before = run.count();
    const glm::dvec3 baseline = run.location();
    const bool latched = viewport->gizmoPressWorld(QStringLiteral("gizmo:move:x"),
                                                   baseline + glm::dvec3(0.0, 0.0, 10000.0), {0.0, 0.0, -1.0},
                                                   Qt::AltModifier);
    run.check(latched, QStringLiteral("real gizmo drag latched (Alt held)"));
    run.check(run.count() == before + 3,
              QStringLiteral("Alt-held press spawned the clone (count %1 -> %2)").arg(before).arg(run.count()));
    const QList<DocumentObject *> selection = run.scene.view()->selectedObjects();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(run.scene.view(), &escape);
    QCoreApplication::processEvents();
    run.check(run.count() == before,
              QStringLiteral("Escape removed the clone via the real route (count now %1, expected %2)")
                  .arg(run.count())
                  .arg(before));
    run.check(altDupSame(run.location(), baseline), QStringLiteral("original restored to baseline on the real Escape route"));
    run.check(run.scene.view()->selectedObjects() == selection, QStringLiteral("selection preserved across the Escape cancel"));
    run.check(!viewport->gizmoDragActive(), QStringLiteral("gizmo drag ended (no dangling active gizmo)"));
    run.scene.releaseViewport();
}

void altDupScenarioE(AltDupRun &run)
{
    printLine(QStringLiteral("Scenario E: duplicate does not dangle an adopted child VP"));
    const int before = run.count();
    run.tool->selectionChanged({run.source});
    run.move(Qt::AltModifier, {0.0, 4000.0, 0.0}, true);
    const int expected = before + 3;
    run.check(run.count() == expected,
              QStringLiteral("first duplicate survives + adds the clone subtree (%1 -> %2)").arg(before).arg(run.count()));
    ComputedGeometryObject *clone = run.clone();
    run.check(clone != nullptr, QStringLiteral("clone group located"));
    if (clone) {
        auto *mesh = altDupLastChild<SceneObject3D>(clone);
        run.check(mesh != nullptr, QStringLiteral("clone mesh child located"));
        if (mesh)
            run.check(run.scene.view()->viewProviderFor(mesh) == nullptr,
                      QStringLiteral("clone mesh projection VP was dropped (parented part)"));
        Q_EMIT clone->objectChanged();
        QCoreApplication::processEvents();
        run.check(run.scene.view()->viewProviderFor(clone) != nullptr,
                  QStringLiteral("clone group VP survived its own objectChanged fan-out"));
    }
    run.tool->selectionChanged({clone ? static_cast<DocumentObject *>(clone) : run.source});
    run.move(Qt::AltModifier, {0.0, -4000.0, 0.0}, false);
    run.check(run.count() == expected,
              QStringLiteral("second duplicate + cancel leaves only the first clone (%1)").arg(run.count()));
    run.check(run.scene.view()->viewProviderFor(run.source) != nullptr,
              QStringLiteral("source group VP still valid after the duplicate churn"));
}

} // namespace

int runAltDup3DTest()
{
    AltDupRun run;
    Document *document = run.document();
    document->openTransaction(QStringLiteral("Push/Pull"));
    auto *rect = document->createObject<RectangleObject>();
    rect->corner1Attribute().set(-1000.0, -1000.0, 0.0);
    rect->corner2Attribute().set(1000.0, 1000.0, 0.0);
    rect->locationAttribute().set(5000.0, 5000.0, 0.0);
    rect->extrudeHeightAttribute().set(2000.0);
    run.source = ComputedGeometryObject::wrap(rect, document);
    document->commitTransaction();
    if (!run.source) {
        printLine(QStringLiteral("alt-dup-3d-test: ComputedGeometryObject::wrap failed"));
        run.scene.view()->setDocument(nullptr);
        return 1;
    }
    run.scene.view()->linkGroupChildren({run.source});
    QCoreApplication::processEvents();
    run.tool->selectionChanged({run.source});

    altDupScenarioA(run);
    altDupScenarioB(run);
    altDupScenarioC(run);
    altDupScenarioD(run);
    altDupScenarioE(run);

    run.tool->selectionChanged({run.source});
    run.scene.view()->setDocument(nullptr);
    run.tool.reset();
    return printSelfTestResult(QStringLiteral("alt-dup-3d-test"), run.failures);
}

} // namespace Vorn
