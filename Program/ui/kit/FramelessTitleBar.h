#pragma once

#include <QWidget>

class QLabel;
class QMenuBar;

namespace Vorn {

class CaptionButton;
class WindowAgent;

// FramelessTitleBar: what the user sees at the top of the frameless main
// window: its icon, the main menu bar, the window title centred in the space
// left, and the minimise, maximise/restore and close buttons. Follows the
// window's icon, title and maximised state and the theme.
class FramelessTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit FramelessTitleBar(QWidget *window);

    QMenuBar *menuBar() const { return m_menuBar; }
    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    CaptionButton *minimiseButton() const { return m_minimise; }
    CaptionButton *maximiseButton() const { return m_maximise; }
    CaptionButton *closeButton() const { return m_close; }

    // Lets clicks on the menus and buttons reach them, and tells the agent
    // which widgets are the system buttons.
    void attachToWindowAgent(WindowAgent *agent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateIcon();
    void updateMaximiseButton();
    void updateTheme();

    QWidget *m_window = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    CaptionButton *m_minimise = nullptr;
    CaptionButton *m_maximise = nullptr;
    CaptionButton *m_close = nullptr;
};

} // namespace Vorn
