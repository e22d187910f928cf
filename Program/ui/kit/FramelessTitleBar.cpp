#include "ui/kit/FramelessTitleBar.h"

#include "ui/kit/CaptionButton.h"
#include "ui/kit/ThemeManager.h"
#include "ui/kit/WindowAgent.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>

#include <algorithm>

namespace Vorn {

FramelessTitleBar::FramelessTitleBar(QWidget *window)
    : QWidget(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("window-title-bar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->setSpacing(2);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(16, 16);
    m_iconLabel->setScaledContents(true);
    layout->addWidget(m_iconLabel, 0, Qt::AlignVCenter);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("window-menu-bar"));
    m_menuBar->setNativeMenuBar(false);
    layout->addWidget(m_menuBar, 0, Qt::AlignVCenter);

    setFixedHeight(std::max({fontMetrics().height() + 12, m_menuBar->sizeHint().height(), 30}));

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("window-title-label"));
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
    layout->addStretch(1);

    auto *holder = new QWidget(this);
    // The buttons show the bar's own surface behind them, not a window fill.
    holder->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *buttons = new QHBoxLayout(holder);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    const auto makeButton = [holder, buttons](CaptionButton::Kind kind, const QString &tip) {
        auto *button = new CaptionButton(kind, holder);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::ArrowCursor);
        button->setFixedWidth(46);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setToolTip(tip);
        buttons->addWidget(button);
        return button;
    };
    m_minimise = makeButton(CaptionButton::Minimise, tr("Minimise"));
    m_maximise = makeButton(CaptionButton::Maximise, tr("Maximise"));
    m_close = makeButton(CaptionButton::Close, tr("Close"));
    layout->addWidget(holder);

    connect(m_minimise, &QAbstractButton::clicked, m_window, &QWidget::showMinimized);
    connect(m_maximise, &QAbstractButton::clicked, this, [this] {
        if (m_window->isMaximized())
            m_window->showNormal();
        else
            m_window->showMaximized();
    });
    connect(m_close, &QAbstractButton::clicked, m_window, &QWidget::close);

    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, &FramelessTitleBar::updateTheme);
    m_window->installEventFilter(this);
    updateIcon();
    m_titleLabel->setText(m_window->windowTitle());
    updateMaximiseButton();
    updateTheme();
}

void FramelessTitleBar::attachToWindowAgent(WindowAgent *agent)
{
    if (!agent)
        return;
    agent->setHitTestVisible(m_menuBar, true);
    agent->setSystemButton(WindowAgent::WindowIcon, m_iconLabel);
    agent->setSystemButton(WindowAgent::Minimize, m_minimise);
    agent->setSystemButton(WindowAgent::Maximize, m_maximise);
    agent->setSystemButton(WindowAgent::Close, m_close);
}

bool FramelessTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowIconChange: updateIcon(); break;
        case QEvent::WindowStateChange: updateMaximiseButton(); break;
        case QEvent::WindowTitleChange: m_titleLabel->setText(m_window->windowTitle()); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FramelessTitleBar::updateIcon()
{
    const QIcon icon = m_window->windowIcon();
    if (icon.isNull()) {
        m_iconLabel->clear();
        m_iconLabel->hide();
        return;
    }
    m_iconLabel->setPixmap(icon.pixmap(QSize(16, 16), devicePixelRatioF(), QIcon::Normal, QIcon::Off));
    m_iconLabel->show();
}

void FramelessTitleBar::updateMaximiseButton()
{
    const bool maximised = m_window->isMaximized();
    m_maximise->setKind(maximised ? CaptionButton::Restore : CaptionButton::Maximise);
    m_maximise->setToolTip(maximised ? tr("Restore") : tr("Maximise"));
}

void FramelessTitleBar::updateTheme()
{
    m_titleLabel->setStyleSheet(QStringLiteral("color:%1; background:transparent;")
                                    .arg(ThemeManager::cssRgba(ThemeManager::instance()->palette.textSecondary)));
    update();
    m_minimise->update();
    m_maximise->update();
    m_close->update();
}

void FramelessTitleBar::paintEvent(QPaintEvent *)
{
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    QPainter painter(this);
    painter.fillRect(rect(), p.surfaceBackground);
    painter.setPen(p.borderColor);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

} // namespace Vorn
