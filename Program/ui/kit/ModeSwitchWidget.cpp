#include "ui/kit/ModeSwitchWidget.h"

#include "ui/kit/ThemeManager.h"

#include <QFontMetrics>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Vorn {

ModeSwitchWidget::ModeSwitchWidget(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const auto makeButton = [this](const QString &text, Mode buttonMode) {
        auto *button = new QToolButton(this);
        button->setText(text);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(button, &QToolButton::toggled, this, [this, buttonMode](bool checked) {
            if (!checked || buttonMode == m_mode)
                return;
            m_mode = buttonMode;
            emit modeSelected(buttonMode);
        });
        return button;
    };
    m_designButton = makeButton(QStringLiteral("Design"), Design);
    m_paperworkButton = makeButton(QStringLiteral("Paperwork"), Paperwork);
    m_designButton->setChecked(true);
    layout->addWidget(m_designButton);
    layout->addSpacing(2);
    layout->addWidget(m_paperworkButton);

    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, &ModeSwitchWidget::applyStyle);
    applyStyle();
}

void ModeSwitchWidget::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    (mode == Design ? m_designButton : m_paperworkButton)->setChecked(true);
}

void ModeSwitchWidget::applyStyle()
{
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    const auto c = [](const QColor &colour) { return ThemeManager::cssRgba(colour); };
    const QString sheet =
        QStringLiteral("QToolButton {  border: 1px solid %1;  border-radius: 4px;  padding: 1px 4px;  color: %2;  "
                       "background: %3;}QToolButton:hover { color: %4; background: %5; }QToolButton:checked {  "
                       "color: %6;  background: %7;  border: 1px solid %8;}")
            .arg(c(p.borderColor), c(p.panelTextMuted), c(p.panelBackground), c(p.iconColor), c(p.hoverTint),
                 c(p.iconColor), c(p.selectionTint), c(p.panelAccent));
    m_designButton->setStyleSheet(sheet);
    m_paperworkButton->setStyleSheet(sheet);

    const QFontMetrics metrics(m_paperworkButton->font());
    const int width = std::max(metrics.horizontalAdvance(m_designButton->text()),
                               metrics.horizontalAdvance(m_paperworkButton->text()))
        + 16;
    m_designButton->setFixedWidth(width);
    m_paperworkButton->setFixedWidth(width);
}

} // namespace Vorn
