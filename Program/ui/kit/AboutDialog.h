#pragma once

#include <QDialog>

namespace Vorn {

// AboutDialog: the modal About box: logo, name and tagline, version and build
// stamp (selectable), credit, notice with the current year, acknowledgements
// and a Close button. Its look comes from the application style sheet.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

} // namespace Vorn
