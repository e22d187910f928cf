#include "ui/panels/ToolButtonList.h"

#include "tools/FlowLayout.h"
#include "tools/Tool.h"
#include "tools/ToolOptionsBar.h"

#include <QBoxLayout>
#include <QLayout>
#include <QToolButton>

namespace Vorn {

QList<QToolButton *> makeToolButtons(const QList<Tool *> &tools, QWidget *host)
{
    if (QLayout *old = host->layout()) {
        while (QLayoutItem *item = old->takeAt(0)) {
            if (QWidget *widget = item->widget())
                widget->deleteLater();
            delete item;
        }
        delete old;
    }
    auto *layout = new FlowLayout(host, 4, -1, -1);
    QList<QToolButton *> buttons;
    for (Tool *tool : tools) {
        auto *button = new QToolButton(host);
        button->setDefaultAction(tool);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setObjectName(QStringLiteral("tool-button"));
        layout->addWidget(button);
        buttons.append(button);
    }
    return buttons;
}

QWidget *replaceToolOptionsBar(QWidget *previous, Tool *tool, QBoxLayout *layout, int index)
{
    delete previous;
    QWidget *bar = buildToolOptionsBar(tool, layout->parentWidget());
    if (bar)
        layout->insertWidget(index, bar);
    return bar;
}

} // namespace Vorn
