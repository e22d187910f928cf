#pragma once

#include "tools/DrawingTool.h"

namespace Vorn {

// LineTool: "Line". Two placed points make one line through "Draw Line"; the
// start is the drawing base's anchor. Lines are not chained: the next click
// starts a new one. A second point on the first creates nothing and keeps the
// tool waiting for another.
class LineTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit LineTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    void placePoint(QPointF point, Document *document) override;
    void resetPoints() override;

private:
    bool m_armed = false;
};

} // namespace Vorn
