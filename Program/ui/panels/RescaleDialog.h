#pragma once

#include "ui/kit/ThemedDialog.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Vorn {

// RescaleDialog: asks how to rescale the drawing: by a reference distance
// (an old length and the new length it should have, in the display unit) or
// by a plain factor; the whole document or only the selection; and whether
// text grows with everything else. The factor it reads is shown as "× f"
// below the fields, and "Rescale" is enabled only while there is one.
class RescaleDialog : public ThemedDialog
{
    Q_OBJECT

public:
    // oldDistance in scene units (shown in the old-distance field when above
    // 0); without a selection "Selected objects only" is disabled.
    RescaleDialog(double oldDistance, bool hasSelection, QWidget *parent);

    // The factor the fields give: finite and above 0, or none.
    std::optional<double> factor() const;
    bool isEntireDocument() const;
    bool scaleTextSize() const;

private:
    void updateFactor();

    QRadioButton *m_byReference = nullptr;
    QRadioButton *m_byFactor = nullptr;
    QLabel *m_oldLabel = nullptr;
    QLabel *m_newLabel = nullptr;
    QLabel *m_factorLabel = nullptr;
    QLineEdit *m_oldDistance = nullptr;
    QLineEdit *m_newDistance = nullptr;
    QLineEdit *m_factorEdit = nullptr;
    QLabel *m_factorReadout = nullptr;
    QRadioButton *m_entireDocument = nullptr;
    QRadioButton *m_selectionOnly = nullptr;
    QCheckBox *m_scaleText = nullptr;
    QPushButton *m_rescale = nullptr;
};

} // namespace Vorn
