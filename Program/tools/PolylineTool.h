#pragma once

#include "tools/DrawingTool.h"

#include "scene/data/UniqueId.h"

namespace Vorn {

class PolylineObject;

// PolylineTool: "Polyline". The object goes into the document with its second
// point ("Draw Polyline") and grows in place: every further click is its own
// step "Extend Polyline", a click on the first point closes it ("Close
// Polyline"). Segments are straight in "Line" mode and arcs of bulge 0.5 in
// "Arc" mode (key A toggles). A double click, a right click, Escape or a tool
// switch stop extending and keep what was drawn; Delete takes the whole
// polyline away in one step "Cancel Polyline".
class PolylineTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit PolylineTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    QList<ToolInsertionMode> insertionModes() const override;
    void placePoint(QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    bool mouseDoubleClickEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document) override;
    void objectRemoved(const UniqueId &id) override;
    void resetPoints() override;
    QLineF previewLine() const override;
    QPainterPath previewPath() const override;
    QString measurementText() const override;

    // The arc of bulge 0.5 from a to b as drawn (empty for a chord below 1e-5).
    static QPainterPath bulgeArcPath(QPointF a, QPointF b);

    bool arcMode() const { return m_arcMode; }
    PolylineObject *currentPolyline() const { return m_current; }

Q_SIGNALS:
    void arcModeChanged(bool arcMode);

private:
    void forget(bool finish);

    bool m_armed = false;
    bool m_arcMode = false;
    PolylineObject *m_current = nullptr;
    UniqueId m_currentId;
};

} // namespace Vorn
