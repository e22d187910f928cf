#pragma once

#include "tools/DrawingTool.h"

#include <optional>

namespace Vorn {

// ArcSolution: an arc by centre, radius and start and end angle (radians,
// counter-clockwise on the canvas; the sign of end - start is the direction).
struct ArcSolution
{
    QPointF centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

// ArcTool: "Arc". Three placed points make an arc in its own step "Draw Arc",
// their roles set by the insertion mode: start, end and a point on the arc;
// start, centre and end direction (the larger arc); centre, start and end
// direction (the smaller arc); or start, end and the start tangent.
class ArcTool : public DrawingTool
{
    Q_OBJECT

public:
    enum Mode { StartEndPoint = 0, StartCenterEnd = 1, CenterStartEnd = 2, StartEndTangent = 3 };

    explicit ArcTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    QList<ToolInsertionMode> insertionModes() const override;
    void placePoint(QPointF point, Document *document) override;
    void resetPoints() override;
    QLineF previewLine() const override;
    QPainterPath previewPath() const override;
    QString measurementText() const override;
    QList<ToolTypedField> typedFields() const override;
    QPointF pointFromTypedValues(QPointF reference) const override;

    // The arc of the mode through p1, p2 and q; none for degenerate input.
    static std::optional<ArcSolution> solve(int mode, QPointF p1, QPointF p2, QPointF q);
    // The path of an arc: arcMoveTo and arcTo on its circle's square.
    static QPainterPath arcPath(const ArcSolution &arc);

    int phase() const { return m_phase; }

private:
    int m_phase = 0;
    QPointF m_p1;
    QPointF m_p2;
};

} // namespace Vorn
