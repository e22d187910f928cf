#include "ui/panels/DxfExportDialog.h"

#include "ui/kit/FileDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <array>

namespace Vorn {

namespace {

struct DxfExportDialogUnit
{
    const char *text;
    double scale; // scene units (0.1 mm) per drawing unit
};

constexpr std::array<DxfExportDialogUnit, 5> kDxfExportDialogUnits{{
    {"Millimeters (mm)", 10.0},
    {"Centimeters (cm)", 100.0},
    {"Meters (m)", 10000.0},
    {"Inches (in)", 254.0},
    {"Feet (ft)", 3048.0},
}};

QLabel *dxfExportDialogFormLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("vorn-form-label"));
    return label;
}

QString dxfExportDialogLastDir()
{
    return QSettings().value(QStringLiteral("Export/dxfLastDir"), QDir::homePath()).toString();
}

} // namespace

DxfExportDialog::DxfExportDialog(const QString &suggestedPath, QWidget *parent) : ThemedDialog(parent)
{
    setWindowTitle(QStringLiteral("Export DXF"));
    setModal(true);

    auto *form = new QFormLayout;
    form->setContentsMargins(12, 12, 12, 8);
    form->setSpacing(8);

    auto *outputRow = new QWidget;
    auto *outputLayout = new QHBoxLayout(outputRow);
    outputLayout->setContentsMargins(0, 0, 0, 0);
    outputLayout->setSpacing(4);
    outputEdit = new QLineEdit(suggestedPath);
    browseButton = new QPushButton(QStringLiteral("Browse…"));
    browseButton->setAutoDefault(false);
    outputLayout->addWidget(outputEdit, 1);
    outputLayout->addWidget(browseButton);
    form->addRow(dxfExportDialogFormLabel(QStringLiteral("Output:")), outputRow);

    unitCombo = new QComboBox;
    for (const DxfExportDialogUnit &unit : kDxfExportDialogUnits)
        unitCombo->addItem(QString::fromLatin1(unit.text));
    unitCombo->setCurrentIndex(0);
    form->addRow(dxfExportDialogFormLabel(QStringLiteral("Drawing units:")), unitCombo);

    auto *buttons = new QDialogButtonBox;
    QPushButton *exportButton = buttons->addButton(QStringLiteral("Export"), QDialogButtonBox::AcceptRole);
    exportButton->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The accept role would close the dialog by itself; Export checks first.
    disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
    connect(exportButton, &QPushButton::clicked, this, &DxfExportDialog::onExport);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browseButton, &QPushButton::clicked, this, &DxfExportDialog::onBrowse);

    loadSettings();
    resize(qMax(sizeHint().width(), 480), sizeHint().height());
}

double DxfExportDialog::unitScale() const
{
    const int row = unitCombo->currentIndex();
    if (row < 0 || row >= int(kDxfExportDialogUnits.size()))
        return kDxfExportDialogUnits[0].scale;
    return kDxfExportDialogUnits[std::size_t(row)].scale;
}

QString DxfExportDialog::outputPath() const
{
    return outputEdit->text().trimmed();
}

void DxfExportDialog::loadSettings()
{
    bool number = false;
    const int row = QSettings().value(QStringLiteral("Export/dxfUnit"), 0).toInt(&number);
    if (number && row >= 0 && row < int(kDxfExportDialogUnits.size()))
        unitCombo->setCurrentIndex(row);
}

void DxfExportDialog::saveSettings()
{
    QSettings settings;
    settings.setValue(QStringLiteral("Export/dxfUnit"), unitCombo->currentIndex());
    const QString path = outputPath();
    if (!path.isEmpty())
        settings.setValue(QStringLiteral("Export/dxfLastDir"), QFileInfo(path).absolutePath());
}

void DxfExportDialog::onBrowse()
{
    const QString typed = outputPath();
    const QString picked = saveFileName(this, QStringLiteral("Export DXF As"),
                                        typed.isEmpty() ? dxfExportDialogLastDir() : typed,
                                        QStringLiteral("DXF files (*.dxf)"));
    if (!picked.isEmpty())
        outputEdit->setText(picked);
}

void DxfExportDialog::onExport()
{
    if (outputPath().isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Output Required"), QStringLiteral("Choose where to save the DXF file."),
                             QMessageBox::Ok);
        outputEdit->setFocus();
        return;
    }
    saveSettings();
    accept();
}

} // namespace Vorn
