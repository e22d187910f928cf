#include "ui/kit/WindowAgent.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace Vorn {

namespace {

constexpr int kWindowAgentBorder = 6;

Qt::CursorShape windowAgentCursor(Qt::Edges edges)
{
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    return Qt::SizeVerCursor;
}

} // namespace

WindowAgent::WindowAgent(QObject *parent)
    : QObject(parent)
{
}

void WindowAgent::setup(QWidget *window)
{
    m_window = window;
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    window->setAttribute(Qt::WA_Hover, true);
    // Edges are covered by child widgets, so their events are watched too.
    qApp->installEventFilter(this);
}

void WindowAgent::setTitleBar(QWidget *bar)
{
    m_titleBar = bar;
}

void WindowAgent::setHitTestVisible(QWidget *widget, bool visible)
{
    if (visible)
        m_hitTestVisible.insert(widget);
    else
        m_hitTestVisible.remove(widget);
}

void WindowAgent::setSystemButton(SystemButton kind, QWidget *widget)
{
    m_systemButtons.insert(kind, widget);
}

bool WindowAgent::isHitTestVisible(QWidget *widget) const
{
    for (QWidget *w = widget; w && w != m_titleBar; w = w->parentWidget()) {
        if (m_hitTestVisible.contains(w))
            return true;
        for (const QPointer<QWidget> &button : m_systemButtons) {
            if (button == w && button != m_systemButtons.value(WindowIcon))
                return true;
        }
    }
    return false;
}

Qt::Edges WindowAgent::resizeEdges(const QPoint &p) const
{
    if (!m_window || m_window->isMaximized() || m_window->isFullScreen())
        return {};
    Qt::Edges edges;
    if (p.x() < kWindowAgentBorder)
        edges |= Qt::LeftEdge;
    if (p.x() >= m_window->width() - kWindowAgentBorder)
        edges |= Qt::RightEdge;
    if (p.y() < kWindowAgentBorder)
        edges |= Qt::TopEdge;
    if (p.y() >= m_window->height() - kWindowAgentBorder)
        edges |= Qt::BottomEdge;
    return edges;
}

bool WindowAgent::eventFilter(QObject *watched, QEvent *event)
{
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver || !m_window || receiver->window() != m_window)
        return QObject::eventFilter(watched, event);
    if (handleEdgeEvent(receiver, event))
        return true;
    if (receiver == m_titleBar && handleTitleBarEvent(event))
        return true;
    return QObject::eventFilter(watched, event);
}

bool WindowAgent::handleTitleBarEvent(QEvent *event)
{
    // Presses that reach the bar itself came from its own empty areas and
    // labels; its menus and buttons take theirs before it.
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (QWidget *child = m_titleBar->childAt(mouse->position().toPoint()); child && isHitTestVisible(child))
            return false;
        if (QWindow *handle = m_window->windowHandle())
            handle->startSystemMove();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (m_window->isMaximized())
            m_window->showNormal();
        else
            m_window->showMaximized();
        return true;
    }
    return false;
}

bool WindowAgent::handleEdgeEvent(QWidget *receiver, QEvent *event)
{
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonPress
        && event->type() != QEvent::HoverMove)
        return false;
    QPoint global;
    if (event->type() == QEvent::HoverMove)
        global = receiver->mapToGlobal(static_cast<QHoverEvent *>(event)->position().toPoint());
    else
        global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    const Qt::Edges edges = resizeEdges(m_window->mapFromGlobal(global));
    if (event->type() == QEvent::MouseButtonPress) {
        if (!edges || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        if (QWindow *handle = m_window->windowHandle())
            handle->startSystemResize(edges);
        return true;
    }
    if (edges) {
        m_window->setCursor(windowAgentCursor(edges));
        m_edgeCursor = true;
    } else if (m_edgeCursor) {
        m_window->unsetCursor();
        m_edgeCursor = false;
    }
    return false;
}

} // namespace Vorn
