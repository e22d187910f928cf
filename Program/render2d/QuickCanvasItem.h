#pragma once

#include "render2d/Camera2D.h"
#include "scene/data/UniqueId.h"

#include <QHash>
#include <QMatrix4x4>
#include <QPointF>
#include <QQuickItem>
#include <QVariantList>

#include <vector>

class QQuickTextNode;
class QSGClipNode;
class QSGGeometryNode;
class QSGTexture;
class QSGTransformNode;
class QTimer;

namespace Vorn {

class QuickCanvasViewHooks;
class QuickFillMaterial;
class QuickStrokeMaterial;
class Renderable2D;
class Scene2DRenderer;
struct FillBatchVertex;
struct QuickStrokeVertex;

// QuickCanvasItem: shows the renderables of one Scene2DRenderer inside a Qt
// Quick scene (QML type SceneCanvas of Vorn.Canvas 1.0). The item draws fills,
// strokes, images and text through the scene graph; grid, chrome and selection
// outline go to QML as world-space shape lists drawn under the same camera
// matrix, so pan and zoom change transforms only and never tessellate again.
//
// GUI-thread API; updatePaintNode and the scene-graph helpers run on the
// render thread while the GUI thread is blocked (QuickCanvasSceneGraph.cpp).
// The scene-graph state is public, like the renderer's, because tests and the
// export host inspect it; nodes and materials are owned by the scene graph.
class QuickCanvasItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QMatrix4x4 cameraMatrix READ cameraMatrix NOTIFY viewChanged)
    Q_PROPERTY(QMatrix4x4 selectionMatrix READ selectionMatrix NOTIFY selectionMatrixChanged)
    Q_PROPERTY(QVariantList gridShapes READ gridShapesList NOTIFY gridShapesChanged)
    Q_PROPERTY(QVariantList chromeShapes READ chromeShapesList NOTIFY chromeShapesChanged)
    Q_PROPERTY(QVariantList selectionShapes READ selectionShapesList NOTIFY selectionShapesChanged)
    Q_PROPERTY(bool sgLayerEnabled READ sgLayerEnabled CONSTANT)
    Q_PROPERTY(int sgLayerSamples READ sgLayerSamples CONSTANT)

public:
    // Placement: where a renderable of the last full rebuild sits in the
    // primary nodes (classes: 0 opaque, 1 translucent, -1 none).
    struct Placement
    {
        UniqueId id;
        int fillClass = -1;
        int fillVertexBase = 0;
        int fillVertexCount = 0;
        int strokeClass = -1;
        int strokeVertexBase = 0;
        int strokeVertexCount = 0;
        int paintIndex = 0;
        double z = 0.0;
    };

    explicit QuickCanvasItem(QQuickItem *parent = nullptr);
    ~QuickCanvasItem() override;

    // setRenderer: a different renderer (or none) rebuilds everything next frame.
    void setRenderer(Scene2DRenderer *newRenderer);
    [[nodiscard]] Scene2DRenderer *sceneRenderer() const { return renderer; }
    void setCamera(const Camera2D &newCamera);
    [[nodiscard]] const Camera2D &viewCamera() const { return camera; }
    // zoomToFit: fit the camera to the scene bounds with an 8 % margin; needs
    // a renderer, a sized item and a scene with area.
    void zoomToFit();

    [[nodiscard]] QMatrix4x4 cameraMatrix() const;
    [[nodiscard]] QMatrix4x4 selectionMatrix() const;
    [[nodiscard]] QVariantList gridShapesList() const { return gridShapes; }
    [[nodiscard]] QVariantList chromeShapesList() const { return chromeShapes; }
    [[nodiscard]] QVariantList selectionShapesList() const { return selectionShapes; }
    [[nodiscard]] static bool sgLayerEnabled();
    [[nodiscard]] static int sgLayerSamples();

    // Receives forwarded input; set by the host before input arrives. Not owned.
    QObject *eventTarget = nullptr;

signals:
    void viewChanged();
    void selectionMatrixChanged();
    void gridShapesChanged();
    void chromeShapesChanged();
    void selectionShapesChanged();

public slots:
    void rebuildChrome();
    void rebuildGrid();
    void rebuildSelectionChrome();
    void markSceneDirty();
    void markContentDirty();
    void requestFrame();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    // updatePolish: lays out the text documents on the GUI thread, which owns
    // them; the render thread only reads the finished layouts.
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

public:
    // --- Scene graph (QuickCanvasSceneGraph.cpp), render thread only ---
    void rebuildGeometry();
    [[nodiscard]] bool appendUnplaced();
    [[nodiscard]] bool refreshInPlace(const std::vector<UniqueId> &ids);
    void syncImageNodes(QSGNode *root);
    void syncTextNodes(QSGNode *root);
    void dropOverlayNodes();
    void dropNodesOfIds(const std::vector<UniqueId> &ids);
    void forgetSceneGraph();
    void flushPendingPlacements();
    static void writeFillVertices(const Renderable2D &r, float depth, FillBatchVertex *out);
    static void writeStrokeVertices(const Renderable2D &r, float depth, QuickStrokeVertex *out);
    static void setFillGeometry(QSGGeometryNode *node, const std::vector<FillBatchVertex> &vertices,
                                const std::vector<quint32> &indices);
    static void setStrokeGeometry(QSGGeometryNode *node, const std::vector<QuickStrokeVertex> &vertices,
                                  const std::vector<quint32> &indices);

    Scene2DRenderer *renderer = nullptr;
    Camera2D camera;
    bool sceneDirty = true;
    bool contentDirty = false;
    bool fitted = false;
    QTimer *settleTimer = nullptr;
    bool panning = false;
    QPointF lastPanPoint;
    QVariantList gridShapes;
    QVariantList chromeShapes;
    QVariantList selectionShapes;

    QSGTransformNode *rootNode = nullptr;
    // Primary nodes hold the last full rebuild, secondary ones what was added since.
    QSGGeometryNode *fillOpaque = nullptr;
    QSGGeometryNode *strokeOpaque = nullptr;
    QSGGeometryNode *fillTranslucent = nullptr;
    QSGGeometryNode *strokeTranslucent = nullptr;
    QuickFillMaterial *fillOpaqueMaterial = nullptr;
    QuickStrokeMaterial *strokeOpaqueMaterial = nullptr;
    QuickFillMaterial *fillTranslucentMaterial = nullptr;
    QuickStrokeMaterial *strokeTranslucentMaterial = nullptr;
    QSGGeometryNode *fillOpaque2 = nullptr;
    QSGGeometryNode *strokeOpaque2 = nullptr;
    QSGGeometryNode *fillTranslucent2 = nullptr;
    QSGGeometryNode *strokeTranslucent2 = nullptr;
    QuickFillMaterial *fillOpaqueMaterial2 = nullptr;
    QuickStrokeMaterial *strokeOpaqueMaterial2 = nullptr;
    QuickFillMaterial *fillTranslucentMaterial2 = nullptr;
    QuickStrokeMaterial *strokeTranslucentMaterial2 = nullptr;
    std::vector<double> zList;
    QHash<UniqueId, QSGGeometryNode *> imageNodes;
    QHash<UniqueId, QSGTexture *> imageTextures;
    QHash<UniqueId, QSGClipNode *> clipNodes;
    QHash<UniqueId, double> imageZ;
    // Text renderables drawn as Qt Quick's own text nodes (glyph runs under
    // the camera matrix); each node carries its renderable's text transform.
    QHash<UniqueId, QQuickTextNode *> textNodes;
    QHash<UniqueId, Placement> placements;
    int placedCount = 0;
    std::vector<Placement> pendingPlacements;
    bool placementsPending = false;

private:
    [[nodiscard]] QuickCanvasViewHooks *viewHooks() const;
    // forwardEvent: hands the event to the target, whose verdict stands;
    // without a target the event is ignored.
    void forwardEvent(QEvent *event);
    void clearNodePointers();
};

// registerQuickCanvasItem: registers SceneCanvas in Vorn.Canvas 1.0; later
// calls do nothing. Call before loading the host scene.
void registerQuickCanvasItem();

} // namespace Vorn
