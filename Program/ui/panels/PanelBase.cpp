#include "ui/panels/PanelBase.h"

#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Vorn {

namespace {

QString panelBaseObjectName(const QString &title)
{
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    QString name = QStringLiteral("panel-") + title.toLower().replace(others, QStringLiteral("-"));
    if (name.endsWith(QLatin1Char('-')))
        name.chop(1);
    return name;
}

} // namespace

PanelBase::PanelBase(const QString &title, QWidget *parent)
    : DockWidget(title, parent)
{
    setObjectName(panelBaseObjectName(title));
}

QString PanelBase::helpText() const
{
    return tr("An animated guide for this panel is coming soon.");
}

QVBoxLayout *PanelBase::bodyLayout()
{
    if (m_bodyLayout)
        return m_bodyLayout;
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PanelBaseScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("PanelBaseBody"));
    m_bodyLayout = new QVBoxLayout(body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    scroll->setWidget(body);
    setWidget(scroll);
    return m_bodyLayout;
}

} // namespace Vorn
