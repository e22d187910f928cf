#include "ui/panels/ToolDemoController.h"

#include "ui/kit/ThemeManager.h"
#include "ui/kit/ThemedSvgIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

namespace Vorn {

ToolDemoController *ToolDemoController::instance()
{
    static ToolDemoController controller;
    return &controller;
}

void ToolDemoController::showCardAt(QWidget *window, const QRect &anchor, const QString &key, const QString &title,
                                    const QString &iconPath, const QString &description,
                                    const QStringList &iconPaths)
{
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    if (!m_card) {
        m_card = new QWidget(window, Qt::ToolTip | Qt::FramelessWindowHint);
        m_card->setObjectName(QStringLiteral("vorn-help-card"));
        m_card->setAttribute(Qt::WA_ShowWithoutActivating);
        auto *layout = new QVBoxLayout(m_card);
        auto *header = new QHBoxLayout;
        m_icon = new QLabel(m_card);
        m_title = new QLabel(m_card);
        m_title->setObjectName(QStringLiteral("vorn-section-header"));
        header->addWidget(m_icon);
        header->addWidget(m_title, 1);
        layout->addLayout(header);
        m_description = new QLabel(m_card);
        m_description->setWordWrap(true);
        m_description->setMaximumWidth(320);
        layout->addWidget(m_description);
        m_modes = new QLabel(m_card);
        layout->addWidget(m_modes);
    }
    m_key = key;
    m_card->setStyleSheet(QStringLiteral("#vorn-help-card { background: %1; border: 1px solid %2; border-radius: 8px; }")
                              .arg(ThemeManager::cssRgba(p.windowBackground), ThemeManager::cssRgba(p.borderColor)));
    const QIcon icon = iconPath.isEmpty() ? QIcon() : themedSvgIcon(iconPath, p.iconColor, 32);
    m_icon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
    m_icon->setVisible(!icon.isNull());
    m_title->setText(title);
    m_description->setText(description);
    QPixmap modes(iconPaths.size() * 26, 24);
    modes.fill(Qt::transparent);
    m_modes->setVisible(!iconPaths.isEmpty());
    if (!iconPaths.isEmpty()) {
        QPainter painter(&modes);
        for (int i = 0; i < iconPaths.size(); ++i)
            themedSvgIcon(iconPaths[i], p.panelTextMuted, 24).paint(&painter, QRect(i * 26, 0, 24, 24));
        painter.end();
        m_modes->setPixmap(modes);
    }
    m_card->adjustSize();
    m_card->move(anchor.right() + 8, anchor.top());
    m_card->show();
    m_card->raise();
}

void ToolDemoController::hideCard()
{
    if (m_card)
        m_card->hide();
    m_key.clear();
}

} // namespace Vorn
