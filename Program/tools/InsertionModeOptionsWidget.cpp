#include "tools/InsertionModeOptionsWidget.h"

#include "tools/Tool.h"
#include "tools/ToolOptionSettings.h"

#include "ui/kit/ThemeManager.h"
#include "ui/kit/ThemedSvgIcon.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace Vorn {

InsertionModeOptionsWidget::InsertionModeOptionsWidget(Tool *tool, QWidget *parent)
    : QWidget(parent)
    , m_tool(tool)
    , m_group(new QButtonGroup(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    column->addWidget(line);
    auto *strip = new QHBoxLayout;
    strip->addWidget(new QLabel(tr("Mode"), this));
    strip->addStretch();
    m_group->setExclusive(true);
    const QList<ToolInsertionMode> modes = tool->insertionModes();
    tool->setInsertionMode(loadToolMode(tool, int(modes.size())));
    for (int i = 0; i < modes.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setCheckable(true);
        button->setToolTip(modes.at(i).name);
        button->setAutoRaise(true);
        m_group->addButton(button, i);
        strip->addWidget(button);
    }
    column->addLayout(strip);
    if (QAbstractButton *current = m_group->button(tool->insertionMode))
        current->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        m_tool->setInsertionMode(id);
        saveToolMode(m_tool, id);
    });
    connect(tool, &Tool::insertionModeChanged, this, [this](int index) {
        const QSignalBlocker block(m_group);
        if (QAbstractButton *button = m_group->button(index))
            button->setChecked(true);
    });
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, [this] { applyTheme(); });
    applyTheme();
}

void InsertionModeOptionsWidget::applyTheme()
{
    const QList<ToolInsertionMode> modes = m_tool->insertionModes();
    const QColor colour = ThemeManager::instance()->palette.iconColor;
    for (QAbstractButton *button : m_group->buttons()) {
        const int id = m_group->id(button);
        const QString icon = id >= 0 && id < modes.size() && !modes.at(id).iconPath.isEmpty() ? modes.at(id).iconPath
                                                                                                : m_tool->iconPath;
        button->setIcon(themedSvgIcon(icon, colour, 20));
    }
}

} // namespace Vorn
