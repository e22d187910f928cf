#pragma once

#include "tools/DrawingTool.h"

namespace Vorn {

// PointTool: "Point". Every placed point becomes a point marker in its own
// step "Draw Point"; the tool never leaves idle. No tool defaults are applied.
class PointTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit PointTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    void placePoint(QPointF point, Document *document) override;
};

} // namespace Vorn
