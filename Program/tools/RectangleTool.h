#pragma once

#include "tools/DrawingTool.h"

namespace Vorn {

// RectangleTool: "Rectangle". Two opposite corners make an axis-aligned
// rectangle through "Draw Rectangle". While the first corner is placed the
// tool previews the box, reads out width x height and takes a typed width and
// height (signed: a negative width flips the box to the other side).
class RectangleTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit RectangleTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    void placePoint(QPointF point, Document *document) override;
    void resetPoints() override;
    QLineF previewLine() const override;
    QPainterPath previewPath() const override;
    QList<ToolTypedField> typedFields() const override;
    QPointF pointFromTypedValues(QPointF reference) const override;
    QString measurementText() const override;

private:
    bool m_armed = false;
    QPointF m_firstCorner;
};

// typedBoxCorner: the corner at typed width and height (fields 0 and 1 of the
// tool's typed entry, lengths) from `corner`, towards the side of `cursor`;
// the defaults are the cursor's own distances.
QPointF typedBoxCorner(const Tool &tool, QPointF corner, QPointF cursor);

} // namespace Vorn
