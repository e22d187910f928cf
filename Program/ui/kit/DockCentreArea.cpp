#include "ui/kit/DockCentreArea.h"

#include "ui/kit/DockWidget.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace Vorn {

DockCentreArea::DockCentreArea(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dock-centre-area"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("dock-centre-tabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (m_rebuilding || index < 0)
            return;
        auto *dock = m_tabs->tabData(index).value<DockWidget *>();
        if (dock)
            setCurrentDock(dock);
    });
}

void DockCentreArea::addDock(DockWidget *dock)
{
    if (!dock || m_docks.contains(dock))
        return;
    m_docks.append(dock);
    m_open.append(true);
    m_stack->addWidget(dock);
    dock->show();
    rebuildTabs();
}

void DockCentreArea::removeDock(DockWidget *dock)
{
    const int index = m_docks.indexOf(dock);
    if (index < 0)
        return;
    m_docks.removeAt(index);
    m_open.removeAt(index);
    m_stack->removeWidget(dock);
    rebuildTabs();
}

void DockCentreArea::setDockOpen(DockWidget *dock, bool open)
{
    const int index = m_docks.indexOf(dock);
    if (index < 0 || m_open[index] == open)
        return;
    m_open[index] = open;
    if (!open && m_stack->currentWidget() == dock) {
        for (int i = 0; i < m_docks.size(); ++i) {
            if (m_open[i]) {
                m_stack->setCurrentWidget(m_docks[i]);
                break;
            }
        }
    }
    if (open && !currentDock())
        m_stack->setCurrentWidget(dock);
    rebuildTabs();
}

void DockCentreArea::setCurrentDock(DockWidget *dock)
{
    const int index = m_docks.indexOf(dock);
    if (index < 0 || !m_open[index])
        return;
    const bool changed = m_stack->currentWidget() != dock;
    m_stack->setCurrentWidget(dock);
    rebuildTabs();
    if (changed)
        Q_EMIT currentDockChanged(dock);
}

void DockCentreArea::reorder(const QList<DockWidget *> &order)
{
    QList<DockWidget *> docks;
    QList<bool> open;
    for (DockWidget *dock : order) {
        const int index = m_docks.indexOf(dock);
        if (index >= 0 && !docks.contains(dock)) {
            docks.append(dock);
            open.append(m_open[index]);
        }
    }
    for (int i = 0; i < m_docks.size(); ++i) {
        if (!docks.contains(m_docks[i])) {
            docks.append(m_docks[i]);
            open.append(m_open[i]);
        }
    }
    m_docks = docks;
    m_open = open;
    rebuildTabs();
}

DockWidget *DockCentreArea::currentDock() const
{
    auto *dock = qobject_cast<DockWidget *>(m_stack->currentWidget());
    const int index = m_docks.indexOf(dock);
    return index >= 0 && m_open[index] ? dock : nullptr;
}

void DockCentreArea::rebuildTabs()
{
    m_rebuilding = true;
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    DockWidget *current = currentDock();
    int currentTab = -1;
    int shown = 0;
    for (int i = 0; i < m_docks.size(); ++i) {
        if (!m_open[i])
            continue;
        const int tab = m_tabs->addTab(m_docks[i]->windowTitle());
        m_tabs->setTabData(tab, QVariant::fromValue(m_docks[i]));
        if (m_docks[i] == current)
            currentTab = tab;
        ++shown;
    }
    if (currentTab >= 0)
        m_tabs->setCurrentIndex(currentTab);
    m_tabs->setVisible(shown > 1);
    m_stack->setVisible(shown > 0);
    m_rebuilding = false;
}

} // namespace Vorn
