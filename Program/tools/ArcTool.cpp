#include "tools/ArcTool.h"

#include "scene/data/ArcObject.h"
#include "scene/data/Document.h"

#include <cmath>

namespace Vorn {

namespace {

// The angle of v with y pointing down the screen: counter-clockwise on the canvas.
double arcToolAngle(QPointF v)
{
    return std::atan2(-v.y(), v.x());
}

double arcToolNorm(double theta)
{
    return theta < 0.0 ? theta + 2.0 * M_PI : theta;
}

double arcToolCross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

double arcToolLength(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// Reduces degrees into [0, 360); none for a value that is not a number.
std::optional<double> arcToolReduce(double degrees)
{
    double r = std::fmod(degrees, 360.0);
    if (std::isnan(r))
        return std::nullopt;
    if (r < 0.0)
        r += 360.0;
    return r;
}

} // namespace

ArcTool::ArcTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(QStringLiteral("Arc"));
    setIconPath(QStringLiteral(":/icons/tools/design/Arc.svg"));
    updateShortcutAndToolTip();
}

QList<ToolInsertionMode> ArcTool::insertionModes() const
{
    return {{QStringLiteral("Start-End-Point"), QStringLiteral(":/icons/tools/design/arc_modes/ArcThreePoint.svg")},
            {QStringLiteral("Start-Center-End"),
             QStringLiteral(":/icons/tools/design/arc_modes/ArcStartCenterEnd.svg")},
            {QStringLiteral("Center-Start-End"),
             QStringLiteral(":/icons/tools/design/arc_modes/ArcCenterStartEnd.svg")},
            {QStringLiteral("Start-End-Tangent"),
             QStringLiteral(":/icons/tools/design/arc_modes/ArcStartEndTangent.svg")}};
}

std::optional<ArcSolution> ArcTool::solve(int mode, QPointF p1, QPointF p2, QPointF q)
{
    ArcSolution arc;
    switch (mode) {
    case StartCenterEnd:
    case CenterStartEnd: {
        const QPointF c = mode == StartCenterEnd ? p2 : p1;
        const QPointF start = mode == StartCenterEnd ? p1 : p2;
        const double r = arcToolLength(start - c);
        if (r < 1e-6)
            return std::nullopt;
        const double s = arcToolNorm(arcToolAngle(start - c));
        double d = arcToolNorm(arcToolAngle(q - c)) - s;
        if (d <= 0.0)
            d += 2.0 * M_PI;
        const double turn = mode == StartCenterEnd ? arcToolCross(c - p1, q - p1) : arcToolCross(p2 - c, q - c);
        const double sweep = turn > 0.0 ? d - 2.0 * M_PI : d;
        arc.centre = c;
        arc.radius = r;
        arc.startAngle = s;
        arc.endAngle = s + sweep;
        return arc;
    }
    case StartEndTangent: {
        const double length = arcToolLength(q - p1);
        if (length < 1e-6)
            return std::nullopt;
        const QPointF t = (q - p1) / length;
        const QPointF n(-t.y(), t.x());
        const double g = 2.0 * QPointF::dotProduct(n, p2 - p1);
        if (std::abs(g) < 1e-6)
            return std::nullopt;
        const double f = QPointF::dotProduct(p2 - p1, p2 - p1) / g;
        const QPointF c = p1 + f * n;
        const double s = arcToolNorm(arcToolAngle(p1 - c));
        double d = arcToolNorm(arcToolAngle(p2 - c)) - s;
        if (d <= 0.0)
            d += 2.0 * M_PI;
        arc.centre = c;
        arc.radius = std::abs(f);
        arc.startAngle = s;
        arc.endAngle = -t.y() * std::cos(s) - t.x() * std::sin(s) >= 0.0 ? s + d : s + d - 2.0 * M_PI;
        return arc;
    }
    default: {
        const double D = 2.0 * (p1.x() * (q.y() - p2.y()) + q.x() * (p2.y() - p1.y()) + p2.x() * (p1.y() - q.y()));
        if (std::abs(D) < 1e-10)
            return std::nullopt;
        const auto sq = [](QPointF v) { return v.x() * v.x() + v.y() * v.y(); };
        const QPointF c(((p1.y() - q.y()) * sq(p2) + (q.y() - p2.y()) * sq(p1) + (p2.y() - p1.y()) * sq(q)) / D,
                        ((p2.x() - q.x()) * sq(p1) + (p1.x() - p2.x()) * sq(q) + (q.x() - p1.x()) * sq(p2)) / D);
        const double s = arcToolNorm(arcToolAngle(p1 - c));
        const double a1 = arcToolAngle(p1 - c);
        const std::optional<double> g = arcToolReduce((arcToolAngle(p2 - c) - a1) * 180.0 / M_PI);
        const std::optional<double> j = arcToolReduce((arcToolAngle(q - c) - a1) * 180.0 / M_PI);
        double sweep = 0.0;
        if (!g || !j)
            sweep = (g ? *g : std::nan("")) - 360.0;
        else
            sweep = *g > *j ? *g : *g - 360.0;
        arc.centre = c;
        arc.radius = arcToolLength(p1 - c);
        arc.startAngle = s;
        arc.endAngle = s + sweep * M_PI / 180.0;
        return arc;
    }
    }
}

QPainterPath ArcTool::arcPath(const ArcSolution &arc)
{
    QPainterPath path;
    const QRectF square(arc.centre.x() - arc.radius, arc.centre.y() - arc.radius, 2 * arc.radius, 2 * arc.radius);
    const double start = arc.startAngle * 180.0 / M_PI;
    path.arcMoveTo(square, start);
    path.arcTo(square, start, (arc.endAngle - arc.startAngle) * 180.0 / M_PI);
    return path;
}

void ArcTool::placePoint(QPointF point, Document *document)
{
    if (m_phase == 0) {
        m_p1 = point;
        m_phase = 1;
        return;
    }
    if (m_phase == 1) {
        m_p2 = point;
        m_phase = 2;
        return;
    }
    const std::optional<ArcSolution> arc = solve(insertionMode, m_p1, m_p2, point);
    if (!arc || !document)
        return;
    document->openTransaction(QStringLiteral("Draw Arc"));
    auto *object = document->createObject<ArcObject>();
    applyDefaults(object, false);
    object->locationAttribute().set(arc->centre.x(), arc->centre.y(), 0.0);
    object->radiusAttribute().set(arc->radius);
    object->startAngleAttribute().set(arc->startAngle);
    object->endAngleAttribute().set(arc->endAngle);
    document->commitTransaction();
    Q_EMIT objectInserted(object);
    m_phase = 0;
    finishObject();
}

void ArcTool::resetPoints()
{
    m_phase = 0;
}

QLineF ArcTool::previewLine() const
{
    return m_phase == 2 ? QLineF() : DrawingTool::previewLine();
}

QPainterPath ArcTool::previewPath() const
{
    QPainterPath path;
    if (m_phase == 1 && insertionMode == CenterStartEnd) {
        const double r = arcToolLength(currentPoint - m_p1);
        if (r >= 1e-6)
            path.addEllipse(QRectF(m_p1.x() - r, m_p1.y() - r, 2 * r, 2 * r));
    } else if (m_phase == 2) {
        if (const std::optional<ArcSolution> arc = solve(insertionMode, m_p1, m_p2, currentPoint))
            path = arcPath(*arc);
    }
    return path;
}

QString ArcTool::measurementText() const
{
    if (m_phase == 1) {
        if (insertionMode != CenterStartEnd)
            return DrawingTool::measurementText();
        const double r = arcToolLength(currentPoint - m_p1);
        return r < 1e-6 ? QString() : QStringLiteral("R ") + formatLength(r);
    }
    if (m_phase == 2) {
        const std::optional<ArcSolution> arc = solve(insertionMode, m_p1, m_p2, currentPoint);
        return arc ? QStringLiteral("R ") + formatLength(arc->radius) : QString();
    }
    return QString();
}

QList<ToolTypedField> ArcTool::typedFields() const
{
    if ((insertionMode == CenterStartEnd && m_phase == 1) || (insertionMode == StartEndPoint && m_phase == 2))
        return {ToolTypedField{QStringLiteral("R"), true, QString()}};
    return DrawingTool::typedFields();
}

QPointF ArcTool::pointFromTypedValues(QPointF reference) const
{
    if (insertionMode != StartEndPoint || m_phase != 2)
        return DrawingTool::pointFromTypedValues(reference);
    const double c = arcToolLength(m_p2 - m_p1);
    if (c < 1e-9)
        return reference;
    const QPointF m = (m_p1 + m_p2) / 2.0;
    const QPointF n = QPointF(-(m_p2.y() - m_p1.y()), m_p2.x() - m_p1.x()) / c;
    const double h0 = QPointF::dotProduct(reference - m, n);
    const double f = std::abs(h0);
    const double g = c / 2.0;
    const double rho = f > 1e-9 ? (h0 * h0 + g * g) / (2.0 * f) : g;
    double typed = rho;
    typedFieldValue(0, &typed, true);
    const double r = std::max(g, std::abs(typed));
    const double o = r * r - g * g > 0.0 ? std::sqrt(r * r - g * g) : 0.0;
    const double apex = f > rho ? r + o : r - o;
    return m + apex * (h0 < 0.0 ? -n : n);
}

} // namespace Vorn
