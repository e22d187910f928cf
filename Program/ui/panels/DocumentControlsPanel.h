#pragma once

#include "ui/panels/PanelBase.h"

class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QToolButton;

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
    void setSplitControlsVisible(bool visible);
    // selectSplitModeButton: checks the button of a split layout (1 side by
    // side, 2 top and bottom, 3 four views, anything else one view) without
    // asking for it.
    void selectSplitModeButton(int layout);
    [[nodiscard]] QToolButton *splitButton(int frames) const;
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
    // splitLayoutRequested: 1 one view, 2 side by side, -2 top and bottom,
    // 4 four views.
    void splitLayoutRequested(int frames);

private:
    QHBoxLayout *m_row = nullptr;
    QPushButton *m_viewEverything = nullptr;
    QPushButton *m_viewSelection = nullptr;
    QPushButton *m_viewSheet = nullptr;
    QCheckBox *m_guides = nullptr;
    SnapControlsWidget *m_snapControls = nullptr;
    QWidget *m_snapSection = nullptr;
    QWidget *m_splitSection = nullptr;
    QButtonGroup *m_splitButtons = nullptr;
    bool m_splitControlsWanted = true;
    bool m_paperwork = false;
};

} // namespace Vorn
