#include "tools/ToolNumericOptionWidget.h"

#include "tools/Tool.h"
#include "tools/ToolOptionSettings.h"

#include "scene/data/SceneUnits.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Vorn {

ToolNumericOptionWidget::ToolNumericOptionWidget(Tool *tool, QWidget *parent)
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
    for (const ToolNumericOption &option : tool->numericOptions()) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(6, 2, 4, 2);
        row->setSpacing(4);
        auto *label = new QLabel(option.label, this);
        label->setObjectName(QStringLiteral("vorn-form-label"));
        auto *field = new QLineEdit(this);
        field->setMaximumWidth(16 * field->fontMetrics().averageCharWidth());
        field->setAlignment(Qt::AlignRight);
        if (!option.toolTip.isEmpty()) {
            label->setToolTip(option.toolTip);
            field->setToolTip(option.toolTip);
        }
        row->addWidget(label);
        row->addStretch();
        row->addWidget(field);
        column->addLayout(row);
        const Entry entry{option.key, option.isLength, field};
        m_entries.append(entry);
        connect(field, &QLineEdit::editingFinished, this, [this, entry] { commitField(entry); });
    }
    connect(tool, &Tool::numericOptionChanged, this, [this](const QString &key, double) {
        for (const Entry &entry : std::as_const(m_entries)) {
            if (entry.key == key)
                refreshField(entry);
        }
    });
    connect(&SceneUnits::instance(), &SceneUnits::changed, this, [this] {
        for (const Entry &entry : std::as_const(m_entries))
            refreshField(entry);
    });
    restoreValues();
}

void ToolNumericOptionWidget::refreshField(const Entry &entry)
{
    const double value = m_tool->numericOption(entry.key);
    const QSignalBlocker block(entry.field);
    entry.field->setText(entry.isLength ? SceneUnits::instance().format(value) : QString::number(value, 'g', 6));
}

void ToolNumericOptionWidget::commitField(const Entry &entry)
{
    const QString text = entry.field->text();
    double value = 0.0;
    bool ok = false;
    if (entry.isLength)
        ok = SceneUnits::instance().parseLength(text, &value);
    else
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok) {
        m_tool->setNumericOption(entry.key, value);
        saveValue(entry.key, value);
    }
    refreshField(entry);
}

double ToolNumericOptionWidget::loadValue(const QString &key, double fallback) const
{
    return loadToolNumericOption(toolOptionSettingsKey(m_tool, key), fallback);
}

void ToolNumericOptionWidget::saveValue(const QString &key, double value) const
{
    saveToolNumericOption(toolOptionSettingsKey(m_tool, key), value);
}

void ToolNumericOptionWidget::restoreValues()
{
    for (const ToolNumericOption &option : m_tool->numericOptions())
        m_tool->setNumericOption(option.key, loadValue(option.key, option.defaultValue));
    for (const Entry &entry : std::as_const(m_entries))
        refreshField(entry);
}

} // namespace Vorn
