#include "ui/panels/DocumentControlsPanel.h"

#include "ui/panels/SnapControlsWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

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
    m_splitSection = new QWidget(content);
    auto *splitLayout = new QHBoxLayout(m_splitSection);
    splitLayout->setContentsMargins(0, 0, 0, 0);
    splitLayout->setSpacing(2);
    auto *splitSeparator = new QFrame(m_splitSection);
    splitSeparator->setFrameShape(QFrame::VLine);
    splitLayout->addWidget(splitSeparator);
    m_splitButtons = new QButtonGroup(this);
    m_splitButtons->setExclusive(true);
    const struct
    {
        int frames;
        const char *glyph;
        const char *tip;
    } splits[] = {{1, "\u25a1", QT_TR_NOOP("One view")},
                  {2, "\u25eb", QT_TR_NOOP("Two views \u2014 side by side")},
                  {-2, "\u229f", QT_TR_NOOP("Two views \u2014 top and bottom")},
                  {4, "\u229e", QT_TR_NOOP("Four views")}};
    for (const auto &split : splits) {
        auto *button = new QToolButton(m_splitSection);
        button->setText(QString::fromUtf8(split.glyph));
        button->setToolTip(tr(split.tip));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setObjectName(QStringLiteral("split-view-%1").arg(split.frames));
        m_splitButtons->addButton(button, split.frames);
        splitLayout->addWidget(button);
    }
    m_splitButtons->button(1)->setChecked(true);
    connect(m_splitButtons, &QButtonGroup::idClicked, this, &DocumentControlsPanel::splitLayoutRequested);
    m_row->addWidget(m_splitSection);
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

void DocumentControlsPanel::setSplitControlsVisible(bool visible)
{
    m_splitControlsWanted = visible;
    m_splitSection->setVisible(visible && !m_paperwork);
}

void DocumentControlsPanel::selectSplitModeButton(int layout)
{
    const int frames = layout == 1 ? 2 : layout == 2 ? -2 : layout == 3 ? 4 : 1;
    if (QAbstractButton *button = m_splitButtons->button(frames))
        button->setChecked(true);
}

QToolButton *DocumentControlsPanel::splitButton(int frames) const
{
    return qobject_cast<QToolButton *>(m_splitButtons->button(frames));
}

void DocumentControlsPanel::setPaperworkMode(bool paperwork)
{
    m_paperwork = paperwork;
    m_splitSection->setVisible(m_splitControlsWanted && !paperwork);
    m_viewSheet->setVisible(paperwork);
    m_guides->setVisible(paperwork);
}

} // namespace Vorn
