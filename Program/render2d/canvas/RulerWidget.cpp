#include "render2d/canvas/RulerWidget.h"

#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/CanvasPalette.h"
#include "scene/data/SceneUnits.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

QPoint rulerWholePoint(const QPointF &p)
{
    const auto whole = [](double v) {
        const double r = std::round(v);
        return int(std::clamp(r, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
    };
    return QPoint(whole(p.x()), whole(p.y()));
}

} // namespace

RulerWidget::RulerWidget(int orientation, Canvas2DView *view, QWidget *parent)
    : QWidget(parent)
    , orientation(orientation)
    , view(view)
{
    if (orientation == 1)
        setFixedHeight(20);
    else
        setFixedWidth(20);
    if (view) {
        connect(view, &Canvas2DView::viewTransformChanged, this, qOverload<>(&QWidget::update));
        connect(&SceneUnits::instance(), &SceneUnits::changed, this, qOverload<>(&QWidget::update));
    }
}

void RulerWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && view && view->sheetMode) {
        dragging = true;
        view->beginGuideDrag(orientation);
        setCursor(orientation == 1 ? Qt::SplitVCursor : Qt::SplitHCursor);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void RulerWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging && view) {
        view->updateGuideDrag(rulerWholePoint(event->globalPosition()));
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void RulerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (dragging && event->button() == Qt::LeftButton && view) {
        dragging = false;
        view->endGuideDrag(rulerWholePoint(event->globalPosition()));
        unsetCursor();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void RulerWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), canvasPaletteRole(2));
    QPen pen(canvasPaletteRole(3), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    const bool horizontal = orientation == 1;
    if (horizontal)
        painter.drawLine(QPointF(0, h - 1), QPointF(w, h - 1));
    else
        painter.drawLine(QPointF(w - 1, 0), QPointF(w - 1, h));
    if (!view)
        return;
    const Camera2D &camera = view->camera;
    const double vw = std::round(camera.viewportWidth);
    const double vh = std::round(camera.viewportHeight);
    const QPointF first = camera.screenToWorld(QPointF(0, 0));
    const QPointF last = camera.screenToWorld(QPointF(vw - 1, vh - 1));
    const double start = horizontal ? first.x() : first.y();
    const double end = horizontal ? last.x() : last.y();
    const double span = horizontal ? vw : vh;
    if (!(span > 0.0) || !(end > start))
        return;
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const int displayUnit = SceneUnits::instance().unit();
    int labelUnit = displayUnit;
    const double major = SceneUnits::pickDisplayUnit((end - start) / span, 60, displayUnit, &labelUnit);
    if (!(major > 0.0))
        return;
    const double minor = major / 5.0;
    const auto screenOf = [&](double u) {
        const QPointF s = camera.worldToScreen(horizontal ? QPointF(u, 0) : QPointF(0, u));
        return std::round(horizontal ? s.x() : s.y());
    };
    if ((end - start) / minor < 5000.0) {
        for (double u = std::floor(start / minor) * minor; u <= end; u += minor) {
            const double s = screenOf(u);
            if (horizontal)
                painter.drawLine(QPointF(s, h - 4), QPointF(s, h - 1));
            else
                painter.drawLine(QPointF(w - 4, s), QPointF(w - 1, s));
        }
    }
    pen.setColor(canvasPaletteRole(4));
    painter.setPen(pen);
    const double v = std::abs(SceneUnits::fromInternal(major, labelUnit));
    int decimals = 2;
    if (v >= 0.9995)
        decimals = 0;
    else if (labelUnit == 0 || v >= 0.09995)
        decimals = 1;
    for (double m = std::floor(start / major) * major; m <= end; m += major) {
        const double s = screenOf(m);
        const QString text = SceneUnits::formatLength(m, labelUnit, decimals);
        if (horizontal) {
            painter.drawLine(QPointF(s, h - 8), QPointF(s, h - 1));
            painter.drawText(QRectF(QPointF(s + 2, 0), QPointF(s + 71, h - 10)), Qt::AlignLeft | Qt::AlignVCenter, text);
        } else {
            painter.drawLine(QPointF(w - 8, s), QPointF(w - 1, s));
            painter.save();
            painter.translate(w - 9, s);
            painter.rotate(-90);
            painter.drawText(QRectF(QPointF(2, 0), QPointF(71, w - 10)), Qt::AlignLeft | Qt::AlignVCenter, text);
            painter.restore();
        }
    }
}

} // namespace Vorn
