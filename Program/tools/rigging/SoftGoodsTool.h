#pragma once

#include "tools/ChordSnapProvider.h"
#include "tools/DrawingTool.h"

#include "scene/data/RigDropTarget.h"
#include "scene/data/RigMemberCache.h"

namespace Vorn {

class SoftGoodsObject;

// SoftGoodsTool: "Soft Goods". Draws a drape run with two clicks, end 0 then
// end 1, as one undo step "Place Soft Goods". Under the cursor it looks for a
// rig host (a free hoist chain end, else the nearest chord of a truss or pipe);
// a click near one lands on the host's hang point and that end is hung on it.
// The run stands on the floor with the tool's drop and fullness and is then
// pulled onto its hosts. Ends closer than 50 mm make nothing.
class SoftGoodsTool : public DrawingTool, public ChordSnapProvider
{
    Q_OBJECT
    Q_INTERFACES(Vorn::ChordSnapProvider)

public:
    explicit SoftGoodsTool(QObject *parent = nullptr);
    ~SoftGoodsTool() override;

    int surface() const override;
    QList<ToolNumericOption> numericOptions() const override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    QLineF previewLine() const override;
    QPainterPath previewPath() const override;
    bool needsMouseTracking() const override;
    void placePoint(QPointF point, Document *document) override;
    void resetPoints() override;
    std::optional<RigChordHit> &chordSnapState() override;

    SoftGoodsObject *placeSoftGoods(QPointF p0, QPointF p1, Document *document);
    const RigDropTarget &currentTarget() const { return m_target; }

private:
    RigMemberCache m_cache;
    RigDropTarget m_target;
    std::optional<RigChordHit> m_chordSnap;
    RigDropTarget m_firstTarget;
    bool m_firstPointPlaced = false;
};

} // namespace Vorn
