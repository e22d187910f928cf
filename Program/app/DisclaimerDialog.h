#pragma once

#include "ui/kit/ThemedDialog.h"

class QCheckBox;

namespace Vorn {

// DisclaimerDialog: the welcome dialog that says what stage the product is at
// and where it is going. Shown at every start until the user ticks "Don't show
// this again" and leaves it, however it is left.
class DisclaimerDialog : public ThemedDialog
{
    Q_OBJECT

public:
    explicit DisclaimerDialog(QWidget *parent = nullptr);

    bool dontShowAgain() const;
    QCheckBox *dontShowAgainBox() const { return m_dontShowAgain; }

private:
    QCheckBox *m_dontShowAgain = nullptr;
};

// showDisclaimerIfNeeded: shows the dialog modally unless the settings say it
// was dismissed for good, and stores a dismissal.
void showDisclaimerIfNeeded(QWidget *parent);

} // namespace Vorn
