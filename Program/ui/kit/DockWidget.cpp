#include "ui/kit/DockWidget.h"

#include "ui/kit/DockManager.h"

#include <QCloseEvent>

namespace Vorn {

DockWidget::DockWidget(const QString &title, QWidget *parent)
    : QDockWidget(title, parent)
{
    applyQtFeatures();
}

DockWidget::~DockWidget()
{
    if (m_manager)
        m_manager->forgetDockWidget(this);
}

void DockWidget::setFeature(DockWidgetFeature feature, bool on)
{
    m_features.setFlag(feature, on);
    applyQtFeatures();
}

void DockWidget::applyQtFeatures()
{
    QDockWidget::DockWidgetFeatures qt;
    if (m_features.testFlag(DockWidgetClosable) || m_features.testFlag(CustomCloseHandling))
        qt |= QDockWidget::DockWidgetClosable;
    if (m_features.testFlag(DockWidgetMovable) && !m_centre)
        qt |= QDockWidget::DockWidgetMovable;
    if (m_features.testFlag(DockWidgetFloatable) && !m_centre)
        qt |= QDockWidget::DockWidgetFloatable;
    // A custom-handled dock shows its close button only where the owner
    // wants it (the Closable flag), yet still reaches closeEvent through it.
    if (m_features.testFlag(CustomCloseHandling) && !m_features.testFlag(DockWidgetClosable))
        qt &= ~QDockWidget::DockWidgetClosable;
    setFeatures(qt);
}

void DockWidget::toggleView(bool open)
{
    if (m_manager && m_centre) {
        m_manager->setCentreDockOpen(this, open);
        return;
    }
    setVisible(open);
    setClosedState(!open);
}

void DockWidget::setClosedState(bool closed)
{
    if (m_closed == closed)
        return;
    m_closed = closed;
    Q_EMIT viewToggled(!closed);
}

void DockWidget::setFloating()
{
    if (m_centre || !m_features.testFlag(DockWidgetFloatable))
        return;
    QDockWidget::setFloating(true);
}

void DockWidget::setAsCurrentTab()
{
    if (m_manager && m_centre) {
        m_manager->setCurrentCentreDock(this);
        return;
    }
    if (!m_closed)
        raise();
}

void DockWidget::closeEvent(QCloseEvent *event)
{
    if (m_features.testFlag(CustomCloseHandling)) {
        event->ignore();
        Q_EMIT closeRequested();
        return;
    }
    QDockWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    setClosedState(true);
    // Deleted from the event loop: the close may come from the dock's own
    // title bar button, which is still on the stack.
    if (m_features.testFlag(DockWidgetDeleteOnClose))
        deleteLater();
}

} // namespace Vorn
