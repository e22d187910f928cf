#include "view3d/Canvas2DPanel.h"

#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/RulerWidget.h"

#include <QGridLayout>

namespace Vorn {

Canvas2DPanel::Canvas2DPanel(QWidget *parent)
    : QWidget(parent)
{
    m_view = new Canvas2DView(this);
    m_horizontalRuler = new RulerWidget(1, m_view, this);
    m_verticalRuler = new RulerWidget(2, m_view, this);
    auto *corner = new QWidget(this);
    corner->setFixedSize(m_verticalRuler->width(), m_horizontalRuler->height());
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(corner, 0, 0);
    layout->addWidget(m_horizontalRuler, 0, 1);
    layout->addWidget(m_verticalRuler, 1, 0);
    layout->addWidget(m_view, 1, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(1, 1);
    const auto repaintRulers = [this] {
        m_horizontalRuler->update();
        m_verticalRuler->update();
    };
    connect(m_view, &Canvas2DView::viewTransformChanged, this, repaintRulers);
    connect(m_view, &Canvas2DView::framePainted, this, &Canvas2DPanel::framePainted);
}

SnapSettings *Canvas2DPanel::snapSettings() const
{
    return &m_view->snapSettings;
}

void Canvas2DPanel::setDocument(Document *document)
{
    m_view->setDocument(document);
}

void Canvas2DPanel::setActiveTool(Tool *tool)
{
    m_view->setActiveTool(tool);
}

bool Canvas2DPanel::zoomToExtents()
{
    return m_view->zoomToExtents();
}

bool Canvas2DPanel::zoomToSelection()
{
    return m_view->zoomToSelection();
}

bool Canvas2DPanel::zoomToPaper()
{
    return m_view->zoomToPaper();
}

void Canvas2DPanel::zoomToRect(const QRectF &rect, double margin)
{
    m_view->zoomToRect(rect, margin);
}

void Canvas2DPanel::setView(const QPointF &centre, double zoom, double rotation)
{
    if (m_view)
        m_view->setView(centre, zoom, rotation);
}

void Canvas2DPanel::updateCanvas()
{
    m_view->scheduleRepaint();
}

} // namespace Vorn
