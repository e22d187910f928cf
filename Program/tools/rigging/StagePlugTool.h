#pragma once

#include "tools/DrawingTool.h"
#include "tools/HoverHighlightProvider.h"

#include "scene/data/UniqueId.h"

namespace Vorn {

class DocumentObject;

// StagePlugTool: "Custom Stage Piece". Turns a closed 2D shape already in the
// drawing into a stage whose deck follows the shape's outline, with legs,
// facade and railing height from the tool's options, as one undo step "Create
// Stage" that also removes the shape unless "Keep Source Shape" is on. The
// canvas reports the object under the cursor; the tool answers the outline to
// highlight when that object can be converted.
class StagePlugTool : public DrawingTool, public HoverHighlightProvider
{
    Q_OBJECT
    Q_INTERFACES(Vorn::HoverHighlightProvider)

public:
    explicit StagePlugTool(QObject *parent = nullptr);
    ~StagePlugTool() override;

    // The scene outline of a convertible shape (closed, loose, not text, with
    // an outline of at least 3 points at 64 segments per turn); else empty.
    static QList<QPointF> sourceOutline(const DocumentObject *object);
    void clearHover();
    const UniqueId &targetId() const { return m_targetId; }

    // ---- HoverHighlightProvider
    QPainterPath hoverPath() const override;
    void setHoverObject(QObject *object) override;

    // ---- Tool operations
    QList<ToolNumericOption> numericOptions() const override;
    QList<ToolBoolOption> boolOptions() const override;
    void deactivate() override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document) override;
    QLineF previewLine() const override;
    QPainterPath previewPath() const override;
    bool needsMouseTracking() const override;
    void objectRemoved(const UniqueId &id) override;
    void placePoint(QPointF point, Document *document) override;

private:
    void convert(Document *document);

    UniqueId m_hoveredId;
    UniqueId m_targetId;
    QList<QPointF> m_outline;
    QPainterPath m_outlinePath;
};

} // namespace Vorn
