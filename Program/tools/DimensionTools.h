#pragma once

#include "tools/DimensionAttachment.h"
#include "tools/DrawingTool.h"

namespace Vorn {

// DimensionPreview: the preview of a two-point dimension: its lines and
// arrowheads, and where its label sits.
struct DimensionPreview
{
    QPainterPath path;
    QPointF labelPosition;
};

// dimensionPreviewGeometry: extension lines (a gap of 0.3 s at the measured
// points, 0.5 s past the dimension line), the dimension line through the
// offset point along `angle`, and an arrowhead of length s at each end.
DimensionPreview dimensionPreviewGeometry(QPointF p1, QPointF p2, QPointF offset, double angle, double arrowSize);

// dimensionArrowSize: the preview arrowhead length in the document's active
// container: 1500 model units in model space, 1500/72 on a sheet.
double dimensionArrowSize(Document *document);

// TwoPointOffsetDimensionTool: the base of the linear and aligned dimension
// tools: two measured points, then the offset point that places the dimension
// line and creates the dimension in one step. Each point placed over a sheet
// viewport records what the viewport shows there, so the dimension follows the
// model. 2D canvas only.
class TwoPointOffsetDimensionTool : public DrawingTool
{
    Q_OBJECT

public:
    using DrawingTool::DrawingTool;

    void placePoint(QPointF point, Document *document) override;
    void resetPoints() override;
    QLineF previewLine() const override { return QLineF(); }
    QPainterPath previewPathForScale(double viewScale) const override;
    QPointF readoutPosition() const override;
    QString measurementText() const override;

    // The direction (radians) along which the distance is measured.
    virtual double dimensionAngle(QPointF p1, QPointF p2, QPointF offset) const = 0;
    virtual void createDimension(QPointF p1, QPointF p2, QPointF offset, Document *document) = 0;

    const QList<QPointF> &placedPoints() const { return m_points; }
    const QList<DimensionAttachment> &picks() const { return m_picks; }

protected:
    QList<QPointF> m_points;
    QList<DimensionAttachment> m_picks;
};

// LinearDimensionTool: "Linear Dimension", horizontal or vertical by where
// the offset point lies ("Linear Dimension").
class LinearDimensionTool : public TwoPointOffsetDimensionTool
{
    Q_OBJECT

public:
    explicit LinearDimensionTool(QObject *parent = nullptr);
    double dimensionAngle(QPointF p1, QPointF p2, QPointF offset) const override;
    void createDimension(QPointF p1, QPointF p2, QPointF offset, Document *document) override;
};

// AlignedDimensionTool: "Aligned Dimension", along the measured points.
class AlignedDimensionTool : public TwoPointOffsetDimensionTool
{
    Q_OBJECT

public:
    explicit AlignedDimensionTool(QObject *parent = nullptr);
    double dimensionAngle(QPointF p1, QPointF p2, QPointF offset) const override;
    void createDimension(QPointF p1, QPointF p2, QPointF offset, Document *document) override;
};

// RadiusDimensionTool: "Radius Dimension": a centre and a point on the circle.
class RadiusDimensionTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit RadiusDimensionTool(QObject *parent = nullptr);

    void placePoint(QPointF point, Document *document) override;
    void resetPoints() override;
    QLineF previewLine() const override { return QLineF(); }
    QPainterPath previewPathForScale(double viewScale) const override;
    QPointF readoutPosition() const override;
    QString measurementText() const override;

private:
    QList<QPointF> m_points;
    QList<DimensionAttachment> m_picks;
};

} // namespace Vorn
