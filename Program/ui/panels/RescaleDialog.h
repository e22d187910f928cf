#pragma once

#include "ui/kit/ThemedDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Vorn {

// RescaleDialog: the Rescale command's factor, found either from a reference
// distance (as drawn and as it should be, lengths in the display unit) or
// typed as a plain factor, with the scope (entire document or the selection)
// and whether text sizes scale too. "Rescale" is enabled only while the
// fields give a finite factor above zero.
class RescaleDialog : public ThemedDialog
{
    Q_OBJECT

public:
    // oldDistance: a picked reference distance in scene units, 0 for none.
    RescaleDialog(double oldDistance, bool hasSelection, QWidget *parent = nullptr);

    // The factor the fields give, 0 when they give none.
    double scaleFactor() const;
    bool isEntireDocument() const;
    bool scaleTextSize() const;

    QRadioButton *byDistanceButton() const { return m_byDistance; }
    QRadioButton *byFactorButton() const { return m_byFactor; }
    QLineEdit *oldDistanceField() const { return m_oldDistance; }
    QLineEdit *newDistanceField() const { return m_newDistance; }
    QLineEdit *factorField() const { return m_factor; }
    QRadioButton *selectionButton() const { return m_selectionOnly; }
    QCheckBox *scaleTextBox() const { return m_scaleText; }
    QPushButton *rescaleButton() const { return m_rescale; }

private:
    void refresh();

    QRadioButton *m_byDistance = nullptr;
    QRadioButton *m_byFactor = nullptr;
    QLineEdit *m_oldDistance = nullptr;
    QLineEdit *m_newDistance = nullptr;
    QLineEdit *m_factor = nullptr;
    QLabel *m_factorLabel = nullptr;
    QRadioButton *m_entireDocument = nullptr;
    QRadioButton *m_selectionOnly = nullptr;
    QCheckBox *m_scaleText = nullptr;
    QPushButton *m_rescale = nullptr;
};

} // namespace Vorn
