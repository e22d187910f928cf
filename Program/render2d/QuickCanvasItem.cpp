#include "render2d/QuickCanvasItem.h"

#include "render2d/QuickCanvasShapes.h"
#include "render2d/QuickCanvasViewHooks.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/SceneGroup.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QRunnable>
#include <QSGTexture>
#include <QTimer>
#include <QWheelEvent>
#include <QtQml/qqml.h>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

constexpr int kQuickItemSettleMs = 120;
// Groups nest through links, which a damaged file can turn into a cycle.
constexpr int kQuickItemMaxGroupDepth = 64;

// quickItemEnvInt: the integer in an environment variable; false when unset
// or not an integer.
bool quickItemEnvInt(const char *name, int *value)
{
    bool ok = false;
    const int parsed = qEnvironmentVariableIntValue(name, &ok);
    if (ok)
        *value = parsed;
    return ok;
}

// quickItemRoundToInt: nearest integer, halves away from zero, saturated.
int quickItemRoundToInt(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::round(v);
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

QPoint quickItemRoundPoint(const QPointF &p)
{
    return QPoint(quickItemRoundToInt(p.x()), quickItemRoundToInt(p.y()));
}

// quickItemGroupExtent: bounds of the object's own renderable united with the
// extents of its group members.
QRectF quickItemGroupExtent(Scene2DRenderer &renderer, DocumentObject *object, int depth)
{
    QRectF extent;
    if (!object || depth > kQuickItemMaxGroupDepth)
        return extent;
    if (const Renderable2D *r = renderer.getRenderable(object->id(), false))
        extent = r->bounds;
    if (auto *group = qobject_cast<SceneGroup *>(object)) {
        for (DocumentObject *child : group->childrenLinks().targets())
            extent = extent.united(quickItemGroupExtent(renderer, child, depth + 1));
    }
    return extent;
}

QVariantList quickItemShapeMaps(const QList<ChromeShape> &shapes)
{
    QVariantList list;
    list.reserve(shapes.size());
    for (const ChromeShape &shape : shapes)
        list.append(chromeShapeToMap(shape));
    return list;
}

} // namespace

void registerQuickCanvasItem()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterType<QuickCanvasItem>("Vorn.Canvas", 1, 0, "SceneCanvas");
}

QuickCanvasItem::QuickCanvasItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(QQuickItem::ItemHasContents);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    settleTimer = new QTimer(this);
    settleTimer->setSingleShot(true);
    connect(settleTimer, &QTimer::timeout, this, &QuickCanvasItem::markContentDirty);
    connect(this, &QuickCanvasItem::viewChanged, this, &QuickCanvasItem::rebuildChrome);
    connect(this, &QuickCanvasItem::viewChanged, this, &QuickCanvasItem::rebuildGrid);
}

QuickCanvasItem::~QuickCanvasItem()
{
    // Textures belong to the item, not to the scene graph; their GPU objects
    // must go on the render thread, so hand them to it while it still runs.
    if (imageTextures.isEmpty())
        return;
    const QList<QSGTexture *> textures = imageTextures.values();
    imageTextures.clear();
    QQuickWindow *w = window();
    if (w && w->isSceneGraphInitialized())
        w->scheduleRenderJob(QRunnable::create([textures] { qDeleteAll(textures); }), QQuickWindow::NoStage);
    else
        qDeleteAll(textures);
}

QuickCanvasViewHooks *QuickCanvasItem::viewHooks() const
{
    return dynamic_cast<QuickCanvasViewHooks *>(eventTarget);
}

void QuickCanvasItem::setRenderer(Scene2DRenderer *newRenderer)
{
    if (newRenderer == renderer)
        return;
    renderer = newRenderer;
    sceneDirty = true;
    requestFrame();
}

void QuickCanvasItem::setCamera(const Camera2D &newCamera)
{
    camera = newCamera;
    emit viewChanged();
    requestFrame();
}

void QuickCanvasItem::zoomToFit()
{
    if (!renderer || !(width() > 0.0) || !(height() > 0.0))
        return;
    const QRectF bounds = renderer->sceneBounds();
    if (!(bounds.width() > 0.0) || !(bounds.height() > 0.0))
        return;
    camera.viewportWidth = width();
    camera.viewportHeight = height();
    camera.fitRect(bounds, 0.08);
    fitted = true;
    emit viewChanged();
    requestFrame();
}

QMatrix4x4 QuickCanvasItem::cameraMatrix() const
{
    QMatrix4x4 m;
    m.translate(float(camera.viewportWidth / 2.0), float(camera.viewportHeight / 2.0));
    if (camera.rotation != 0.0)
        m.rotate(float(camera.rotation * 57.29577951308232), 0.0f, 0.0f, 1.0f);
    m.scale(float(camera.zoom));
    m.translate(float(-camera.center.x()), float(-camera.center.y()));
    return m;
}

QMatrix4x4 QuickCanvasItem::selectionMatrix() const
{
    QMatrix4x4 m = cameraMatrix();
    if (const QuickCanvasViewHooks *view = viewHooks())
        m = m * QMatrix4x4(view->activeToolPreviewTransform());
    return m;
}

bool QuickCanvasItem::sgLayerEnabled()
{
    int value = 0;
    return !(quickItemEnvInt("VORN_QUICK_NO_LAYER", &value) && value != 0);
}

int QuickCanvasItem::sgLayerSamples()
{
    int value = 0;
    if (quickItemEnvInt("VORN_QUICK_LAYER_SAMPLES", &value) && value > 0)
        return value;
    return 4;
}

void QuickCanvasItem::rebuildChrome()
{
    QuickCanvasViewHooks *view = viewHooks();
    if (!view)
        return;
    view->setViewCamera(camera);
    chromeShapes = quickItemShapeMaps(view->buildOverlayShapes());
    emit chromeShapesChanged();
    emit selectionMatrixChanged();
}

void QuickCanvasItem::rebuildGrid()
{
    QuickCanvasViewHooks *view = viewHooks();
    if (!view)
        return;
    view->setViewCamera(camera);
    gridShapes = quickItemShapeMaps(view->buildGridShapes());
    emit gridShapesChanged();
}

void QuickCanvasItem::rebuildSelectionChrome()
{
    if (!renderer)
        return;
    QString svg;
    for (const UniqueId &id : renderer->selectedIds) {
        const Renderable2D *r = renderer->getRenderable(id, false);
        if (r && !r->selectionOutlineHidden && !r->path.isEmpty())
            svg += pathToSvg(r->path);
    }
    if (const QuickCanvasViewHooks *view = viewHooks()) {
        for (DocumentObject *object : view->selectedObjects()) {
            if (!qobject_cast<SceneGroup *>(object))
                continue;
            const QRectF extent = quickItemGroupExtent(*renderer, object, 0);
            if (extent.width() > 0.0 && extent.height() > 0.0) {
                QPainterPath box;
                box.addRect(extent);
                svg += pathToSvg(box);
            }
        }
    }
    QVariantList list;
    if (!svg.isEmpty()) {
        QVariantMap map;
        map.insert(QStringLiteral("svg"), svg);
        map.insert(QStringLiteral("stroke"), renderer->selectionColor);
        map.insert(QStringLiteral("width"), renderer->selectionWidth);
        map.insert(QStringLiteral("fill"), QColor(Qt::transparent));
        map.insert(QStringLiteral("dash"), 0);
        list.append(map);
    }
    selectionShapes = list;
    renderer->selectionDirty = false;
    emit selectionShapesChanged();
}

void QuickCanvasItem::markSceneDirty()
{
    sceneDirty = true;
    requestFrame();
}

void QuickCanvasItem::markContentDirty()
{
    contentDirty = true;
    requestFrame();
}

void QuickCanvasItem::requestFrame()
{
    polish();
    update();
}

void QuickCanvasItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size())
        return;
    camera.viewportWidth = width();
    camera.viewportHeight = height();
    emit viewChanged();
    if (!fitted)
        zoomToFit();
    requestFrame();
}

void QuickCanvasItem::forwardEvent(QEvent *event)
{
    if (!eventTarget) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::sendEvent(eventTarget, event);
}

void QuickCanvasItem::keyPressEvent(QKeyEvent *event)
{
    forwardEvent(event);
    rebuildChrome();
}

void QuickCanvasItem::keyReleaseEvent(QKeyEvent *event)
{
    forwardEvent(event);
    rebuildChrome();
}

void QuickCanvasItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        panning = true;
        lastPanPoint = event->position();
        if (QuickCanvasViewHooks *view = viewHooks())
            view->publishInputHints();
        event->accept();
        return;
    }
    forceActiveFocus();
    forwardEvent(event);
    rebuildChrome();
}

void QuickCanvasItem::mouseMoveEvent(QMouseEvent *event)
{
    if (panning) {
        const QPointF delta = event->position() - lastPanPoint;
        lastPanPoint = event->position();
        camera.panByScreenDelta(delta);
        settleTimer->start(kQuickItemSettleMs);
        emit viewChanged();
        requestFrame();
        event->accept();
        return;
    }
    forwardEvent(event);
    rebuildChrome();
}

void QuickCanvasItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (panning) {
        panning = false;
        if (QuickCanvasViewHooks *view = viewHooks())
            view->publishInputHints();
        event->accept();
        return;
    }
    forwardEvent(event);
    if (event->button() == Qt::RightButton && eventTarget) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, quickItemRoundPoint(event->position()),
                               quickItemRoundPoint(mapToGlobal(event->position())), event->modifiers());
        QCoreApplication::sendEvent(eventTarget, &menu);
    }
    rebuildChrome();
}

void QuickCanvasItem::mouseDoubleClickEvent(QMouseEvent *event)
{
    forwardEvent(event);
    rebuildChrome();
}

void QuickCanvasItem::hoverMoveEvent(QHoverEvent *event)
{
    if (!eventTarget) {
        event->ignore();
        return;
    }
    const QPointF position = event->position();
    QMouseEvent move(QEvent::MouseMove, position, mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     event->modifiers(), QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(eventTarget, &move);
    event->accept();
    rebuildChrome();
}

void QuickCanvasItem::wheelEvent(QWheelEvent *event)
{
    QuickCanvasViewHooks *view = viewHooks();
    if (view && view->forwardWheelToTool(event)) {
        rebuildChrome();
        view->publishInputHints();
        event->accept();
        return;
    }
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0.0) {
        event->ignore();
        return;
    }
    camera.viewportWidth = width();
    camera.viewportHeight = height();
    camera.zoomAt(event->position(), std::pow(1.2, steps));
    settleTimer->start(kQuickItemSettleMs);
    emit viewChanged();
    requestFrame();
    if (view)
        view->publishInputHints();
    event->accept();
}

} // namespace Vorn
