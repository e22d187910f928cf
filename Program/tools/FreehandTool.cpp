#include "tools/FreehandTool.h"

#include "tools/SplineTool.h"

#include "scene/data/Document.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/SplineObject.h"
#include "scene/data/ToolDefaults.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

double freehandDistance2(QPointF a, QPointF b)
{
    const QPointF d = a - b;
    return d.x() * d.x() + d.y() * d.y();
}

// The five appearance values of the defaults, as applyTo writes them.
void freehandAppearance(SceneObject2D *object)
{
    const ToolDefaults &d = ToolDefaults::instance();
    object->strokeFill().strokeColor.set(qint32(d.strokeColor()));
    object->strokeFill().strokeWidth.set(d.strokeWidth());
    object->strokeFill().strokeStyle.set(d.strokeStyle());
    object->strokeFill().fillColor.set(qint32(d.fillColor()));
    object->strokeFill().fillOpacity.set(d.fillOpacity());
}

} // namespace

FreehandTool::FreehandTool(QObject *parent)
    : Tool(parent)
{
    setText(QStringLiteral("Freehand"));
    setIconPath(QStringLiteral(":/icons/tools/design/Freehand.svg"));
    updateShortcutAndToolTip();
}

QList<ToolInsertionMode> FreehandTool::insertionModes() const
{
    return {{QStringLiteral("Points"), QStringLiteral(":/icons/tools/design/freehand_modes/FreehandPoints.svg")},
            {QStringLiteral("Fit to Curve"),
             QStringLiteral(":/icons/tools/design/freehand_modes/FreehandFitCurve.svg")}};
}

void FreehandTool::clearStroke()
{
    m_samples.clear();
    m_keyPoints.clear();
    m_run.clear();
    m_drawing = false;
}

void FreehandTool::deactivate()
{
    clearStroke();
    Tool::deactivate();
}

void FreehandTool::feed(QPointF p)
{
    if (m_run.size() < 2) {
        m_run.append(p);
        return;
    }
    const QPointF r0 = m_run.front();
    double delta = 0.0;
    const double chord = std::sqrt(freehandDistance2(p, r0));
    for (int i = 1; i < m_run.size(); ++i) {
        const QPointF ri = m_run.at(i);
        const double d = chord * chord < 1e-18
            ? std::sqrt(freehandDistance2(ri, r0))
            : std::abs((r0.y() - ri.y()) * (p.x() - r0.x()) - (r0.x() - ri.x()) * (p.y() - r0.y())) / chord;
        delta = std::max(delta, d);
    }
    const double tolerance = viewScale > 0.0 ? 6.0 / viewScale : 6.0;
    if (delta > tolerance) {
        const QPointF last = m_run.back();
        m_keyPoints.append(last);
        m_run = {last, p};
    } else {
        m_run.append(p);
    }
}

QList<QPointF> FreehandTool::strokeKeyPoints() const
{
    QList<QPointF> out = m_keyPoints;
    if (!m_run.isEmpty() && (out.isEmpty() || !(m_run.back() == out.back())))
        out.append(m_run.back());
    return out;
}

bool FreehandTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *)
{
    if (event->button() == Qt::RightButton) {
        if (!m_drawing)
            return false;
        clearStroke();
        Q_EMIT previewChanged();
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    clearStroke();
    m_samples = {point};
    if (insertionMode == FitToCurve) {
        m_keyPoints = {point};
        m_run = {point};
    }
    m_drawing = true;
    Q_EMIT previewChanged();
    return true;
}

bool FreehandTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *)
{
    if (!m_drawing || !(event->buttons() & Qt::LeftButton))
        return false;
    if (freehandDistance2(m_samples.back(), point) >= 100.0) {
        m_samples.append(point);
        if (insertionMode == FitToCurve)
            feed(point);
        Q_EMIT previewChanged();
    }
    return true;
}

bool FreehandTool::mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document)
{
    if (event->button() != Qt::LeftButton || !m_drawing)
        return false;
    if (freehandDistance2(m_samples.back(), point) >= 100.0)
        m_samples.append(point);
    QList<QPointF> path;
    const bool fit = insertionMode == FitToCurve;
    if (fit)
        feed(point);
    if (m_samples.size() >= 2)
        path = fit ? strokeKeyPoints() : m_samples;
    if (path.size() >= 2 && document) {
        double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
        for (const QPointF &p : std::as_const(path)) {
            minX = std::min(minX, p.x());
            minY = std::min(minY, p.y());
            maxX = std::max(maxX, p.x());
            maxY = std::max(maxY, p.y());
        }
        const QPointF c((minX + maxX) / 2.0, (minY + maxY) / 2.0);
        std::vector<glm::dvec3> local;
        local.reserve(std::size_t(path.size()));
        for (const QPointF &p : std::as_const(path))
            local.emplace_back(p.x() - c.x(), p.y() - c.y(), 0.0);
        const bool closed = path.size() >= 3 && std::sqrt(freehandDistance2(m_samples.back(), m_samples.front())) <= 1e-5;
        SceneObject2D *shape = nullptr;
        if (fit) {
            document->openTransaction(QStringLiteral("Draw Freehand Spline"));
            auto *spline = document->createObject<SplineObject>();
            spline->fitPointsAttribute().set(local);
            shape = spline;
        } else {
            document->openTransaction(QStringLiteral("Draw Freehand"));
            auto *polyline = document->createObject<PolylineObject>();
            polyline->pointsAttribute().set(local);
            shape = polyline;
        }
        freehandAppearance(shape);
        shape->locationAttribute().set(c.x(), c.y(), 0.0);
        if (closed)
            shape->strokeFill().isClosed.set(true);
        document->commitTransaction();
        Q_EMIT objectInserted(shape);
    }
    clearStroke();
    Q_EMIT previewChanged();
    return true;
}

bool FreehandTool::keyPressEvent(QKeyEvent *event, Document *)
{
    if (event->key() != Qt::Key_Escape || !m_drawing)
        return false;
    clearStroke();
    Q_EMIT previewChanged();
    return true;
}

QPainterPath FreehandTool::previewPath() const
{
    QPainterPath path;
    if (m_samples.size() < 2)
        return path;
    if (insertionMode != FitToCurve) {
        path.moveTo(m_samples.front());
        for (int i = 1; i < m_samples.size(); ++i)
            path.lineTo(m_samples.at(i));
        return path;
    }
    return splinePreviewPath(strokeKeyPoints(), false);
}

} // namespace Vorn
