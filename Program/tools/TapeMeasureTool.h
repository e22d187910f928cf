#pragma once

#include "tools/DimensionAttachment.h"
#include "tools/DrawingTool.h"

namespace Vorn {

// TapeMeasureTool: "Tape Measure". Measures the distance and bearing between
// two clicked points and shows them in the readout; creates nothing. When the
// first point lies in a sheet viewport it measures in the model that the
// viewport shows, whatever the viewport's scale. 2D canvas only.
class TapeMeasureTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit TapeMeasureTool(QObject *parent = nullptr);

    void placePoint(QPointF point, Document *document) override;
    void resetPoints() override;
    QLineF previewLine() const override { return QLineF(); }
    QPainterPath previewPathForScale(double viewScale) const override;
    QPointF readoutPosition() const override;
    QString measurementText() const override;
    void objectAboutToBeRemoved(DocumentObject *object) override;

    // "length   bearing°" from start to end.
    QString measure(QPointF start, QPointF end) const;
    const QList<QPointF> &placedPoints() const { return m_points; }

private:
    QPointF endPoint() const;

    QList<QPointF> m_points;
    QList<DimensionAttachment> m_picks;
};

} // namespace Vorn
