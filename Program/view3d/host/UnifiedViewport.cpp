// UnifiedViewport: the design view's frame that shows the canvas, the 3D view
// or a paperwork page of the same drawing and hands the camera between them.

#include "view3d/host/UnifiedViewport.h"

#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/ChromeHoverForwarder.h"
#include "view3d/Canvas2DPanel.h"
#include "view3d/host/Viewport3D.h"
#include "view3d/scene/Environment3D.h"

#include <QMouseEvent>
#include <QQuickView>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace Vorn {

namespace {

constexpr int kUnifiedViewportButtonMargin = 12;
constexpr int kUnifiedViewportWarmupFallbackMs = 1500;

const char *const kUnifiedViewportButtonStyle =
    "QToolButton {  background: rgba(30,32,34,0.78);  color: #c9cdd2;  border: 1px solid rgba(232,234,237,0.16);"
    "  border-radius: 13px;  padding: 0px 14px;  min-height: 26px;  font-size: 11px;  font-weight: bold;}"
    "QToolButton:hover { color: #e8eaed; border-color: #3b82c4; }";

} // namespace

UnifiedViewport::UnifiedViewport(QWidget *parent)
    : QWidget(parent)
    , panel(new Canvas2DPanel(this))
{
    buildChrome();
}

UnifiedViewport::UnifiedViewport(Canvas2DPanel *canvasPanel, Viewport3D *view3D, QWidget *parent)
    : QWidget(parent)
    , panel(canvasPanel)
{
    buildChrome();
    attachView3D(view3D);
}

void UnifiedViewport::buildChrome()
{
    frame.viewWidth = 1.0;
    frame.viewHeight = 1.0;
    setObjectName(QStringLiteral("unified-viewport"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pages = new QStackedWidget(this);
    if (panel)
        pages->addWidget(panel);
    layout->addWidget(pages);

    Canvas2DView *canvas = panel ? panel->canvasView() : nullptr;
    QWidget *buttonParent = this;
    if (canvas)
        buttonParent = canvas->overlayHost ? canvas->overlayHost : static_cast<QWidget *>(canvas);
    button3D = new QToolButton(buttonParent);
    button3D->setObjectName(QStringLiteral("unified-view-to3d"));
    button3D->setText(tr("3D"));
    button3D->setToolTip(tr("Switch to 3D view (F4)"));
    button3D->setCursor(Qt::PointingHandCursor);
    button3D->setFocusPolicy(Qt::NoFocus);
    button3D->setStyleSheet(QString::fromLatin1(kUnifiedViewportButtonStyle));
    connect(button3D, &QToolButton::clicked, this, [this] { showMode3D(false); });
    buttonParent->installEventFilter(this);
    if (canvas) {
        // Moves over the button keep the canvas's hover feedback alive.
        auto *forwarder = new ChromeHoverForwarder(canvas, button3D);
        button3D->setAttribute(Qt::WA_MouseTracking);
        button3D->installEventFilter(forwarder);
        canvas->installEventFilter(this);
    }
    if (panel)
        pages->setCurrentWidget(panel);
    currentMode = Mode::View2D;
    if (canvas)
        frameFromCanvas();
    positionChrome();
}

QSize UnifiedViewport::pageSize() const
{
    return pages ? pages->size() : size();
}

void UnifiedViewport::frameFromCanvas()
{
    Canvas2DView *canvas = panel ? panel->canvasView() : nullptr;
    if (!canvas)
        return;
    frame = ViewFrame::fromCamera2D(canvas->camera);
    frame.viewWidth = pageSize().width();
    frame.viewHeight = pageSize().height();
}

void UnifiedViewport::captureCamera3D()
{
    double yaw = 0.0, pitch = 0.0, distance = 0.0;
    glm::dvec3 target(0.0);
    bool ortho = false;
    if (!viewport || !viewport->currentCamera(&yaw, &pitch, &distance, &target, &ortho))
        return;
    const double t[3] = {target.x, target.y, target.z};
    frame.setCamera3D(yaw, pitch, distance, t, ortho);
    frame.viewWidth = pageSize().width();
    frame.viewHeight = pageSize().height();
}

void UnifiedViewport::positionChrome()
{
    if (panel && pages) {
        if (panel->size() != pages->size())
            panel->resize(pages->size());
        if (Canvas2DView *canvas = panel->canvasView())
            canvas->positionSnapSettingsOverlay();
    }
    if (!button3D)
        return;
    button3D->resize(button3D->sizeHint());
    int x = kUnifiedViewportButtonMargin;
    if (QWidget *parent = button3D->parentWidget())
        x = std::max(kUnifiedViewportButtonMargin, parent->width() - button3D->width() - kUnifiedViewportButtonMargin);
    button3D->move(x, kUnifiedViewportButtonMargin);
    button3D->raise();
}

void UnifiedViewport::attachView3D(Viewport3D *view)
{
    if (!view || viewport)
        return;
    viewport = view;
    pages->addWidget(view);
    connect(view, &Viewport3D::exitTo2DRequested, this, &UnifiedViewport::showMode2D);
    Q_EMIT view3DCreated(view);
}

Viewport3D *UnifiedViewport::ensureView3D()
{
    if (!viewport && view3DFactory)
        attachView3D(view3DFactory(this));
    return viewport;
}

QWidget *UnifiedViewport::ensurePaperworkWidget()
{
    if (!paperworkPage && paperworkFactory) {
        paperworkPage = paperworkFactory(this);
        if (paperworkPage)
            pages->addWidget(paperworkPage);
    }
    return paperworkPage;
}

void UnifiedViewport::switchTo3D(bool deferRebuild)
{
    if (panel && panel->canvasView())
        frameFromCanvas();
    const ViewFrame::Camera3DParameters camera = frame.topViewCamera();
    if (deferRebuild)
        QTimer::singleShot(0, viewport, [view = viewport] { view->forceRebuildNow(); });
    else
        viewport->forceRebuildNow();
    viewport->restoreCamera(camera.yaw, camera.pitch, camera.distance,
                            glm::dvec3(camera.target[0], camera.target[1], camera.target[2]), camera.orthographic);
    pages->setCurrentWidget(viewport);
    button3D->hide();
    currentMode = Mode::View3D;
    positionChrome();
    Q_EMIT modeChanged(currentMode);
}

void UnifiedViewport::switchTo2D()
{
    captureCamera3D();
    const ViewFrame::Camera2DParameters p = frame.canvasParameters();
    // The canvas always comes back unrotated.
    panel->setView(p.centre, p.zoom, 0.0);
    Canvas2DView *canvas = panel->canvasView();
    if (viewport && canvas) {
        frame = ViewFrame::fromCamera2D(canvas->camera);
        const ViewFrame::Camera3DParameters top = frame.topViewCamera();
        viewport->restoreCamera(top.yaw, top.pitch, top.distance,
                                glm::dvec3(top.target[0], top.target[1], top.target[2]), top.orthographic);
    }
    pages->setCurrentWidget(panel);
    button3D->show();
    positionChrome();
    currentMode = Mode::View2D;
    Q_EMIT modeChanged(currentMode);
}

void UnifiedViewport::showMode2D()
{
    if (currentMode != Mode::View2D && panel)
        switchTo2D();
}

void UnifiedViewport::showMode3D(bool deferRebuild)
{
    if (currentMode == Mode::View3D)
        return;
    if (ensureView3D())
        switchTo3D(deferRebuild);
}

void UnifiedViewport::toggleMode()
{
    if (currentMode == Mode::View2D) {
        if (ensureView3D())
            switchTo3D(false);
        return;
    }
    if (panel)
        switchTo2D();
}

void UnifiedViewport::showModePaperwork()
{
    if (currentMode == Mode::Paperwork)
        return;
    if (!paperworkPage && !paperworkFactory)
        return;
    if (!ensurePaperworkWidget())
        return;
    if (currentMode == Mode::View3D)
        captureCamera3D();
    pages->setCurrentWidget(paperworkPage);
    button3D->hide();
    currentMode = Mode::Paperwork;
    Q_EMIT modeChanged(currentMode);
}

void UnifiedViewport::warmup3D(std::function<void()> onDone)
{
    if (!viewport || warmed || !pages) {
        if (onDone)
            onDone();
        return;
    }
    warmed = true;
    QPointer<QWidget> previous = pages->currentWidget();
    auto finished = std::make_shared<bool>(false);
    auto connection = std::make_shared<QMetaObject::Connection>();
    const auto finish = [this, finished, connection, previous, onDone] {
        if (*finished)
            return;
        *finished = true;
        if (*connection)
            disconnect(*connection);
        if (currentMode == Mode::View2D && previous)
            pages->setCurrentWidget(previous);
        if (onDone)
            onDone();
    };
    if (QQuickView *window = viewport->quickViewWindow())
        *connection = connect(window, &QQuickWindow::frameSwapped, this, finish, Qt::QueuedConnection);
    viewport->forceRebuildNow();
    pages->setCurrentWidget(viewport);
    QTimer::singleShot(kUnifiedViewportWarmupFallbackMs, this, finish);
}

ViewState UnifiedViewport::captureViewState(const ViewState &previous) const
{
    ViewState state = previous;
    state.valid = true;
    state.is3D = currentMode == Mode::View3D;
    if (panel && panel->canvasView()) {
        const Camera2D &camera = panel->canvasView()->camera;
        state.cx = camera.center.x();
        state.cy = camera.center.y();
        state.zoom = camera.zoom;
        state.rot = camera.rotation;
    }
    double yaw = 0.0, pitch = 0.0, distance = 0.0;
    glm::dvec3 target(0.0);
    bool ortho = false;
    if (viewport && viewport->currentCamera(&yaw, &pitch, &distance, &target, &ortho)) {
        state.tx = target.x;
        state.ty = target.y;
        state.tz = target.z;
        state.yaw = yaw;
        state.pitch = pitch;
        state.dist = distance;
        state.ortho = ortho;
        state.hasCam = true;
    }
    return state;
}

void UnifiedViewport::applyViewState(const ViewState &state)
{
    if (state.is3D) {
        Viewport3D *view = ensureView3D();
        if (!view)
            return;
        if (currentMode != Mode::View3D)
            switchTo3D(true);
        view->restoreCamera(state.yaw, state.pitch, state.dist, glm::dvec3(state.tx, state.ty, state.tz),
                            state.ortho);
        // Framed after the deferred rebuild, so that the whole scene is known.
        if (!state.hasCam)
            QTimer::singleShot(0, view, [view] { view->frameScene(); });
        captureCamera3D();
        return;
    }
    if (currentMode != Mode::View2D) {
        if (!panel)
            return;
        switchTo2D();
    }
    if (state.hasCam && panel)
        panel->setView(QPointF(state.cx, state.cy), state.zoom, state.rot);
}

void UnifiedViewport::syncWorkPlane()
{
    double yaw = 0.0, pitch = 0.0, distance = 0.0;
    glm::dvec3 target(0.0);
    bool ortho = false;
    if (currentMode == Mode::View3D && viewport
        && viewport->currentCamera(&yaw, &pitch, &distance, &target, &ortho)) {
        viewport->setWorkPlaneForView(pitch, yaw);
        return;
    }
    Environment3D::instance()->setWorkingPlaneAxis(0);
}

bool UnifiedViewport::eventFilter(QObject *watched, QEvent *event)
{
    Canvas2DView *canvas = panel ? panel->canvasView() : nullptr;
    if (event->type() == QEvent::MouseButtonPress && canvas && watched == canvas && currentMode == Mode::View2D) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::MiddleButton && (mouse->modifiers() & Qt::AltModifier)) {
            Viewport3D *view = ensureView3D();
            if (view) {
                if (currentMode != Mode::View3D)
                    switchTo3D(false);
                // The drag goes on in 3D: the press is replayed there once the
                // 3D view has drawn its first frame.
                view->replayMiddlePress(mouse->position());
                return true;
            }
        }
    }
    if (event->type() == QEvent::Resize && button3D && watched == button3D->parentWidget())
        positionChrome();
    return QWidget::eventFilter(watched, event);
}

void UnifiedViewport::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    positionChrome();
    frame.viewWidth = pageSize().width();
    frame.viewHeight = pageSize().height();
}

} // namespace Vorn
