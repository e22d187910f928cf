#include "tools/ToolBoolOptionWidget.h"

#include "tools/Tool.h"
#include "tools/ToolOptionSettings.h"

#include "ui/kit/ThemeManager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Vorn {

ToolBoolOptionWidget::ToolBoolOptionWidget(Tool *tool, QWidget *parent)
    : QWidget(parent)
    , m_tool(tool)
{
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(line);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(6, 2, 4, 2);
    row->setSpacing(4);
    for (const ToolBoolOption &option : tool->boolOptions()) {
        auto *button = new QPushButton(option.label, this);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        if (!option.toolTip.isEmpty())
            button->setToolTip(option.toolTip);
        row->addWidget(button);
        const QString key = option.key;
        m_entries.append(Entry{key, button});
        connect(button, &QAbstractButton::toggled, this, [this, key](bool checked) {
            m_tool->setBoolOption(key, checked);
            saveValue(key, checked);
        });
    }
    row->addStretch();
    column->addLayout(row);
    connect(tool, &Tool::boolOptionChanged, this, [this](const QString &key, bool value) {
        for (const Entry &entry : std::as_const(m_entries)) {
            if (entry.key == key) {
                const QSignalBlocker block(entry.button);
                entry.button->setChecked(value);
            }
        }
    });
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, [this] { applyTheme(); });
    applyTheme();
    restoreValues();
}

bool ToolBoolOptionWidget::loadValue(const QString &key, bool fallback) const
{
    return loadToolBoolOption(toolOptionSettingsKey(m_tool, key), fallback);
}

void ToolBoolOptionWidget::saveValue(const QString &key, bool value) const
{
    saveToolBoolOption(toolOptionSettingsKey(m_tool, key), value);
}

void ToolBoolOptionWidget::restoreValues()
{
    for (const ToolBoolOption &option : m_tool->boolOptions())
        m_tool->setBoolOption(option.key, loadValue(option.key, option.defaultValue));
    for (const Entry &entry : std::as_const(m_entries)) {
        const QSignalBlocker block(entry.button);
        entry.button->setChecked(m_tool->boolOption(entry.key));
    }
}

void ToolBoolOptionWidget::applyTheme()
{
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    const QString sheet = QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 3px; padding: 2px 8px; "
                                         "font-size: 11px; color: %2; background: transparent; }"
                                         "QPushButton:checked { background: %3; color: %4; border-color: %5; }")
                              .arg(ThemeManager::cssRgba(p.borderColor), ThemeManager::cssRgba(p.panelTextMuted),
                                   ThemeManager::cssRgba(p.selectionBackground), ThemeManager::cssRgba(p.panelText),
                                   ThemeManager::cssRgba(p.accent));
    for (const Entry &entry : std::as_const(m_entries))
        entry.button->setStyleSheet(sheet);
}

} // namespace Vorn
