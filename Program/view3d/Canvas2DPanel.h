#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

namespace Vorn {

class Canvas2DView;
class Document;
class RulerWidget;
class Tool;
struct SnapSettings;

// Canvas2DPanel: a drafting canvas with its two rulers, the unit the main
// window puts into a dock (the design view) or a frame. It forwards the
// document, the tool and the framing commands to its view and announces the
// view's painted frames.
class Canvas2DPanel : public QWidget
{
    Q_OBJECT

public:
    explicit Canvas2DPanel(QWidget *parent = nullptr);

    Canvas2DView *view() const { return m_view; }
    Canvas2DView *canvasView() const { return m_view; }
    // The view's snap record, which the caller may overwrite as a whole.
    SnapSettings *snapSettings() const;
    void setActiveTool(Tool *tool);
    // The framing commands of the view; false when there was nothing to frame.
    bool zoomToExtents();
    bool zoomToSelection();
    bool zoomToPaper();
    void zoomToRect(const QRectF &rect, double margin);
    // setView: centre and zoom (pixels per world unit) and rotation (radians).
    void setView(const QPointF &centre, double zoom, double rotation);
    void updateCanvas();

public Q_SLOTS:
    void setDocument(Vorn::Document *document);

Q_SIGNALS:
    // The view presented a frame, rendered in the given nanoseconds.
    void framePainted(qint64 elapsedNs);

private:
    Canvas2DView *m_view = nullptr;
    RulerWidget *m_horizontalRuler = nullptr;
    RulerWidget *m_verticalRuler = nullptr;
};

} // namespace Vorn
