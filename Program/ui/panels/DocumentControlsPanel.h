#pragma once

#include "ui/panels/PanelBase.h"

class QCheckBox;
class QHBoxLayout;
class QPushButton;

namespace Vorn {

class SnapControlsWidget;

// DocumentControlsPanel: the "Document Controls" panel across the top of the
// drawing: the mode switch at its head (placed there by the main window), the
// framing commands, the guides switch of sheets and the snapping switches. In
// its paperwork state it offers the sheet commands instead of the design ones.
class DocumentControlsPanel : public PanelBase
{
    Q_OBJECT

public:
    explicit DocumentControlsPanel(QWidget *parent = nullptr);

    // Puts a widget at the head of the panel's row (the mode switch).
    void insertAtHead(QWidget *widget);
    void setSnapControlsVisible(bool visible);
    void setPaperworkMode(bool paperwork);
    bool paperworkMode() const { return m_paperwork; }
    SnapControlsWidget *snapControls() const { return m_snapControls; }
    QPushButton *viewEverythingButton() const { return m_viewEverything; }
    QPushButton *viewSelectionButton() const { return m_viewSelection; }
    QPushButton *viewSheetButton() const { return m_viewSheet; }

Q_SIGNALS:
    void viewEverythingRequested();
    void viewSelectionRequested();
    void viewSheetRequested();
    void guidesVisibilityChanged(bool visible);

private:
    QHBoxLayout *m_row = nullptr;
    QPushButton *m_viewEverything = nullptr;
    QPushButton *m_viewSelection = nullptr;
    QPushButton *m_viewSheet = nullptr;
    QCheckBox *m_guides = nullptr;
    SnapControlsWidget *m_snapControls = nullptr;
    QWidget *m_snapSection = nullptr;
    bool m_paperwork = false;
};

} // namespace Vorn
