#pragma once

#include "ui/kit/ThemedDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace Vorn {

// DxfExportDialog: asks for the output file and the drawing unit of a DXF
// export. It writes nothing: once it was accepted the caller reads
// outputPath() and unitScale() and runs the export. The unit and the folder
// are remembered only when it is accepted.
class DxfExportDialog : public ThemedDialog
{
    Q_OBJECT

public:
    DxfExportDialog(const QString &suggestedPath, QWidget *parent = nullptr);

    // unitScale: scene units (0.1 mm) in one drawing unit of the chosen row.
    [[nodiscard]] double unitScale() const;
    // outputPath: the typed path trimmed, otherwise as typed (no suffix added).
    [[nodiscard]] QString outputPath() const;

public slots:
    void onBrowse();
    void onExport();

private:
    void loadSettings();
    void saveSettings();

    QLineEdit *outputEdit = nullptr;
    QPushButton *browseButton = nullptr;
    QComboBox *unitCombo = nullptr;
};

} // namespace Vorn
