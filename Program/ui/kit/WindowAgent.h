#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

class QWidget;

namespace Vorn {

// WindowAgent: gives a frameless top-level window what its system frame gave:
// dragging by the title bar (a double click maximises or restores), resizing
// by its edges, and clicks on the title bar's own controls (menus, caption
// buttons) reaching them instead of moving the window. The window system
// does the moving and resizing itself (QWindow::startSystemMove/Resize).
class WindowAgent : public QObject
{
    Q_OBJECT

public:
    enum SystemButton { WindowIcon, Minimize, Maximize, Close };

    explicit WindowAgent(QObject *parent = nullptr);

    // Makes the window frameless and watches it for edge resizing.
    void setup(QWidget *window);
    // The widget that moves the window when dragged.
    void setTitleBar(QWidget *bar);
    // A widget inside the title bar that takes its own clicks.
    void setHitTestVisible(QWidget *widget, bool visible);
    void setSystemButton(SystemButton kind, QWidget *widget);

    QWidget *titleBar() const { return m_titleBar; }
    QWidget *systemButton(SystemButton kind) const { return m_systemButtons.value(kind); }
    bool isHitTestVisible(QWidget *widget) const;

    // The edges (Qt::Edges) a point in window coordinates is close enough to
    // for resizing; none for a maximised window.
    Qt::Edges resizeEdges(const QPoint &windowPosition) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleTitleBarEvent(QEvent *event);
    bool handleEdgeEvent(QWidget *receiver, QEvent *event);

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_titleBar;
    QSet<QWidget *> m_hitTestVisible;
    QHash<int, QPointer<QWidget>> m_systemButtons;
    bool m_edgeCursor = false;
};

} // namespace Vorn
