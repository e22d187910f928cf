#include "devtools/selftests/StageDeckTest.h"

#include "devtools/selftests/SelfTestMeshes.h"
#include "devtools/selftests/SelfTestOutput.h"
#include "devtools/selftests/SelfTestScene.h"
#include "render2d/EquipmentViewProvider.h"
#include "render2d/Renderable2D.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentFootprint.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/StageObject.h"
#include "store/DocumentStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>

#include <cmath>
#include <memory>

namespace Vorn {

namespace {

bool stageDeckHasMesh(const SceneObject3D *mesh)
{
    return mesh && !mesh->meshVerticesAttribute().get().empty();
}

void stageDeckCreation(int &failures, SelfTestScene &scene, StageObject *deck)
{
    EquipmentObject *plan = deck ? deck->planEquipment() : nullptr;
    printCheck(failures, deck != nullptr, QStringLiteral("StageObject composite built"));
    printCheck(failures, plan != nullptr, QStringLiteral("composite owns the plan child"));
    if (plan) {
        if (const Renderable2D *record = scene.view()->renderer.getRenderable(plan->id(), false)) {
            printCheck(failures, record->fillMode != 0, QStringLiteral("2D plan is FILLED (fillKind != None)"));
            printCheck(failures, record->bounds.width() > 15000.0 && record->bounds.height() > 5000.0,
                       QStringLiteral("2D plan carries real hit bounds (%1 x %2)")
                           .arg(record->bounds.width())
                           .arg(record->bounds.height()));
        } else {
            printCheck(failures, false, QStringLiteral("plan child has a renderable"));
        }
        printCheck(failures, std::abs(plan->numberParameter(QStringLiteral("width"), 0.0) - 20000.0) < 1.0,
                   QStringLiteral("width auto-filled + persisted"));
        printCheck(failures, std::abs(plan->numberParameter(QStringLiteral("height"), 0.0) - 6000.0) < 1.0,
                   QStringLiteral("height auto-filled + persisted"));
        printCheck(failures, !plan->attribute(QStringLiteral("loadRating")),
                   QStringLiteral("Load Rating removed from the Stage Deck schema"));
        printCheck(failures, !plan->attribute(QStringLiteral("legType")),
                   QStringLiteral("Leg / Support Type removed from the Stage Deck schema"));
        printCheck(failures,
                   !plan->attribute(QStringLiteral("surfaceFinish")) && !plan->attribute(QStringLiteral("finishColour")),
                   QStringLiteral("Finish section removed from the Stage Deck schema"));
        const int elements = equipmentFootprintPath(plan).elementCount();
        printCheck(failures, elements >= 1 && elements <= 8,
                   QStringLiteral("2D plan glyph is the bare outline (%1 elements)").arg(elements));
    }
    printCheck(failures, deck && stageDeckHasMesh(deck->deckMesh()), QStringLiteral("3D deck mesh generated (non-empty)"));
    glm::dvec3 min(0.0), max(0.0);
    const bool bounds = stageMeshBounds(deck, &min, &max);
    printCheck(failures, bounds, QStringLiteral("part meshes non-empty"));
    if (deck)
        printCheck(failures, std::abs(max.z - 6000.0) < 300.0,
                   QStringLiteral("deck top sits at Height above the floor (maxZ %1)").arg(max.z));
}

void stageDeckShapes(int &failures, SelfTestScene &scene, StageObject *deck)
{
    if (EquipmentObject *plan = deck ? deck->planEquipment() : nullptr)
        printCheck(failures, stageDeckFootprint(plan, 64).size() == 4, QStringLiteral("rectangular outline = 4 pts"));
    StageObject *triangle = scene.addStageDeck(QStringLiteral("Triangular"), 20000.0, 10000.0, 40000.0, 0.0, 0.0);
    if (EquipmentObject *plan = triangle ? triangle->planEquipment() : nullptr)
        printCheck(failures, stageDeckFootprint(plan, 64).size() == 3, QStringLiteral("triangular outline = 3 pts"));
    printCheck(failures, triangle && stageDeckHasMesh(triangle->deckMesh()),
               QStringLiteral("triangular 3D deck generated"));
    StageObject *circle = scene.addStageDeck(QStringLiteral("Circular"), 20000.0, 10000.0, -40000.0, 0.0, 0.0);
    if (EquipmentObject *plan = circle ? circle->planEquipment() : nullptr)
        printCheck(failures, stageDeckFootprint(plan, 64).size() > 8,
                   QStringLiteral("circular outline is tessellated (>8 pts)"));
    printCheck(failures, circle && stageDeckHasMesh(circle->deckMesh()), QStringLiteral("circular 3D deck generated"));
}

void stageDeckLegs(int &failures, SelfTestScene &scene)
{
    const struct
    {
        const char *shape;
        double width, depth, x, y;
        const char *text;
    } decks[] = {{"Rectangular", 8000.0, 6000.0, 0.0, 40000.0, "sub-spacing deck stands on %1 legs, %2 x %3 grid"},
                 {"Circular", 14000.0, 14000.0, 40000.0, 40000.0, "circular deck stands on %1 legs, %2 x %3 grid"}};
    for (const auto &d : decks) {
        StageObject *stage = scene.addStageDeck(QLatin1String(d.shape), d.width, d.depth, d.x, d.y, 0.0);
        int columns = 0, rows = 0;
        const int legs = countLegFootprints(stage, &columns, &rows);
        printCheck(failures, columns > 1 && rows > 1 && legs > 3,
                   QString::fromLatin1(d.text).arg(legs).arg(columns).arg(rows));
    }
}

void stageDeckEdit(int &failures, SelfTestScene &scene, StageObject *deck)
{
    EquipmentObject *plan = deck ? deck->planEquipment() : nullptr;
    if (!plan)
        return;
    glm::dvec3 min(0.0), max(0.0);
    stageMeshBounds(deck, &min, &max);
    const double before = max.x - min.x;
    scene.document()->openTransaction(QStringLiteral("Edit width"));
    plan->setNumberParameter(QStringLiteral("width"), 34000.0);
    scene.document()->commitTransaction();
    QCoreApplication::processEvents();
    stageMeshBounds(deck, &min, &max);
    const double after = max.x - min.x;
    printCheck(failures, after > before + 8000.0,
               QStringLiteral("3D deck widened after the edit (%1 -> %2)").arg(before).arg(after));
    if (const Renderable2D *record = scene.view()->renderer.getRenderable(plan->id(), false))
        printCheck(failures, record->bounds.width() > 30000.0,
                   QStringLiteral("2D plan widened after the edit (%1)").arg(record->bounds.width()));
}

void stageDeckClone(int &failures, SelfTestScene &scene, StageObject *deck)
{
    if (!deck)
        return;
    auto *clone = qobject_cast<StageObject *>(deck->clone(scene.document()));
    QCoreApplication::processEvents();
    printCheck(failures, clone != nullptr, QStringLiteral("clone is a StageObject"));
    if (!clone)
        return;
    printCheck(failures, stageDeckHasMesh(clone->deckMesh()), QStringLiteral("clone deck mesh non-empty"));
    printCheck(failures, clone->deckMesh() && deck->deckMesh() && clone->deckMesh() != deck->deckMesh(),
               QStringLiteral("clone deck mesh is a DISTINCT object (no aliasing)"));
}

void stageDeckReload(int &failures, SelfTestScene &scene)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/vorn-stagedeck-XXXXXX.VORN"));
    file.setAutoRemove(true);
    if (!file.open()) {
        printCheck(failures, false, QStringLiteral("temp file created"));
        return;
    }
    const QString path = file.fileName();
    file.close();
    {
        DocumentStore store;
        printCheck(failures, store.open(path) && store.save(scene.document()), QStringLiteral("save succeeded"));
    }
    auto reloaded = std::make_unique<Document>();
    {
        DocumentStore store;
        printCheck(failures, store.open(path) && store.load(reloaded.get(), true, true),
                   QStringLiteral("reload succeeded"));
    }
    StageObject *stage = nullptr;
    for (const auto &owned : reloaded->objects()) {
        if ((stage = qobject_cast<StageObject *>(owned.get())))
            break;
    }
    printCheck(failures, stage != nullptr, QStringLiteral("reloaded a StageObject"));
    if (!stage)
        return;
    printCheck(failures, stageDeckHasMesh(stage->deckMesh()),
               QStringLiteral("deck mesh regenerated on load (soup shed on save)"));
    if (EquipmentObject *plan = stage->planEquipment())
        printCheck(failures, plan->numberParameter(QStringLiteral("height"), 0.0) > 1.0,
                   QStringLiteral("height persisted through reload"));
}

} // namespace

int runStageDeckTest()
{
    SelfTestScene scene;
    int failures = 0;
    printLine(QStringLiteral("Stage Deck: rectangular creation"));
    StageObject *deck = scene.addStageDeck(QStringLiteral("Rectangular"), 20000.0, 10000.0, 0.0, 0.0, 0.0);
    stageDeckCreation(failures, scene, deck);
    printLine(QStringLiteral("Stage Deck: Deck Shape choice"));
    stageDeckShapes(failures, scene, deck);
    printLine(QStringLiteral("Stage Deck: minimum 2 x 2 legs"));
    stageDeckLegs(failures, scene);
    printLine(QStringLiteral("Stage Deck: dimension edit re-syncs 2D + 3D"));
    stageDeckEdit(failures, scene, deck);
    printLine(QStringLiteral("Stage Deck: clone"));
    stageDeckClone(failures, scene, deck);
    printLine(QStringLiteral("Stage Deck: save + reload"));
    stageDeckReload(failures, scene);
    scene.view()->setDocument(nullptr);
    return printSelfTestResult(QStringLiteral("stage-deck-test"), failures);
}

} // namespace Vorn
