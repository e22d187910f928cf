// MainWindow: duplicating one object as an interaction. A lighting device or a
// rig member is copied into its placement tool, so the copy follows the cursor
// and snaps to truss chords and pipes like a new one; placing it is one step
// "Duplicate", after which the window returns to the tool that was active.
// Other objects are duplicated by the canvas itself. Also the fixture ghost:
// the copy a lighting device tool carries until it is placed or dropped.

#include "app/MainWindow.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/RigDropTarget.h"
#include "scene/data/RigMemberCache.h"
#include "scene/data/RigMemberObject.h"
#include "tools/ToolSet.h"
#include "tools/rigging/LightingDeviceTool.h"
#include "tools/rigging/LightingPipeTool.h"
#include "tools/rigging/TrussTool.h"
#include "ui/panels/Workbench.h"
#include "view3d/Canvas2DPanel.h"

#include <QTimer>

namespace Vorn {

namespace {

// The placement tool that carries a copy of the object: the first lighting
// device tool for a fixture, the first pipe or truss tool for a rig member.
std::pair<ToolSet *, Tool *> mainWindowDuplicatePlacementTool(Workbench *workbench, SceneObject *object)
{
    if (!workbench)
        return {};
    const auto *member = qobject_cast<RigMemberObject *>(object);
    const bool fixture = qobject_cast<LightingDevice *>(object) != nullptr;
    if (!fixture && !member)
        return {};
    const bool pipe = member && member->memberKind() == RigMemberKind::Pipe;
    for (ToolSet *set : workbench->toolSets()) {
        if (!set)
            continue;
        for (Tool *tool : set->tools()) {
            const bool fits = fixture ? qobject_cast<LightingDeviceTool *>(tool) != nullptr
                : pipe                ? qobject_cast<LightingPipeTool *>(tool) != nullptr
                                      : qobject_cast<TrussTool *>(tool) != nullptr;
            if (fits)
                return {set, tool};
        }
    }
    return {};
}

} // namespace

void MainWindow::onStartDuplicate()
{
    if (!currentDocument || isPaperworkMode() || !designCanvasPanel)
        return;
    Canvas2DView *view = designCanvasPanel->view();
    const QList<DocumentObject *> selection = view->selectedObjects();
    if (selection.size() != 1)
        return;
    auto *object = qobject_cast<SceneObject *>(selection.first());
    if (object && !object->layerLocked() && !startDuplicateInteraction(view, object))
        view->duplicateSelection(object);
}

bool MainWindow::startDuplicateInteraction(Canvas2DView *view, SceneObject *object)
{
    if (!view || !object || !currentDocument || isPaperworkMode() || object->layerLocked())
        return false;
    if (duplicateTool)
        return true;
    QPointF cursor;
    if (currentDocument->hasOpenTransaction() || !view->cursorScenePos(&cursor))
        return false;
    const auto [placementSet, placementTool] = mainWindowDuplicatePlacementTool(activeWorkbench, object);
    if (!placementTool)
        return false;

    restoreToolSet = nullptr;
    restoreTool = nullptr;
    for (ToolSet *set : {generalToolSet, drawingToolSet, categoryToolSet}) {
        if (set && set->activeTool()) {
            restoreToolSet = set;
            restoreTool = set->activeTool();
            break;
        }
    }
    auto *lighting = qobject_cast<LightingDeviceTool *>(placementTool);
    auto *memberTool = qobject_cast<LinearMemberPlacementTool *>(placementTool);
    const auto setDuplicateMode = [lighting, memberTool](bool on) {
        if (lighting)
            lighting->duplicateMode = on;
        if (memberTool)
            memberTool->payloadMode = on;
    };
    setDuplicateMode(true);
    duplicateTool = placementTool;
    onSearchedToolChosen(placementSet, placementTool);
    if (currentTool != placementTool) {
        setDuplicateMode(false);
        duplicateTool = nullptr;
        return false;
    }

    // The copy is made outside the history: only placing it is a step.
    Document *doc = currentDocument;
    QList<UniqueId> added;
    const QMetaObject::Connection one =
        connect(doc, &Document::objectAdded, this, [&added](DocumentObject *obj) { added.append(obj->id()); });
    const QMetaObject::Connection many =
        connect(doc, &Document::bulkObjectsAdded, this, [&added](const QList<DocumentObject *> &objects) {
            for (DocumentObject *obj : objects)
                added.append(obj->id());
        });
    doc->openTransaction(tr("Duplicate Preview"));
    SceneObject *copy = object->clone(doc);
    doc->dropOpenTransaction();
    disconnect(one);
    disconnect(many);

    const auto giveUp = [this, doc, &added] {
        if (!added.isEmpty())
            doc->removeObjects(added);
        finishDuplicateInteraction();
        return true;
    };
    if (!copy)
        return giveUp();
    if (lighting) {
        if (auto *position = dynamic_cast<AttributeLink *>(copy->attribute(QStringLiteral("position"))))
            position->clear();
        fixtureGhostTool = lighting;
        fixtureGhostObjectIds = added;
        fixtureGhostObject = copy;
        lighting->setGhost(copy, cursor);
        lighting->updateSnapTarget(cursor, doc);
        view->setFocus();
        return true;
    }
    auto *member = qobject_cast<RigMemberObject *>(copy);
    if (!memberTool || !member)
        return giveUp();
    duplicateMemberTool = memberTool;
    disconnect(memberPayloadConnection);
    memberPayloadConnection = connect(memberTool, &LinearMemberPlacementTool::payloadFinished, this,
                                      &MainWindow::finishDuplicateInteraction);
    memberTool->setPayload(member, added, doc);
    memberTool->movePayload(cursor, doc);
    view->setFocus();
    return true;
}

void MainWindow::finishDuplicateInteraction()
{
    if (!duplicateTool)
        return;
    const QPointer<Tool> finished = duplicateTool;
    duplicateTool = nullptr;
    duplicateMemberTool = nullptr;
    disconnect(memberPayloadConnection);
    const QPointer<ToolSet> set = restoreToolSet;
    const QPointer<Tool> tool = restoreTool;
    restoreToolSet = nullptr;
    restoreTool = nullptr;
    // After the placement's own step and signals; not when the user has
    // already chosen another tool.
    QTimer::singleShot(0, this, [this, finished, set, tool] {
        if (!finished || finished != currentTool)
            return;
        if (set && tool)
            onSearchedToolChosen(set, tool);
        else
            onSelectToolRequested();
    });
}

void MainWindow::discardFixtureGhost()
{
    bool duplicating = false;
    if (fixtureGhostTool) {
        duplicating = fixtureGhostTool->duplicateMode;
        fixtureGhostTool->clearGhost();
    }
    if (currentDocument && !fixtureGhostObjectIds.isEmpty())
        currentDocument->removeObjects(fixtureGhostObjectIds);
    fixtureGhostObjectIds.clear();
    fixtureGhostObject = nullptr;
    fixtureGhostTool = nullptr;
    if (duplicating)
        finishDuplicateInteraction();
}

void MainWindow::releaseFixtureGhost()
{
    if (!fixtureGhostObjectIds.isEmpty()) {
        discardFixtureGhost();
        return;
    }
    fixtureGhostTool = nullptr;
    fixtureGhostObject = nullptr;
}

void MainWindow::placeFixtureGhost(LightingDeviceTool *tool)
{
    Document *doc = currentDocument;
    if (!doc || !tool)
        return;
    if (fixtureGhostObjectIds.isEmpty()) {
        // Library fixtures are armed by the library; a duplicate without its
        // copy has nothing left to place.
        if (tool->duplicateMode)
            finishDuplicateInteraction();
        return;
    }
    const bool duplicating = tool->duplicateMode;
    std::optional<RigChordHit> hit;
    if (tool->chordSnapState() && tool->chordSnapState()->valid)
        hit = tool->chordSnapState();
    const bool ownStep = !doc->hasOpenTransaction();
    if (ownStep)
        doc->openTransaction(duplicating ? tr("Duplicate") : tr("Place Fixture"));
    for (const UniqueId &id : std::as_const(fixtureGhostObjectIds))
        doc->recordCreation(id);
    if (fixtureGhostObject && hit)
        attachToRigMember(fixtureGhostObject, rigDropTargetOnChord(*hit), doc, true, std::nullopt);
    if (ownStep)
        doc->commitTransaction();
    fixtureGhostObjectIds.clear();
    fixtureGhostObject = nullptr;
    fixtureGhostTool = nullptr;
    tool->clearGhost();
    if (duplicating)
        finishDuplicateInteraction();
}

void MainWindow::endTransientInteractions()
{
    releaseFixtureGhost();
    // A member copy still on the cursor is taken back: it was never placed.
    if (duplicateMemberTool && duplicateMemberTool->hasPayload())
        duplicateMemberTool->cancelPayload();
}

} // namespace Vorn
