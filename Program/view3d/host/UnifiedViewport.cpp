// UnifiedViewport: the design view's frame that shows the canvas or the 3D
// view of the same drawing.

#include "view3d/host/UnifiedViewport.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/ViewState.h"
#include "view3d/Canvas2DPanel.h"
#include "view3d/host/Viewport3D.h"

#include <QStackedLayout>
#include <QTimer>

namespace Vorn {

UnifiedViewport::UnifiedViewport(Canvas2DPanel *canvasPanel, Viewport3D *view3D, QWidget *parent)
    : QWidget(parent)
    , m_canvasPanel(canvasPanel)
    , m_view3D(view3D)
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    if (m_canvasPanel)
        m_stack->addWidget(m_canvasPanel);
    if (m_view3D)
        m_stack->addWidget(m_view3D);
    if (m_canvasPanel)
        m_stack->setCurrentWidget(m_canvasPanel);
}

void UnifiedViewport::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    QWidget *shown = mode == Mode3D ? static_cast<QWidget *>(m_view3D) : static_cast<QWidget *>(m_canvasPanel);
    if (!shown)
        return;
    m_mode = mode;
    m_stack->setCurrentWidget(shown);
    shown->setFocus(Qt::OtherFocusReason);
    Q_EMIT modeChanged(m_mode);
}

void UnifiedViewport::toggleMode()
{
    if (m_mode == Mode3D)
        showMode2D();
    else
        showMode3D(false);
}

void UnifiedViewport::showMode3D(bool frame)
{
    if (!m_view3D || m_mode == Mode3D)
        return;
    setMode(Mode3D);
    if (frame) {
        QTimer::singleShot(0, m_view3D, [view = m_view3D] { view->frameScene(); });
    }
}

void UnifiedViewport::showMode2D()
{
    setMode(Mode2D);
}

void UnifiedViewport::applyViewState(const ViewState &state)
{
    if (!state.valid)
        return;
    if (state.is3D && m_view3D) {
        if (state.hasCam)
            m_view3D->restoreCamera(state.yaw, state.pitch, state.dist, glm::dvec3(state.tx, state.ty, state.tz),
                                    state.ortho);
        showMode3D(!state.hasCam);
        return;
    }
    if (m_canvasPanel)
        m_canvasPanel->view()->setView(QPointF(state.cx, state.cy), state.zoom, state.rot);
    showMode2D();
}

void UnifiedViewport::captureViewState(ViewState *state) const
{
    if (!state)
        return;
    state->valid = true;
    state->is3D = m_mode == Mode3D;
    if (m_canvasPanel) {
        const Canvas2DView *view = m_canvasPanel->view();
        state->cx = view->camera.center.x();
        state->cy = view->camera.center.y();
        state->zoom = view->camera.zoom;
        state->rot = view->camera.rotation;
    }
    double yaw = 0.0, pitch = 0.0, dist = 0.0;
    glm::dvec3 target(0.0);
    bool ortho = false;
    if (m_view3D && m_view3D->currentCamera(&yaw, &pitch, &dist, &target, &ortho)) {
        state->hasCam = true;
        state->yaw = yaw;
        state->pitch = pitch;
        state->dist = dist;
        state->tx = target.x;
        state->ty = target.y;
        state->tz = target.z;
        state->ortho = ortho;
    }
}

} // namespace Vorn
