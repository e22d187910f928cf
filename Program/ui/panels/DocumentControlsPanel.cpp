#include "ui/panels/DocumentControlsPanel.h"

#include "ui/panels/SnapControlsWidget.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace Vorn {

DocumentControlsPanel::DocumentControlsPanel(QWidget *parent)
    : PanelBase(tr("Document Controls"), parent)
{
    auto *content = new QWidget(this);
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(6, 4, 6, 4);
    m_viewEverything = new QPushButton(tr("View Everything"), content);
    m_viewSelection = new QPushButton(tr("View Selection"), content);
    m_viewSheet = new QPushButton(tr("View Sheet"), content);
    m_guides = new QCheckBox(tr("Guides"), content);
    m_guides->setChecked(true);
    m_row->addWidget(m_viewEverything);
    m_row->addWidget(m_viewSelection);
    m_row->addWidget(m_viewSheet);
    m_row->addWidget(m_guides);
    m_snapSection = new QWidget(content);
    auto *snapLayout = new QHBoxLayout(m_snapSection);
    snapLayout->setContentsMargins(0, 0, 0, 0);
    auto *separator = new QFrame(m_snapSection);
    separator->setFrameShape(QFrame::VLine);
    m_snapControls = new SnapControlsWidget(m_snapSection);
    snapLayout->addWidget(separator);
    snapLayout->addWidget(m_snapControls);
    m_row->addWidget(m_snapSection);
    m_row->addStretch(1);
    m_snapSection->setVisible(false);
    setWidget(content);
    connect(m_viewEverything, &QPushButton::clicked, this, &DocumentControlsPanel::viewEverythingRequested);
    connect(m_viewSelection, &QPushButton::clicked, this, &DocumentControlsPanel::viewSelectionRequested);
    connect(m_viewSheet, &QPushButton::clicked, this, &DocumentControlsPanel::viewSheetRequested);
    connect(m_guides, &QCheckBox::toggled, this, &DocumentControlsPanel::guidesVisibilityChanged);
    setPaperworkMode(false);
}

void DocumentControlsPanel::insertAtHead(QWidget *widget)
{
    widget->setParent(m_row->parentWidget());
    m_row->insertWidget(0, widget);
}

void DocumentControlsPanel::setSnapControlsVisible(bool visible)
{
    m_snapSection->setVisible(visible);
}

void DocumentControlsPanel::setPaperworkMode(bool paperwork)
{
    m_paperwork = paperwork;
    m_viewSheet->setVisible(paperwork);
    m_guides->setVisible(paperwork);
}

} // namespace Vorn
