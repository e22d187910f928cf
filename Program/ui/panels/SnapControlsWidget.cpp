#include "ui/panels/SnapControlsWidget.h"

#include "app/services/SnapSettings.h"

#include <QCheckBox>
#include <QGridLayout>

namespace Vorn {

SnapControlsWidget::SnapControlsWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_master = new QCheckBox(tr("Snapping"), this);
    m_endpoints = new QCheckBox(tr("End points"), this);
    m_intersections = new QCheckBox(tr("Intersections"), this);
    m_midpoints = new QCheckBox(tr("Mid points"), this);
    m_onLine = new QCheckBox(tr("On line"), this);
    m_axis = new QCheckBox(tr("Axis extensions"), this);
    layout->addWidget(m_master, 0, 0);
    layout->addWidget(m_endpoints, 0, 1);
    layout->addWidget(m_intersections, 0, 2);
    layout->addWidget(m_midpoints, 1, 1);
    layout->addWidget(m_onLine, 1, 2);
    layout->addWidget(m_axis, 1, 0);
    for (QCheckBox *box : {m_master, m_endpoints, m_intersections, m_midpoints, m_onLine, m_axis})
        connect(box, &QCheckBox::toggled, this, &SnapControlsWidget::takeValues);
    showValues();
}

void SnapControlsWidget::setSettings(SnapSettings *settings)
{
    m_settings = settings;
    showValues();
}

void SnapControlsWidget::showValues()
{
    m_showing = true;
    const bool bound = m_settings != nullptr;
    m_master->setEnabled(bound);
    if (bound) {
        m_master->setChecked(m_settings->enabled);
        m_endpoints->setChecked(m_settings->endpoints);
        m_intersections->setChecked(m_settings->intersections);
        m_midpoints->setChecked(m_settings->midpoints);
        m_onLine->setChecked(m_settings->onLine);
        m_axis->setChecked(m_settings->axisExtensions);
    }
    const bool kinds = bound && m_settings->enabled;
    for (QCheckBox *box : {m_endpoints, m_intersections, m_midpoints, m_onLine, m_axis})
        box->setEnabled(kinds);
    m_showing = false;
}

void SnapControlsWidget::takeValues()
{
    if (m_showing || !m_settings)
        return;
    m_settings->enabled = m_master->isChecked();
    m_settings->endpoints = m_endpoints->isChecked();
    m_settings->intersections = m_intersections->isChecked();
    m_settings->midpoints = m_midpoints->isChecked();
    m_settings->onLine = m_onLine->isChecked();
    m_settings->axisExtensions = m_axis->isChecked();
    showValues();
    Q_EMIT snapSettingsChanged();
}

} // namespace Vorn
