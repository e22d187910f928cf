#pragma once

#include "render2d/InputBindingMap.h"
#include "scene/data/RigConnectionPoint.h"
#include "scene/data/UniqueId.h"
#include "view3d/assets/ModelBounds.h"
#include "view3d/host/Viewport3DObjectDirt.h"
#include "view3d/host/Viewport3DObjectIndex.h"
#include "view3d/interaction/FaceHit.h"
#include "view3d/interaction/DragGhost.h"
#include "view3d/interaction/GizmoDrag.h"
#include "view3d/interaction/ReshapeGesture.h"
#include "view3d/interaction/SnapRecords3D.h"
#include "view3d/interaction/WorkPlaneFrame.h"
#include "view3d/scene/Boolean3DPlan.h"
#include "view3d/scene/MeshBuffer3D.h"
#include "view3d/scene/Viewport3DBakeSettings.h"

#include <QAbstractItemModel>
#include <QByteArray>
#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QQuaternion>
#include <QRect>
#include <QRgba64>
#include <QSet>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QVector3D>
#include <QWidget>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QFileSystemWatcher;
class QKeyEvent;
class QMouseEvent;
class QQuickView;
class QQuickWidget;
class QTextEdit;
class QTimer;

namespace Vorn {

class Asset;
class AssetInstanceTable;
class Canvas2DView;
class Document;
class DocumentObject;
class DocumentStore;
class MeshModelList;
class EdgeQuadAccum;
class MeshBuffer3D;
class Renderable2D;
class RenderFrameGuard;
class SceneGroup;
class SceneGeometry3D;
class SceneObject;
class SceneObject2D;
class SceneObject3D;
class SoftGoodsObject;
class RigMemberCache;
class TextAtlas;
class TextPageGeometry;
class TextPageTexture;
class TextObject;
class Tool;
class Viewport3DBakeCache;
class Viewport3DBakeEntry;
struct MeshModelRow;

// MeshObjectBox: the world box of one 3D mesh object (or of the composite its
// mesh belongs to).
struct MeshObjectBox
{
    UniqueId objectId;
    glm::dvec3 min{0.0};
    glm::dvec3 max{0.0};
    glm::dvec3 centre{0.0};
};

// MeshBoxCacheEntry: the kept world box of a plain vertex mesh with the
// inputs it was computed from.
struct MeshBoxCacheEntry
{
    quint64 meshHash = 0;
    quint64 vertexCount = 0;
    glm::dmat4 placement{1.0};
    UniqueId ownerId;
    glm::dvec3 min{0.0};
    glm::dvec3 max{0.0};
    glm::dvec3 centre{0.0};
};

// CaptureCamera: the camera of an offscreen capture (render space target).
struct CaptureCamera
{
    double yaw = 45.0;
    double pitch = -35.264;
    double dist = 100000.0;
    QVector3D target;
    bool ortho = false;
};

// AssetInstanceSlot: the scene objects of one instanced asset group, reused
// from rebuild to rebuild.
struct AssetInstanceSlot
{
    SceneGeometry3D *opaque = nullptr;
    SceneGeometry3D *blend = nullptr;
    SceneGeometry3D *edges = nullptr;
    AssetInstanceTable *table = nullptr;
    // meshKey: for a slot that shows equal plain meshes, the look, prototype
    // and render origin its geometry was baked for (empty for an asset group):
    // an unchanged key keeps the geometry and only the rows are refreshed.
    QByteArray meshKey;
};

// Viewport3D: the widget that shows a document in three dimensions. It embeds
// a Qt Quick 3D scene (Viewport3DScene.qml) in a window container, bakes the
// document and the 2D canvas view's renderables into GPU-ready buffers and
// pushes them into named geometry items of the scene; the scene calls back
// through the properties and invokable methods below, which are the whole
// contract between the two. One class serves the interactive view, the
// hidden source of 3D sheet viewports and the headless captures.
//
// Coordinates: world space is the document's (x, y plan, z up, scene units
// of 0.1 mm, doubles); render space is Y up, floats, relative to the render
// origin (ox, oy): render = (x - ox, z, y - oy).
//
// Work is split over files by concern: Viewport3D.cpp (frame, attachments),
// Viewport3DRebuild.cpp, Viewport3DMeshPasses.cpp, Viewport3DMeshModels.cpp,
// Viewport3DInstancing.cpp, Viewport3DGrid.cpp, Viewport3DCamera.cpp,
// Viewport3DGizmo.cpp, Viewport3DCapture.cpp, Viewport3DSelection.cpp,
// Viewport3DPick.cpp (pick resolution), Viewport3DInputs.cpp (the input
// actions and hints), Viewport3DDrops.cpp (library drops) and
// Viewport3DInteraction.cpp. GUI thread only, except the edge-quad expansion
// of the rebuild.
class Viewport3D : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVector3D sceneCenter READ sceneCenter NOTIFY sceneMetricsChanged)
    Q_PROPERTY(float sceneRadius READ sceneRadius NOTIFY sceneMetricsChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(bool lightingEnabled READ lightingEnabled NOTIFY environmentChanged)
    Q_PROPERTY(bool sunEnabled READ sunEnabled NOTIFY environmentChanged)
    Q_PROPERTY(bool ambientEnabled READ ambientEnabled NOTIFY environmentChanged)
    Q_PROPERTY(double sunAzimuth READ sunAzimuth NOTIFY environmentChanged)
    Q_PROPERTY(double sunAltitude READ sunAltitude NOTIFY environmentChanged)
    Q_PROPERTY(double sunIntensity READ sunIntensity NOTIFY environmentChanged)
    Q_PROPERTY(double ambientBrightness READ ambientBrightness NOTIFY environmentChanged)
    Q_PROPERTY(bool aoEnabled READ aoEnabled NOTIFY environmentChanged)
    Q_PROPERTY(double aoStrength READ aoStrength NOTIFY environmentChanged)
    Q_PROPERTY(bool workingPlaneVisible READ workingPlaneVisible NOTIFY environmentChanged)
    Q_PROPERTY(double workingPlaneY READ workingPlaneY NOTIFY environmentChanged)
    Q_PROPERTY(int workingPlaneAxis READ workingPlaneAxis NOTIFY environmentChanged)
    Q_PROPERTY(bool hiddenLineMode READ hiddenLineMode NOTIFY renderModeChanged)
    Q_PROPERTY(int geomChunkCount READ geomChunkCount CONSTANT)
    Q_PROPERTY(double silhouetteEdgeThreshold READ silhouetteEdgeThreshold NOTIFY silhouetteChanged)
    Q_PROPERTY(double edgeWidthPx READ edgeWidthPx NOTIFY silhouetteChanged)
    Q_PROPERTY(bool gizmoVisible READ gizmoVisible NOTIFY gizmoChanged)
    Q_PROPERTY(int gizmoMode READ gizmoMode NOTIFY gizmoChanged)
    Q_PROPERTY(QVector3D gizmoCenter READ gizmoCenter NOTIFY gizmoChanged)
    Q_PROPERTY(QQuaternion gizmoFrame READ gizmoFrame NOTIFY gizmoChanged)
    Q_PROPERTY(QString gizmoActiveHandle READ gizmoActiveHandle NOTIFY gizmoChanged)
    Q_PROPERTY(bool gizmoDuplicate READ gizmoDuplicate NOTIFY gizmoChanged)
    Q_PROPERTY(bool reshapeActive READ reshapeActive NOTIFY reshapeChanged)
    Q_PROPERTY(QVariantList reshapeHandles READ reshapeHandles NOTIFY reshapeChanged)
    Q_PROPERTY(QString reshapeActiveHandle READ reshapeActiveHandle NOTIFY reshapeChanged)
    Q_PROPERTY(bool transformToolActive READ transformToolActive NOTIFY gizmoChanged)
    Q_PROPERTY(bool faceToolActive READ faceToolActive NOTIFY gizmoChanged)
    Q_PROPERTY(bool drawToolActive READ drawToolActive NOTIFY gizmoChanged)
    Q_PROPERTY(bool toolHoverHighlightActive READ toolHoverHighlightActive NOTIFY gizmoChanged)
    Q_PROPERTY(bool containerEditActive READ containerEditActive NOTIFY containerEditChanged)
    Q_PROPERTY(QString containerEditBreadcrumb READ containerEditBreadcrumb NOTIFY containerEditChanged)
    Q_PROPERTY(QVariantList textQuads READ textQuads NOTIFY textQuadsChanged)
    Q_PROPERTY(QVariantList textPages READ textPages NOTIFY textPagesChanged)
    Q_PROPERTY(QVariantList assetInstanceGroups READ assetInstanceGroups NOTIFY assetInstanceGroupsChanged)
    Q_PROPERTY(QObject *rigBraceInstanceTable READ rigBraceInstanceTableObject CONSTANT)
    Q_PROPERTY(bool rigBracesTranslucent READ rigBracesTranslucent NOTIFY rigBracesTranslucentChanged)
    Q_PROPERTY(bool categoryFadeActive READ categoryFadeActive NOTIFY categoryFadeActiveChanged)
    Q_PROPERTY(QAbstractItemModel *meshModels READ meshModelsModel CONSTANT)
    Q_PROPERTY(QString readoutText READ readoutText NOTIFY readoutChanged)
    Q_PROPERTY(QPointF readoutPos READ readoutPos NOTIFY readoutChanged)
    Q_PROPERTY(bool readoutEmphasis READ readoutEmphasis NOTIFY readoutChanged)
    Q_PROPERTY(bool hasSelection READ hasSelectionValue NOTIFY selectionMaskChanged)
    Q_PROPERTY(bool effectsEnabled READ effectsEnabled NOTIFY effectsEnabledChanged)
    Q_PROPERTY(bool captureMode READ captureMode WRITE setCaptureMode NOTIFY captureModeChanged)
    Q_PROPERTY(bool cameraEditMode READ cameraEditMode WRITE setCameraEditMode NOTIFY cameraEditModeChanged)
    Q_PROPERTY(bool originToolActive READ originToolActive NOTIFY originStateChanged)
    Q_PROPERTY(int originMode READ originMode NOTIFY originStateChanged)

public:
    static constexpr int kChunkCount = 16;
    static constexpr double kMinDistance = 500.0;
    static constexpr double kMaxDistance = 50000000.0;

    explicit Viewport3D(QWidget *parent = nullptr);
    ~Viewport3D() override;

    // ---- Attachments (document, then store, then canvas view)
    void setDocument(Document *document);
    void setDocumentStore(DocumentStore *store);
    void setCanvasView(Canvas2DView *view);
    void setActiveTool(Tool *tool);
    [[nodiscard]] Document *attachedDocument() const { return document; }
    [[nodiscard]] DocumentStore *attachedStore() const { return documentStore; }
    [[nodiscard]] Canvas2DView *attachedCanvasView() const { return canvasView; }
    [[nodiscard]] Tool *activeToolObject() const { return activeTool; }
    [[nodiscard]] QQuickView *quickViewWindow() const { return quickView; }
    [[nodiscard]] QWidget *containerWidget() const { return viewContainer; }

    // ---- Render mode and knobs
    void setRenderMode(int mode);
    [[nodiscard]] int currentRenderMode() const { return renderMode; }
    void invalidateBakeCache();
    void setCreaseFadeStart(double degrees);
    void setContourThreshold(double degrees);
    void setEndpointFade(double fade);
    void setSilhouetteEdgeThreshold(double value);
    void setEdgeWidthPx(double value);
    void setEffectsEnabled(bool on);
    void setGridVisible(bool on);
    // setStrokeBias: the command-line export's stroke bias (scene units; below
    // 0 unset). Kept and empties the bake cache; nothing reads it yet.
    void setStrokeBias(double bias);
    void setCaptureMode(bool on);
    void setCameraEditMode(bool on);
    // setSynchronousConversion: model conversions and mesh soups load on the
    // calling thread (headless modes and checks).
    static void setSynchronousConversion(bool on);

    // ---- Rebuild (Viewport3DRebuild.cpp)
    void scheduleRebuild();
    void queueRebuild();
    void rebuildNow();
    void forceRebuildNow();
    // drainTextRasters: rasters pending text renderables until the budget is
    // spent (only those of the ids given, when given) and marks them changed
    // for the next rebuild; true when more remain.
    bool drainTextRasters(int budgetMs, const std::vector<UniqueId> *only = nullptr);
    [[nodiscard]] bool hasBakedGeometry(const UniqueId &objectId) const;
    [[nodiscard]] qint64 lastRebuildDuration() const { return lastRebuildMs; }

    // ---- Camera (Viewport3DCamera.cpp)
    void setCameraState(double yawDeg, double pitchDeg, double dist, const QVector3D &target);
    void restoreCamera(double yawDeg, double pitchDeg, double dist, const glm::dvec3 &worldTarget, bool ortho);
    void applyPendingCameraRestore();
    // currentCamera: the scene's camera in world terms; false before the render
    // origin exists, while a restore is pending or without a scene.
    bool currentCamera(double *yaw, double *pitch, double *dist, glm::dvec3 *worldTarget, bool *ortho) const;
    void frameScene();
    void replayMiddlePress(const QPointF &position);
    [[nodiscard]] bool flying() const { return flyActive; }
    [[nodiscard]] double flySpeedValue() const { return flySpeed; }
    void flyTick();
    bool eventFilter(QObject *watched, QEvent *event) override;

    // dropWorldPoint: where a drop lands: the scene's pick point, else where
    // the ray meets the ground, else the ray's origin (world coordinates).
    [[nodiscard]] glm::dvec3 dropWorldPoint(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                            const QVector3D &rayDir) const;

    // ---- Input actions (Viewport3DInputs.cpp)
    [[nodiscard]] const InputBindingMap &inputBindingMap() const { return inputBindings; }
    [[nodiscard]] bool isCancelKey(const QKeyEvent *event) const;
    [[nodiscard]] bool isCancelMouse(const QMouseEvent *event) const;
    [[nodiscard]] bool isFlyMoveKey(const QKeyEvent *event) const;
    void appendAxisLockHint(InputHints &hints) const;

    // ---- Coordinates
    [[nodiscard]] QVector3D toRender(const glm::dvec3 &world) const;
    [[nodiscard]] glm::dvec3 toWorld(const QVector3D &render) const;
    [[nodiscard]] glm::dvec3 toWorldXYZ(double rx, double ry, double rz) const;
    [[nodiscard]] static glm::dvec3 dirToWorld(const QVector3D &direction);
    [[nodiscard]] static glm::dvec3 dirToWorldXYZ(double dx, double dy, double dz);
    [[nodiscard]] bool hasRenderOrigin() const { return renderOriginSet; }
    [[nodiscard]] RenderOrigin renderOriginValue() const { return renderOrigin; }

    // ---- Grid (Viewport3DGrid.cpp)
    void updateGrid();

    // ---- Headless capture (Viewport3DCapture.cpp)
    QImage grabHeadless(const QSize &size, const CaptureCamera *camera);

    // ---- Gizmo (Viewport3DGizmo.cpp)
    void refreshGizmo();
    bool gizmoPressWorld(const QString &handleId, const glm::dvec3 &rayOrigin, const glm::dvec3 &rayDirection,
                         int modifiers);
    void finishGizmoDrag();
    bool gizmoTypedKey(QKeyEvent *event);
    static bool isTypedEntryKey(const QKeyEvent *event);
    void installKeyFilter();
    void releaseKeyFilter();
    [[nodiscard]] glm::dvec3 gizmoWorldCenter() const { return gizmoCentreWorld; }
    [[nodiscard]] bool gizmoDragActive() const { return gizmoDragState.active(); }

    // ---- Selection and interaction (Viewport3DSelection.cpp)
    void rebuildSelection();
    // groupHas3DGeometry: whether a mesh (with points or a model row) stands
    // for the group, looked for down to 16 levels.
    [[nodiscard]] bool groupHas3DGeometry(const SceneGroup *group, int depth) const;
    [[nodiscard]] QRect selectionScreenRect();
    void forwardHoverFromGlobal(const QPoint &global);
    void cancelInteractiveEdits();
    void cancelInteractions() { cancelInteractiveEdits(); }
    Boolean3DPlan computeBoolean3DPlan() const;
    [[nodiscard]] SceneObject *sceneObjectForRenderable(const UniqueId &keyId, const Renderable2D &r) const;
    // resolvePickedLeaf: the document object a pointer ray is about (the
    // scene pick's hit and point, the world ray with a unit direction, world
    // units per pixel and the object id of a hit model node), or null; a
    // nearest object that the category view modes fade is refused and kept
    // in refusedPickId (Viewport3DPick.cpp).
    DocumentObject *resolvePickedLeaf(bool hit, const QVector3D &scenePos, const glm::dvec3 &origin,
                                      const glm::dvec3 &direction, double wpp, const QString &meshObjectId);
    // pickTargetAlongRay: the selectable object (group rules applied) of the
    // leaf a render-space ray resolves to.
    DocumentObject *pickTargetAlongRay(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                       const QVector3D &rayDir, double wpp, const QString &meshObjectId);
    UniqueId refusedPickId;

    // ---- Snap geometry (Viewport3DSnapGeometry.cpp)
    // collectSnapGeometry: appends a renderable's world edges and face
    // centres (its outline at its object's elevation or in its tilted plane,
    // repeated at the top of an extrusion and joined by vertical edges; the
    // side-face centres and the area centroid); a renderable that is hidden,
    // transparent or kept out of snapping gives nothing.
    void collectSnapGeometry(const UniqueId &objectId, const Renderable2D &renderable, std::vector<SnapEdge3D> &edges,
                             std::vector<glm::dvec3> &centres) const;
    // rebuildPlaneSegments: fills planeSegments with the edges of all
    // renderables that lie within one unit of the working plane, in plane
    // coordinates; empty for the plan plane (the canvas snaps there) and
    // without a canvas view; filling stops once 6000 are held.
    void rebuildPlaneSegments();
    [[nodiscard]] const std::vector<PlaneSegment> &planeSegmentList() const { return planeSegments; }

    // ---- Inference points (Viewport3DInferencePoints.cpp)
    // trackHoverDwell: arms the 450 ms dwell for a snap point under the
    // pointer; the same point with the pointer within 4 pixels of where it
    // was armed lets a running dwell go on.
    void trackHoverDwell(const QPoint &screenPos, const glm::dvec3 &position, double strength,
                         const UniqueId &objectId);
    void stopHoverDwell();
    // clearAcquiredPoints: forgets the acquired points and their object
    // connections and stops the dwell; the preview is left as it is.
    void clearAcquiredPoints();
    [[nodiscard]] const QList<AcquiredPoint3D> &acquiredPointList() const { return acquiredPoints; }
    [[nodiscard]] bool hoverDwellArmed() const { return dwellArmed; }

    // ---- Snap search (Viewport3DSnapSearch.cpp)
    // snapOnWorkingPlane: the snap in working-plane coordinates against the
    // in-plane edge cache and, with axis extensions, the alignment lines
    // through the anchor (the tool's previous point); pixelsPerUnit turns
    // plane distances into pixels.
    [[nodiscard]] PlaneSnapResult snapOnWorkingPlane(const QPointF &cursor, double pixelsPerUnit,
                                                     const std::optional<QPointF> &anchor) const;
    // snapAlongRay: the snap measured against the pointer ray (unit
    // direction): geometry of the objects around the plane hit and the
    // scene's hit, then with axis extensions the anchor, the acquired points,
    // the world-axis lines through them and the crossings of those lines.
    [[nodiscard]] SnapHit3D snapAlongRay(const glm::dvec3 &rayOrigin, const glm::dvec3 &rayDirection, double wpp,
                                         const std::optional<glm::dvec3> &planeHit,
                                         const std::optional<glm::dvec3> &geometryHit,
                                         const std::optional<glm::dvec3> &anchor) const;

    // ---- Drag snapping and guides (Viewport3DDragSnap.cpp)
    // collectDragTargets: the ends, midpoints and face centres of up to 128
    // objects near the drag line's origin (8000 targets at most) with their
    // distances along the line; none without snapping. The owner's own
    // geometry and the excluded ids never become targets.
    void collectDragTargets(const glm::dvec3 &origin, const glm::dvec3 &direction, const QSet<UniqueId> *excluded,
                            const UniqueId &ownerId);
    // snapDragDistance: the distance of the target nearest in value when it
    // lies within 12 pixels, else the value itself.
    double snapDragDistance(double value, double wpp, bool *snapped = nullptr);
    // updateGuideLine: the dashed amber line from the snapped target to the
    // snapped position with a cross at the target, or a cleared preview.
    void updateGuideLine(bool show);
    // inferMoveAxis: the move drag's plane snap: the offset from moveAnchor
    // to the nearest point of the world axis through it that the pointer ray
    // passes within 12 pixels of (the closest one), else the proposed offset.
    glm::dvec3 inferMoveAxis(const glm::dvec3 &proposedOffset, const glm::dvec3 &rayOrigin,
                             const glm::dvec3 &rayDirection, double wpp);
    // updateMoveAxisGuide: the inferred axis as a dashed line in its colour,
    // or a cleared preview.
    void updateMoveAxisGuide();
    [[nodiscard]] const std::vector<DragTarget> &dragTargetList() const { return dragTargets; }
    [[nodiscard]] int inferredAxis() const { return axisGuideIndex; }
    // clearDragAids: the end of a straight or move drag: no targets, no
    // inferred axis, no guide.
    void clearDragAids();

    // ---- Drawing tools on the working plane (Viewport3DDrawTools.cpp)
    // workingPlaneAt: the plane a gesture pressing or hovering there draws
    // on: the face under the pointer, else the plane square to the local Z
    // of the object under it, else the default working plane.
    [[nodiscard]] WorkPlaneFrame workingPlaneAt(bool hit, const QVector3D &scenePos,
                                                const QVector3D &sceneNormal) const;
    // refreshDrawHover: the latest drawing move again (after the snap
    // settings or the axis lock changed).
    void refreshDrawHover();
    // endDrawGesture: the gesture's object is made or it was cancelled; the
    // next press chooses its plane afresh.
    void endDrawGesture();
    [[nodiscard]] bool drawGestureArmed() const { return gestureArmed; }
    [[nodiscard]] const WorkPlaneFrame &workPlaneFrame() const { return workPlane; }

    // ---- Drawing preview (Viewport3DDrawPreview.cpp)
    // rebuildDrawPreview: the drawing tools' chrome in the always-on-top
    // preview; cleared when no drawing gesture or hover is shown.
    void rebuildDrawPreview();

    // ---- Face tool (Viewport3DFaceTool.cpp, Viewport3DFaceHighlight.cpp)
    // pickFace: the cap or wall of an extruded shape that the scene's pick
    // (render-space point and normal, the normal zero when it has none) and
    // the world ray (unit direction) are about; false, the record untouched,
    // when the pick is no 2D shape.
    bool pickFace(const QVector3D &scenePos, const QVector3D &sceneNormal, const glm::dvec3 &rayOrigin,
                  const glm::dvec3 &rayDirection, double wpp, FaceHit &hit);
    // updateFaceHover: the hit becomes the hovered face, tinted and outlined.
    void updateFaceHover(const FaceHit &hit);
    // clearFaceHover: no hovered face, no mirror preview, both face geometries
    // cleared.
    void clearFaceHover();
    // bakeFaceGhost: the grey wireframe of the pressed shape as it stands.
    void bakeFaceGhost(SceneObject2D *shape);
    // faceHighlightLift: how far the tint floats off its face.
    [[nodiscard]] double faceHighlightLift() const;
    // faceTypedKey: a typed key during a push (Enter commits); false when
    // not taken.
    bool faceTypedKey(QKeyEvent *event);
    UniqueId hoveredFace(int *kind = nullptr, int *edge = nullptr) const
    {
        if (kind)
            *kind = hoveredFaceKind;
        if (edge)
            *edge = hoveredFaceEdge;
        return hoveredFaceObject;
    }

    // ---- Mirror preview (Viewport3DMirrorPreview.cpp)
    void updateMirrorPreview(bool hit, const QVector3D &scenePos, const QVector3D &sceneNormal);
    std::uint32_t addMirroredVertex(MeshBuffer3D &buffer, const glm::dmat4 &reflection, const glm::dvec3 &world) const;
    void addMirroredBounds(MeshBuffer3D &buffer, const glm::dmat4 &reflection, const SceneObject *object) const;

    // ---- Tool hover highlight (Viewport3DToolHover.cpp)
    void bakeToolHoverHighlight();
    void clearToolHoverHighlight();
    void bakeBoolean3DGhost();

    // ---- Text editing (Viewport3DTextEdit.cpp)
    void beginTextEdit(TextObject *text);
    void finishTextEdit(bool commit);
    [[nodiscard]] bool textEditOpen() const { return textEditing; }
    [[nodiscard]] QTextEdit *textEditorWidget() const { return textEditor; }

    // ---- Placing drawn objects (Viewport3DWorkPlacement.cpp)
    // placeOnWorkPlane: the object a drawing gesture of this view made, carried
    // onto the gesture's working plane in the tool's undo step.
    void placeOnWorkPlane(QObject *object);
    // flushPendingPlacement: a path that grew click by click on a working
    // plane is carried onto it once its tool ends it (or at once with force).
    void flushPendingPlacement(bool force);

    // ---- Mesh models (Viewport3DMeshModels.cpp)
    void rebuildMeshModels();
    QString ensureBalsamModel(const QString &key, const QString &ext);
    ModelBounds modelBounds(const QString &key, const QString &ext);

    // ---- Instancing (Viewport3DInstancing.cpp)
    void rebuildAssetInstanceGroups();
    void rebuildRigBraceInstances();
    // appendMeshInstanceGroups: equal plain meshes instanced from slot k on
    // (Viewport3DMeshInstancing.cpp); fills suppressedMeshes; the next free
    // slot.
    int appendMeshInstanceGroups(int k, QVariantList &groups);
    // setInstancedChords: the truss meshes now drawn from instance tables;
    // the renderables of those that changed sides are baked again.
    void setInstancedChords(QSet<UniqueId> chords, QHash<UniqueId, UniqueId> renderables);
    // plainVertexMesh: the object when it is a shown plain vertex mesh that the
    // vertex-mesh pass bakes (no model asset, not a composite's part), else null.
    [[nodiscard]] SceneObject3D *plainVertexMesh(DocumentObject *object) const;

    // ---- Property reads
    [[nodiscard]] QVector3D sceneCenter() const { return sceneCentreValue; }
    [[nodiscard]] float sceneRadius() const { return sceneRadiusValue; }
    [[nodiscard]] QColor backgroundColor() const;
    [[nodiscard]] bool lightingEnabled() const;
    [[nodiscard]] bool sunEnabled() const;
    [[nodiscard]] bool ambientEnabled() const;
    [[nodiscard]] double sunAzimuth() const;
    [[nodiscard]] double sunAltitude() const;
    [[nodiscard]] double sunIntensity() const;
    [[nodiscard]] double ambientBrightness() const;
    [[nodiscard]] bool aoEnabled() const;
    [[nodiscard]] double aoStrength() const;
    [[nodiscard]] bool workingPlaneVisible() const;
    [[nodiscard]] double workingPlaneY() const;
    [[nodiscard]] int workingPlaneAxis() const;
    [[nodiscard]] bool hiddenLineMode() const { return renderMode == 1; }
    [[nodiscard]] int geomChunkCount() const { return kChunkCount; }
    [[nodiscard]] double silhouetteEdgeThreshold() const { return silhouetteEdgeThresholdValue; }
    [[nodiscard]] double edgeWidthPx() const { return edgeWidthPxValue; }
    [[nodiscard]] bool gizmoVisible() const { return gizmoVisibleValue; }
    [[nodiscard]] int gizmoMode() const { return gizmoModeValue; }
    [[nodiscard]] QVector3D gizmoCenter() const { return gizmoCentreValue; }
    [[nodiscard]] QQuaternion gizmoFrame() const { return gizmoFrameValue; }
    [[nodiscard]] QString gizmoActiveHandle() const { return gizmoActiveHandleValue; }
    [[nodiscard]] bool gizmoDuplicate() const;
    [[nodiscard]] bool reshapeActive() const { return reshapeOffered; }
    [[nodiscard]] QVariantList reshapeHandles() const { return reshapeGrips; }
    [[nodiscard]] QString reshapeActiveHandle() const { return reshapeHotGrip; }
    // ---- Reshape grips (Viewport3DReshapeGrips.cpp)
    // rebuildReshapeHandles: the grips of the selection: vertex, edge, top
    // and height grips of a single 2D shape, the ends of single soft goods,
    // the connection points of rigged objects.
    void rebuildReshapeHandles();
    [[nodiscard]] SoftGoodsObject *selectedSoftGoods() const;
    [[nodiscard]] SceneObject2D *reshapeTargetObject() const;
    [[nodiscard]] bool transformToolActive() const;
    // faceToolActive: the active tool works on the surface under the pointer
    // (push/pull, working planes, connections, mirror).
    [[nodiscard]] bool faceToolActive() const;
    // A face push or working-plane drag under way.
    [[nodiscard]] bool faceDragActive() const { return faceDragActiveValue; }
    [[nodiscard]] bool reshapeGestureArmed() const { return reshapeGesture.armed(); }
    // ---- Reshape gestures (Viewport3DReshapeGestures.cpp)
    // removeHoveredVertex: removes the base vertex under the pointer as one
    // step "Remove Vertex"; false when there is none that may go.
    bool removeHoveredVertex();
    // moveConnectionPoint: one step of a connection point drag along the
    // world ray; with commit the end is also hung on the host found.
    void moveConnectionPoint(const glm::dvec3 &origin, const glm::dvec3 &direction, bool commit);
    [[nodiscard]] const ReshapeGesture &reshapeGestureState() const { return reshapeGesture; }
    [[nodiscard]] const DragGhost &dragGhostState() const { return dragGhost; }
    // drawToolActive: the active tool is a drawing tool (placement tools
    // included) or the freehand tool (Viewport3DDrawTools.cpp).
    [[nodiscard]] bool drawToolActive() const;
    [[nodiscard]] bool toolHoverHighlightActive() const;
    [[nodiscard]] bool containerEditActive() const;
    [[nodiscard]] QString containerEditBreadcrumb() const;
    [[nodiscard]] QVariantList textQuads() const { return textQuadList; }
    // textPages: one map per atlas page of the text faces, "geometry" (its
    // quads) and "texture" (its pixels); the scene draws one model a page.
    [[nodiscard]] QVariantList textPages() const { return textPageList; }
    [[nodiscard]] QVariantList assetInstanceGroups() const { return assetInstanceGroupList; }
    [[nodiscard]] QObject *rigBraceInstanceTableObject() const;
    [[nodiscard]] AssetInstanceTable *rigBraceTable() const { return rigBraceInstanceTableItem; }
    [[nodiscard]] bool rigBracesTranslucent() const { return rigBracesTranslucentValue; }
    [[nodiscard]] bool categoryFadeActive() const { return categoryFadeActiveValue; }
    [[nodiscard]] QAbstractItemModel *meshModelsModel() const;
    [[nodiscard]] MeshModelList *meshModelList() const { return meshModels; }
    [[nodiscard]] QString readoutText() const { return readoutTextValue; }
    [[nodiscard]] QPointF readoutPos() const { return readoutPosValue; }
    [[nodiscard]] bool readoutEmphasis() const { return readoutEmphasisValue; }
    [[nodiscard]] bool hasSelectionValue() const { return hasSelection; }
    [[nodiscard]] bool effectsEnabled() const { return effectsEnabledValue; }
    [[nodiscard]] bool captureMode() const { return captureModeValue; }
    [[nodiscard]] bool cameraEditMode() const { return cameraEditModeValue; }
    // ---- Origin tool (Viewport3DOriginTool.cpp)
    [[nodiscard]] bool originToolActive() const;
    [[nodiscard]] int originMode() const;
    // originTarget: the single selected scene object, else null.
    [[nodiscard]] SceneObject *originTarget() const;
    // originTargetBounds: the world box of the 3D geometry at or below the
    // object (mesh points, else the boxes of its models); false when none.
    bool originTargetBounds(SceneObject *object, glm::dvec3 *minimum, glm::dvec3 *maximum) const;

    void setReadout(const QString &text, const QPointF &position);
    void clearReadout();
    void setReadoutEmphasis(bool on);

    // ---- Read access for checks, the sheet source and the benches
    [[nodiscard]] const Viewport3DBakeCache &bakeCacheRef() const { return *bakeCache; }
    [[nodiscard]] SceneGeometry3D *chunkItem(int bucket, int chunk) const;
    [[nodiscard]] SceneGeometry3D *namedItem(const QString &objectName) const;
    [[nodiscard]] const std::vector<MeshObjectBox> &meshObjectBoxList() const { return meshObjectBoxes; }
    [[nodiscard]] const std::vector<std::array<float, 6>> &meshModelBoxList() const { return meshModelBoxes; }
    [[nodiscard]] const QSet<UniqueId> &meshModelObjectIdSet() const { return meshModelObjectIds; }
    [[nodiscard]] const QSet<UniqueId> &suppressedActorSet() const { return suppressedActors; }
    [[nodiscard]] const QList<AssetInstanceSlot> &instanceSlotList() const { return instanceSlots; }
    [[nodiscard]] QObject *sceneRoot() const;
    [[nodiscard]] Viewport3DBakeSettings bakeSettings() const;
    [[nodiscard]] int chunksRebuiltLastPass() const { return lastChunksRebuilt; }
    [[nodiscard]] int patchedLastPass() const { return lastPatchedEntries; }
    [[nodiscard]] int rebakedLastPass() const { return lastRebaked; }
    [[nodiscard]] int reusedLastPass() const { return lastReused; }
    // visitedLastPass: renderables the last rebuild's renderable pass looked
    // at (all of them for a full walk, the changed ones otherwise).
    [[nodiscard]] int visitedLastPass() const { return lastVisited; }

    // The shared set of objects left out of the scene (null normally).
    std::shared_ptr<const QSet<UniqueId>> excludedObjectIds;
    [[nodiscard]] bool isExcluded(const DocumentObject *object) const;

    // ---- Invokables of the scene
    Q_INVOKABLE void reportCameraEditState(double yawDeg, double pitchDeg, double dist, const QVector3D &target,
                                           bool ortho);
    Q_INVOKABLE void requestCameraEditDone();
    Q_INVOKABLE void requestCameraEditEscape();
    Q_INVOKABLE void setWorkPlaneForView(double pitchDeg, double yawDeg);
    Q_INVOKABLE void cancelPendingCameraRestore();
    Q_INVOKABLE void setSunEnabled(bool on);
    Q_INVOKABLE void setAmbientEnabled(bool on);
    Q_INVOKABLE void setAoEnabled(bool on);
    Q_INVOKABLE void setSunAngles(double azimuthDeg, double altitudeDeg);
    Q_INVOKABLE void setAmbientBrightness(double value);
    Q_INVOKABLE void setAoStrength(double value);
    Q_INVOKABLE int dragThresholdPx() const;
    Q_INVOKABLE void publishInputHints();
    Q_INVOKABLE bool navMatchesOrbit(int button, int mods) const;
    Q_INVOKABLE bool navMatchesPan(int button, int mods) const;
    Q_INVOKABLE bool navMatchesFly(int button, int mods) const;
    Q_INVOKABLE bool selectHasModifier(int mods) const;
    Q_INVOKABLE QPointF warpCursorTo(int globalX, int globalY);
    Q_INVOKABLE void setCursorHidden(bool hidden);
    Q_INVOKABLE bool middleButtonPhysicallyDown() const;
    Q_INVOKABLE void setOriginMode(int mode);
    Q_INVOKABLE void applyOriginPreset(int preset);
    Q_INVOKABLE void originPick(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                const QVector3D &rayDir, double wpp, const QString &meshObjectId);
    Q_INVOKABLE void pickSelect(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                const QVector3D &rayDir, double wpp, int modifiers);
    Q_INVOKABLE void pickSelect(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                const QVector3D &rayDir, double wpp, int modifiers, const QString &meshObjectId);
    Q_INVOKABLE bool movePress(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                               const QVector3D &rayDir, double wpp, const QVector3D &viewDirBaked, int modifiers,
                               const QString &meshObjectId, double screenX, double screenY);
    Q_INVOKABLE void moveDrag(double rayOx, double rayOy, double rayOz, double rayDx, double rayDy, double rayDz,
                              double wpp, double screenX, double screenY);
    Q_INVOKABLE void marqueeSelect(const QVector3D &o0, const QVector3D &d0, const QVector3D &o1,
                                   const QVector3D &d1, const QVector3D &o2, const QVector3D &d2,
                                   const QVector3D &o3, const QVector3D &d3, bool crossing, int modifiers);
    Q_INVOKABLE void showContextMenu();
    Q_INVOKABLE void refreshDrawChromeForCamera(const QVector3D &viewDirBaked, double viewScale);
    Q_INVOKABLE void gizmoHover(const QString &handleId);
    Q_INVOKABLE void gizmoPress(const QString &handleId, double rayOx, double rayOy, double rayOz, double rayDx,
                                double rayDy, double rayDz, int modifiers, double screenX, double screenY);
    Q_INVOKABLE void gizmoDrag(double rayOx, double rayOy, double rayOz, double rayDx, double rayDy, double rayDz,
                               double wpp, double screenX, double screenY);
    Q_INVOKABLE void gizmoRelease();
    Q_INVOKABLE void gizmoCancel();
    Q_INVOKABLE void reshapeHover(const QString &handleId);
    Q_INVOKABLE void reshapePress(const QString &handleId, double rayOx, double rayOy, double rayOz, double rayDx,
                                  double rayDy, double rayDz, double screenX, double screenY);
    Q_INVOKABLE void reshapeDrag(double rayOx, double rayOy, double rayOz, double rayDx, double rayDy, double rayDz,
                                 double wpp, double screenX, double screenY);
    Q_INVOKABLE void reshapeRelease();
    Q_INVOKABLE void reshapeCancel();
    Q_INVOKABLE void reshapeInsert(const QString &handleId, double rayOx, double rayOy, double rayOz, double rayDx,
                                   double rayDy, double rayDz);
    Q_INVOKABLE void facePress(const QVector3D &scenePos, const QVector3D &sceneNormal, const QVector3D &rayOrigin,
                               const QVector3D &rayDir, double wpp, int modifiers, double screenX, double screenY);
    Q_INVOKABLE void faceDrag(const QVector3D &rayOrigin, const QVector3D &rayDir, double wpp, double screenX,
                              double screenY);
    Q_INVOKABLE void faceRelease();
    Q_INVOKABLE void faceCancel();
    Q_INVOKABLE void faceHover(bool hit, const QVector3D &scenePos, const QVector3D &sceneNormal,
                               const QVector3D &rayOrigin, const QVector3D &rayDir, double wpp);
    Q_INVOKABLE void faceDoubleClick();
    Q_INVOKABLE void toolHoverProbe(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                    const QVector3D &rayDir, double wpp);
    Q_INVOKABLE void drawPress(bool hit, const QVector3D &scenePos, const QVector3D &sceneNormal,
                               const QVector3D &rayOrigin, const QVector3D &rayDir, int modifiers, double wpp,
                               double screenX, double screenY);
    Q_INVOKABLE void drawMove(bool hit, const QVector3D &scenePos, const QVector3D &sceneNormal,
                              const QVector3D &rayOrigin, const QVector3D &rayDir, int buttons, int modifiers,
                              double wpp, double screenX, double screenY);
    Q_INVOKABLE void drawRelease(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                 const QVector3D &rayDir, int modifiers, double wpp, double screenX, double screenY);
    Q_INVOKABLE void drawDoubleClick(const QVector3D &rayOrigin, const QVector3D &rayDir, int modifiers, double wpp,
                                     double screenX, double screenY);
    Q_INVOKABLE void drawHoverEnd();
    Q_INVOKABLE bool toolWheel(double angleDeltaY, double angleDeltaX, int modifiers);
    Q_INVOKABLE void dragPlacePreview(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                      const QVector3D &rayDir, const QString &symbolId);
    Q_INVOKABLE void dragPlaceCommit(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                     const QVector3D &rayDir, const QString &symbolId);
    Q_INVOKABLE void dragPlaceEnd();
    Q_INVOKABLE void dragPlaceLibraryItem(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                          const QVector3D &rayDir, const QString &payload);
    Q_INVOKABLE void updateGridForCamera(double sceneTargetX, double sceneTargetY, double sceneTargetZ, double dist,
                                         double wpp);
    Q_INVOKABLE void updateGridPlaneForCamera(double pitchDeg, double yawDeg);
    Q_INVOKABLE void reportModelBounds(const QString &objectId, const QVector3D &localMin, const QVector3D &localMax);
    Q_INVOKABLE void textDoubleClick(bool hit, const QVector3D &scenePos);
    Q_INVOKABLE bool objectDoubleClick(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                       const QVector3D &rayDir, double wpp);
    Q_INVOKABLE bool objectDoubleClick(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin,
                                       const QVector3D &rayDir, double wpp, const QString &meshObjectId);
    Q_INVOKABLE void exitContainerEdit();
    Q_INVOKABLE void popContainerLevel();
    Q_INVOKABLE QVector3D clampOrbitPivot(const QVector3D &bakedPivot) const;
    Q_INVOKABLE QVariant orbitPivotFallback(const QVector3D &rayOrigin, const QVector3D &rayDir) const;
    // clampPivotToNearestObject: a world pivot farther than 20 m from every
    // object is pulled towards the nearest one until it is 20 m from it.
    [[nodiscard]] glm::dvec3 clampPivotToNearestObject(const glm::dvec3 &pivot) const;
    Q_INVOKABLE void setFlyActive(bool on, double dist);
    Q_INVOKABLE void adjustFlySpeed(double steps);
    Q_INVOKABLE void requestExitTo2D();

Q_SIGNALS:
    void captureModeChanged();
    void cameraEditModeChanged();
    void cameraEdited(double yawDeg, double pitchDeg, double dist, const QVector3D &target, bool ortho);
    void cameraEditDoneRequested();
    void cameraEditEscapeRequested();
    void renderModeChanged();
    void silhouetteChanged();
    void rigBracesTranslucentChanged();
    void categoryFadeActiveChanged();
    void exitTo2DRequested();
    void libraryItemPlaceRequested(const QString &sourceId, const QString &itemId, const QPointF &world);
    void dropFailed(const QString &message);
    void sceneMetricsChanged();
    void backgroundColorChanged();
    void environmentChanged();
    void gizmoChanged();
    void textQuadsChanged();
    void textPagesChanged();
    void assetInstanceGroupsChanged();
    void reshapeChanged();
    void readoutChanged();
    void containerEditChanged();
    void selectionMaskChanged();
    void effectsEnabledChanged();
    void originStateChanged();
    // rebuildFinished: a rebuild pass ended (checks wait on it).
    void rebuildFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // ---- Frame (Viewport3D.cpp)
    void buildInputBindings();
    void resolveSceneItems();
    void reloadScene();
    void onThemeChanged();
    void warmUpRebuild();
    void onCanvasSelectionChanged(const QList<DocumentObject *> &selection);
    // rebuildNumberingPreview: bakes the canvas view's numbering route (its
    // ordered ids) into "geomNumberingPreview" (Viewport3DNumbering.cpp).
    void rebuildNumberingPreview();

    // ---- Selection mask and outline (Viewport3DSelectionMask.cpp,
    // Viewport3DSelection.cpp): the selected geometry as white triangles and
    // lines for the mask, and as wide edge quads for the drawn outline.
    void bakeSelectionMask(const QSet<UniqueId> &selectedIds, MeshBuffer3D &fill, MeshBuffer3D &lines) const;
    void bakeSelectionOutline(const QSet<UniqueId> &selectedIds, EdgeQuadAccum &outline);

    // ---- Rebuild parts (Viewport3DRebuild.cpp)
    void clearDocumentBuckets();
    void textDrainSlice();
    void openDiagnostics();
    // rebuildTextPages: the text faces packed into the atlas and drawn from
    // one geometry per page (Viewport3DTextPages.cpp).
    void rebuildTextPages(const std::vector<const Viewport3DBakeEntry *> &faces, const std::vector<bool> &isText);
    // patchTextFaces: the listed faces (indices into faces), each keeping its
    // raster, written over their places in the pages and into the face list;
    // false (nothing written) when any of them cannot be.
    bool patchTextFaces(const std::vector<const Viewport3DBakeEntry *> &faces, const std::vector<int> &changed);

    // objectIndex: the objects of the object passes by kind, made again
    // after objects were added or removed (Viewport3DObjectIndex.cpp).
    const Viewport3DObjectIndex &objectIndex();
    // applyObjectDirt: the objects announced as changed since the last call
    // (all of them after objects came or went or a setting they read
    // changed) make the kept facts of their groups' meshes and the kept brace
    // rows of their groups' truss members be made again
    // (Viewport3DObjectDirt.cpp).
    void applyObjectDirt();
    void noteObjectAnnounced();
    void watchObject(DocumentObject *object);

    // ---- Renderable pass (Viewport3DRenderablePass.cpp)
    struct RebuildLists;
    // ChangedPass: the changed records baked in the kept walk (Done), the
    // kept walk not usable (NotTaken: nothing baked), or the changed records
    // baked but the walk must list them again (WalkAgain).
    enum class ChangedPass { Done, NotTaken, WalkAgain };
    // renderableDrawnIn3D: the record is drawn in the scene (shown, not left
    // to an instance table or excluded, in range); gives its object.
    bool renderableDrawnIn3D(Renderable2D *rec, SceneObject **object, bool warn);
    void renderablePassFull(RebuildLists &lists, const QRectF &bounds, bool anyBounds);
    ChangedPass renderablePassFromChanges(RebuildLists &lists, const std::vector<UniqueId> &changed);

    // ---- Mesh passes (Viewport3DMeshPasses.cpp)
    void bakeVertexMeshPass(RebuildLists &lists);
    void bakeHiddenLineAssetPass(RebuildLists &lists, int *patches, int *bakes);
    void sweepMeshEntries();
    void objectStyle(const SceneObject *object, bool ownStyle, QColor *fill, QColor *edge, double *edgeWidth) const;

    // ---- Camera helpers
    void updateFlyReadout();

    // ---- Gizmo helpers
    QString gizmoReadoutText() const;
    void gizmoRebuildThrottled();
    // finishDragStep: the readout, gizmo and throttled rebuild after a step
    // of a move or gizmo drag.
    void finishDragStep();
    void resetGizmoSession();

    // ---- Drops (Viewport3DDrops.cpp)
    void placeDroppedFixture(const QPointer<Asset> &asset, const QPointer<Document> &dropDocument,
                             const glm::dvec3 &world, const QString &symbolId);

    // ---- Interaction helpers
    void applyPickSelection(DocumentObject *picked, int modifiers);
    // ---- Face tool helpers
    void applyFacePush(double distance);
    void endFaceGesture();
    // textEditorEvent: the in-place editor's own events (Escape, focus loss).
    bool textEditorEvent(QObject *watched, QEvent *event);

    // ---- Quick duplicate (Viewport3DQuickDuplicate.cpp)
public:
    // quickDuplicate: every selected object copied once beside itself as one
    // step "Duplicate", the copies selected.
    void quickDuplicate();
    // rebuildTransformPreview: the pending align or duplicate-array ghosts
    // in their two geometries (Viewport3DTransformPreview.cpp).
    void rebuildTransformPreview();

private:
    // ---- Placement ghost (Viewport3DDragGhost.cpp)
    void clearDragGhost();
    // buildDragGhostMeshes: the model triangles of a dragged fixture asset;
    // none for anything else or a fixture that cannot be read.
    void buildDragGhostMeshes(const QString &symbolId);
    // rebuildDragGhostGeometry: the ghost written into its two geometries, or
    // both cleared when no ghost is shown.
    void rebuildDragGhostGeometry();

    // ---- Reshape gesture helpers (Viewport3DReshapeGestures.cpp)
    void reshapeRebuildThrottled();
    void endReshapeGesture(bool keepDropTarget);
    RigMemberCache &rigMemberCache();

    // ---- Drawing helpers (Viewport3DDrawTools.cpp)
    enum class DrawEventType { Press, Release, DoubleClick, Move };
    // DrawEvent: one pointer event of a drawing tool as the scene gave it.
    struct DrawEvent
    {
        DrawEventType type = DrawEventType::Move;
        bool hit = false;
        QVector3D scenePos;
        QVector3D sceneNormal;
        QVector3D rayOrigin;
        QVector3D rayDir;
        int buttons = 0;
        int modifiers = 0;
        double wpp = 0.0;
        double screenX = 0.0;
        double screenY = 0.0;
    };
    // DrawResolution: what the resolution stage hands the tool besides the
    // resolved point: the pointer's own plane point, the pixels per unit and
    // whether snapping is on.
    struct DrawResolution
    {
        QPointF raw;
        double pixelsPerUnit = 1.0;
        bool snapEnabled = false;
    };
    void dispatchDrawEvent(const DrawEvent &event);
    // resolveDrawPoint: the event's pointer ray as the plane point delivered
    // to the tool (resolvedPoint); false drops the event.
    bool resolveDrawPoint(const DrawEvent &event, bool hovering, DrawResolution *out);

    // ---- Inference point helpers
    void onHoverDwellTimeout();
    void reconnectAcquiredPoints();
    void dropAcquiredPointsOf(const UniqueId &objectId);

    // ---- Instancing helpers
    AssetInstanceSlot &instanceSlot(int k);
    static QVariantMap instanceSlotMap(const AssetInstanceSlot &slot);
    bool applyBoolean3D();

public:
    // ---- State shared by the files of the class
    QQuickView *quickView = nullptr;
    // Whether the view's window is preparing a frame (chunks are then copied
    // before they are written over).
    RenderFrameGuard *frameGuard = nullptr;
    QWidget *viewContainer = nullptr;
    QUrl sceneUrl;
    QFileSystemWatcher *reloadWatcher = nullptr;
    QQuickWidget *headlessWidget = nullptr;
    Document *document = nullptr;
    QList<QMetaObject::Connection> documentConnections;
    DocumentStore *documentStore = nullptr;
    Canvas2DView *canvasView = nullptr;
    QList<QMetaObject::Connection> canvasConnections;
    Tool *activeTool = nullptr;
    std::array<QMetaObject::Connection, 8> toolConnections;
    std::unique_ptr<Viewport3DBakeCache> bakeCache;
    MeshModelList *meshModels = nullptr;
    RenderOrigin renderOrigin;
    bool renderOriginSet = false;
    QVector3D sceneCentreValue;
    float sceneRadiusValue = 0.0f;
    int renderMode = 1;
    bool captureModeValue = false;
    bool cameraEditModeValue = false;
    bool hasSelection = false;
    bool effectsEnabledValue = true;
    bool gridVisible = true;
    bool instancingEnabled = true;
    int minPlacements = 4;
    int maxGroups = 32;
    double silhouetteEdgeThresholdValue = 1.0;
    double edgeWidthPxValue = 1.0;
    double creaseFadeStart = 5.0;
    double contourThreshold = 85.0;
    double endpointFade = 0.15;
    double strokeBias = -1.0;
    QTimer *rebuildTimer = nullptr;
    QTimer *textDrainTimer = nullptr;
    QTimer *flyTimer = nullptr;
    bool rebuildPending = false;
    bool warmupPending = false;
    bool sceneGraphLost = false;

    struct PendingCamera
    {
        double yaw = 0.0;
        double pitch = 0.0;
        double dist = 0.0;
        glm::dvec3 target{0.0};
        bool ortho = false;
        bool armed = false;
    };
    PendingCamera pendingCamera;

    // Scene items, resolved by name; owned by the scene.
    std::array<SceneGeometry3D *, kChunkCount> geomFillsOpaque{};
    std::array<SceneGeometry3D *, kChunkCount> geomFillsBlend{};
    std::array<SceneGeometry3D *, kChunkCount> geomEdges{};
    std::array<SceneGeometry3D *, kChunkCount> geomEdgeQuads{};
    SceneGeometry3D *geomSelection = nullptr;
    SceneGeometry3D *geomSelMaskFill = nullptr;
    SceneGeometry3D *geomSelMaskLine = nullptr;
    SceneGeometry3D *geomGrid = nullptr;
    SceneGeometry3D *geomPreview = nullptr;
    SceneGeometry3D *geomFaceHighlight = nullptr;
    SceneGeometry3D *geomFaceOutline = nullptr;
    SceneGeometry3D *geomHoverHighlight = nullptr;
    SceneGeometry3D *geomHoverOutline = nullptr;
    SceneGeometry3D *geomDragGhostFill = nullptr;
    SceneGeometry3D *geomDragGhost = nullptr;
    SceneGeometry3D *geomAlignPreviewFill = nullptr;
    SceneGeometry3D *geomAlignPreview = nullptr;
    SceneGeometry3D *geomNumberingPreview = nullptr;
    AssetInstanceTable *rigBraceInstanceTableItem = nullptr;

    // Rebuild state.
    QElapsedTimer rebuildThrottle;
    qint64 lastRebuildMs = 0;
    bool rebuilding = false;
    QVariantList textQuadList;
    // Per face of textQuadList: its page and first vertex there (-1: none).
    std::vector<std::pair<int, int>> textFaceSpots;
    QVariantList textPageList;
    std::unique_ptr<TextAtlas> textAtlas;
    struct TextPageSlot
    {
        TextPageGeometry *geometry = nullptr;
        TextPageTexture *texture = nullptr;
    };
    QList<TextPageSlot> textPageSlots;
    QObject *headlessTextPages = nullptr;
    bool categoryFadeActiveValue = false;
    // lastChunksRebuilt: chunks merged again by the last rebuild;
    // lastPatchedEntries: entries written over their slots in place instead.
    int lastChunksRebuilt = 0;
    int lastPatchedEntries = 0;
    int lastRebaked = 0;
    int lastReused = 0;
    int lastVisited = 0;
    QHash<quint64, ClosedMeshFlags> closedMeshes;
    QSet<UniqueId> warnedObjects;

    // Mesh models.
    std::vector<std::array<float, 6>> meshModelBoxes;
    std::vector<MeshObjectBox> meshObjectBoxes;
    QSet<UniqueId> meshModelObjectIds;
    QHash<QString, QPair<QVector3D, QVector3D>> reportedModelBounds;
    QSet<QString> warnedModelKeys;
    QHash<QString, QString> partMeshUrls;
    QHash<UniqueId, MeshBoxCacheEntry> meshBoxCache;
    bool meshModelsRebuildScheduled = false;

    Viewport3DObjectIndex objectIndexValue;
    QSet<UniqueId> announcedObjects;
    bool announcedOther = false;
    bool objectDirtKnown = false;
    unsigned long long objectDirtGeneration = 0;
    Viewport3DObjectInputs objectInputs;
    // Index-aligned with the index's meshes.
    std::vector<Viewport3DMeshFacts> meshFacts;

    // RigBraceRows: a truss member's rows of the brace table and the colour
    // they were made in; kept while the member is clean. A member that draws
    // no braces (not a truss, left out or hidden) keeps that it does not.
    struct RigBraceRows
    {
        bool truss = true;
        const void *top = nullptr;
        QRgba64 colour;
        QByteArray bytes;
        qsizetype count = 0;
        bool translucent = false;
    };
    QHash<UniqueId, RigBraceRows> rigBraceCache;

    // Instancing.
    QSet<UniqueId> suppressedActors;
    QSet<UniqueId> suppressedMeshes;
    // The truss meshes (3D halves of rig members) drawn from instance
    // tables, each with the renderable that would otherwise bake it.
    QSet<UniqueId> instancedChords;
    QHash<UniqueId, UniqueId> instancedChordRenderables;
    QList<AssetInstanceSlot> instanceSlots;
    QVariantList assetInstanceGroupList;
    bool rigBracesTranslucentValue = false;

    // Grid.
    float gridTarget[3] = {0.0f, 0.0f, 0.0f};
    double gridDist = 0.0;
    double gridWpp = 0.0;
    double gridMinorStep = 0.0;
    double lastGridWpp = 0.0;
    QSize lastGridSize;
    bool gridBuilt = false;
    int gridPlaneAxis = 0;
    double viewPitch = 0.0;
    double viewYaw = 0.0;

    // Camera and fly mode.
    bool flyActive = false;
    double flySpeed = 0.0;
    QElapsedTimer flyClock;
    QSet<int> heldFlyKeys;
    QMetaObject::Connection middlePressConnection;
    int axisLock = -1;
    bool keyFilterInstalled = false;
    bool commitOnClick = false;

    // Gizmo.
    bool gizmoVisibleValue = false;
    int gizmoModeValue = 0;
    QVector3D gizmoCentreValue;
    QQuaternion gizmoFrameValue;
    QString gizmoActiveHandleValue;
    glm::dvec3 gizmoCentreWorld{0.0};
    glm::dvec3 gizmoU{1.0, 0.0, 0.0};
    glm::dvec3 gizmoV{0.0, 1.0, 0.0};
    glm::dvec3 gizmoN{0.0, 0.0, 1.0};
    GizmoDrag gizmoDragState;
    bool releaseDeferred = false;
    QPointF lastPointerPos;
    double lastWpp = 0.0;
    QElapsedTimer gizmoRebuildClock;

    // Reshape grips.
    QVariantList reshapeGrips;
    bool reshapeOffered = false;
    QString reshapeHotGrip;
    UniqueId reshapeTargetId;
    std::vector<RigConnectionPoint> reshapeConnectionPoints;
    ReshapeGesture reshapeGesture;
    DragGhost dragGhost;
    RigMemberCache *rigCache = nullptr;

    // Working plane and snap geometry.
    WorkPlaneFrame workPlane;
    std::vector<PlaneSegment> planeSegments;
    // pixelScale: pixels per scene unit of the latest drawing event.
    double pixelScale = 1.0;

    // Drawing gesture: armed by a press, on workPlane until the object is
    // made or the gesture cancelled.
    bool gestureArmed = false;
    bool pressPending = false;
    bool hoverPreviewShown = false;
    glm::dvec3 viewDirection{0.0, 0.0, -1.0};
    QPointF resolvedPoint;
    bool snapMarkerShown = false;
    int alignmentGuideIndex = -1;
    QPointF alignmentGuideAnchor;
    bool offPlaneGuideShown = false;
    glm::dvec3 offPlanePoint{0.0};
    glm::dvec3 offPlaneProjection{0.0};
    std::optional<DrawEvent> lastDrawMove;

    // Inference points: two at most, oldest first.
    QList<AcquiredPoint3D> acquiredPoints;
    QList<QPair<UniqueId, QMetaObject::Connection>> acquiredConnections;
    QTimer *dwellTimer = nullptr;
    bool dwellArmed = false;
    QPoint dwellScreenPos;
    AcquiredPoint3D dwellCandidate;

    // Drag snapping and guides.
    std::vector<DragTarget> dragTargets;
    glm::dvec3 dragOrigin{0.0};
    glm::dvec3 dragDirection{0.0};
    bool dragSnapped = false;
    glm::dvec3 dragTargetPoint{0.0};
    glm::dvec3 dragSnappedPoint{0.0};
    double worldPerPixel = 0.0;
    int axisGuideIndex = -1;
    glm::dvec3 axisGuideAnchor{0.0};
    glm::dvec3 moveAnchor{0.0};
    bool moveInference = false;

    // Face tool: the drag line (anchor, unit axis) and where the pointer was
    // on it at the press; the hovered face; the kept mirror preview.
    bool faceDragActiveValue = false;
    bool faceReleaseDeferred = false;
    glm::dvec3 faceDragAxis{0.0};
    glm::dvec3 faceDragAnchor{0.0};
    double faceDragStartParam = 0.0;
    double faceDragDistance = 0.0;
    double workingPlaneStartOffset = 0.0;
    UniqueId faceDragObject;
    UniqueId hoveredFaceObject;
    int hoveredFaceKind = 0;
    int hoveredFaceEdge = -1;
    bool mirrorPreviewValid = false;
    glm::dvec3 mirrorPreviewNormal{0.0};
    double mirrorPreviewOffset = 0.0;
    int mirrorPreviewSelectionCount = 0;

    // A growing path waiting to be carried onto its plane when it is ended.
    UniqueId pendingPlacementId;

    // Text editing: the editor window (made on first use), the text and the
    // camera to go back to.
    QTextEdit *textEditor = nullptr;
    bool textEditing = false;
    UniqueId editedTextId;
    struct SavedCamera
    {
        double yaw = 0.0;
        double pitch = 0.0;
        double dist = 0.0;
        QVector3D target;
    };
    SavedCamera savedCamera;

    // Readout.
    QString readoutTextValue;
    QPointF readoutPosValue;
    bool readoutEmphasisValue = false;

    // Input bindings of the view.
    InputBindingMap inputBindings;
};

} // namespace Vorn
