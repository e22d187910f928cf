#include "ui/panels/ExportDialog.h"

#include "io/export/sheets/ExportPreset.h"
#include "io/export/sheets/SheetExport.h"
#include "io/export/sheets/SheetExportNames.h"
#include "io/export/sheets/TitleBlockPrintScope.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/PaperProperties.h"
#include "ui/kit/FileDialogs.h"
#include "view3d/Canvas2DPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

QSpinBox *exportDialogSpin(int minimum, int maximum, int value, const QString &suffix)
{
    auto *spin = new QSpinBox;
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    spin->setSuffix(suffix);
    return spin;
}

int exportDialogRound(double value)
{
    return int(std::lround(value));
}

// A preset member as the dialog applies it: integral numbers as they are,
// anything else 0 (the spin boxes clamp).
void exportDialogApplyPreset(const ExportPreset &preset, QComboBox *format, QComboBox *background, QSpinBox *dpi,
                             QSpinBox *width, QSpinBox *height, QCheckBox *keepAspect, QSpinBox *quality,
                             QComboBox *combine)
{
    const QSignalBlocker blockWidth(width);
    const QSignalBlocker blockHeight(height);
    if (preset.format)
        format->setCurrentIndex(*preset.format);
    if (preset.background)
        background->setCurrentIndex(*preset.background);
    if (preset.pdfDpi)
        dpi->setValue(*preset.pdfDpi);
    if (preset.imgWidth)
        width->setValue(*preset.imgWidth);
    if (preset.imgHeight)
        height->setValue(*preset.imgHeight);
    if (preset.imgKeepAspect)
        keepAspect->setChecked(*preset.imgKeepAspect);
    if (preset.jpgQuality)
        quality->setValue(*preset.jpgQuality);
    if (preset.combine)
        combine->setCurrentIndex(*preset.combine);
}

} // namespace

ExportDialog::ExportDialog(Canvas2DPanel *paperPanel, const QList<PaperProperties *> &sheets,
                           PaperProperties *initialSheet, std::function<void(PaperProperties *)> activateSheet,
                           const QString &documentPath, Format format, QWidget *parent)
    : ThemedDialog(parent),
      paperPanel(paperPanel),
      sheets(sheets),
      activateSheet(std::move(activateSheet)),
      documentPath(documentPath)
{
    setWindowTitle(QStringLiteral("Export"));
    setModal(true);
    buildLayout();
    loadSettings();
    if (!this->sheets.isEmpty()) {
        const QSignalBlocker block(sheetList);
        const qsizetype initial = this->sheets.indexOf(initialSheet);
        const int row = initial >= 0 ? int(initial) : 0;
        sheetList->item(row)->setCheckState(Qt::Checked);
        sheetList->setCurrentRow(row);
    }
    if (formatCombo->currentIndex() != int(format))
        formatCombo->setCurrentIndex(int(format));
    outputEdit->setText(suggestOutputPath());
    outputEdited = false;
    updateSummary();
    connect(outputEdit, &QLineEdit::textEdited, this, [this] { outputEdited = true; });
}

void ExportDialog::buildLayout()
{
    auto *top = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setContentsMargins(12, 12, 12, 8);
    form->setSpacing(8);
    top->addLayout(form);

    formatCombo = new QComboBox;
    formatCombo->addItems({QStringLiteral("PDF"), QStringLiteral("PNG"), QStringLiteral("JPEG")});
    form->addRow(QStringLiteral("Format:"), formatCombo);

    auto *sheetsBox = new QWidget;
    auto *sheetsLayout = new QVBoxLayout(sheetsBox);
    sheetsLayout->setContentsMargins(0, 0, 0, 0);
    sheetsLayout->setSpacing(4);
    sheetList = new QListWidget;
    sheetList->setSelectionMode(QAbstractItemView::SingleSelection);
    for (PaperProperties *sheet : std::as_const(sheets)) {
        auto *item = new QListWidgetItem(sheetDisplayName(sheet), sheetList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const int rows = std::max(3, std::min(int(sheets.size()), 8));
    const int rowHeight = std::max(sheetList->sizeHintForRow(0), 18);
    sheetList->setFixedHeight(rows * rowHeight + 2 * sheetList->frameWidth() + 4);
    sheetsLayout->addWidget(sheetList);
    auto *allNone = new QHBoxLayout;
    allNone->setSpacing(4);
    auto *allButton = new QPushButton(QStringLiteral("All"));
    auto *noneButton = new QPushButton(QStringLiteral("None"));
    allButton->setAutoDefault(false);
    noneButton->setAutoDefault(false);
    summaryLabel = new QLabel;
    summaryLabel->setWordWrap(true);
    allNone->addWidget(allButton);
    allNone->addWidget(noneButton);
    allNone->addWidget(summaryLabel, 1);
    sheetsLayout->addLayout(allNone);
    form->addRow(QStringLiteral("Sheets:"), sheetsBox);

    combineCombo = new QComboBox;
    combineCombo->addItems({QStringLiteral("One PDF, a page per sheet"), QStringLiteral("One file per sheet")});
    form->addRow(QStringLiteral("Multiple sheets:"), combineCombo);

    auto *outputBox = new QWidget;
    auto *outputLayout = new QHBoxLayout(outputBox);
    outputLayout->setContentsMargins(0, 0, 0, 0);
    outputLayout->setSpacing(4);
    outputEdit = new QLineEdit;
    browseButton = new QPushButton(QStringLiteral("Browse\u2026"));
    outputLayout->addWidget(outputEdit, 1);
    outputLayout->addWidget(browseButton);
    form->addRow(QStringLiteral("Output:"), outputBox);

    backgroundCombo = new QComboBox;
    backgroundCombo->addItems(
        {QStringLiteral("White"), QStringLiteral("Black"), QStringLiteral("Transparent (PNG only)")});
    form->addRow(QStringLiteral("Background:"), backgroundCombo);

    optionPages = new QStackedWidget;
    auto *pdfPage = new QWidget;
    auto *pdfForm = new QFormLayout(pdfPage);
    pdfForm->setContentsMargins(0, 0, 0, 0);
    pdfDpiSpin = exportDialogSpin(72, 2400, 300, QStringLiteral(" dpi"));
    rasteriseCheck = new QCheckBox(QStringLiteral("Rasterise (legacy)"));
    rasteriseCheck->setToolTip(QStringLiteral("Embed the sheet as a raster image instead of vector geometry. Use "
                                              "only if the vector output looks wrong."));
    pdfForm->addRow(QStringLiteral("Resolution:"), pdfDpiSpin);
    pdfForm->addRow(QString(), rasteriseCheck);
    auto *imagePage = new QWidget;
    auto *imageForm = new QFormLayout(imagePage);
    imageForm->setContentsMargins(0, 0, 0, 0);
    imgWidthSpin = exportDialogSpin(16, 32768, 1920, QStringLiteral(" px"));
    imgHeightSpin = exportDialogSpin(16, 32768, 1080, QStringLiteral(" px"));
    keepAspectCheck = new QCheckBox(QStringLiteral("Lock to sheet aspect"));
    keepAspectCheck->setChecked(true);
    jpgQualitySpin = exportDialogSpin(1, 100, 90, QStringLiteral(" %"));
    jpgQualityLabel = new QLabel(QStringLiteral("JPEG Quality:"));
    imageForm->addRow(QStringLiteral("Width:"), imgWidthSpin);
    imageForm->addRow(QStringLiteral("Height:"), imgHeightSpin);
    imageForm->addRow(QString(), keepAspectCheck);
    imageForm->addRow(jpgQualityLabel, jpgQualitySpin);
    optionPages->addWidget(pdfPage);
    optionPages->addWidget(imagePage);
    form->addRow(optionPages);

    auto *presetBox = new QWidget;
    auto *presetLayout = new QHBoxLayout(presetBox);
    presetLayout->setContentsMargins(0, 0, 0, 0);
    presetLayout->setSpacing(4);
    auto *savePreset = new QPushButton(QStringLiteral("Save Preset\u2026"));
    auto *loadPreset = new QPushButton(QStringLiteral("Load Preset\u2026"));
    presetLayout->addWidget(savePreset);
    presetLayout->addWidget(loadPreset);
    presetLayout->addStretch();
    form->addRow(presetBox);

    auto *buttons = new QDialogButtonBox;
    QPushButton *exportButton = buttons->addButton(QStringLiteral("Export"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    top->addWidget(buttons);

    optionPages->setCurrentIndex(0);
    jpgQualitySpin->hide();
    jpgQualityLabel->hide();

    connect(formatCombo, &QComboBox::currentIndexChanged, this, &ExportDialog::onFormatChanged);
    connect(browseButton, &QPushButton::clicked, this, &ExportDialog::onBrowseOutput);
    connect(sheetList, &QListWidget::currentRowChanged, this, &ExportDialog::onCurrentSheetChanged);
    connect(sheetList, &QListWidget::itemChanged, this, &ExportDialog::updateSummary);
    connect(combineCombo, &QComboBox::currentIndexChanged, this, &ExportDialog::updateSummary);
    connect(imgWidthSpin, &QSpinBox::valueChanged, this, &ExportDialog::deriveHeight);
    connect(imgHeightSpin, &QSpinBox::valueChanged, this, &ExportDialog::deriveWidth);
    connect(allButton, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(noneButton, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    connect(savePreset, &QPushButton::clicked, this, &ExportDialog::onSavePreset);
    connect(loadPreset, &QPushButton::clicked, this, &ExportDialog::onLoadPreset);
    connect(exportButton, &QPushButton::clicked, this, &ExportDialog::onExport);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

PaperProperties *ExportDialog::currentSheet() const
{
    const int row = sheetList ? sheetList->currentRow() : -1;
    return row >= 0 && row < sheets.size() ? sheets.at(row) : nullptr;
}

double ExportDialog::currentSheetAspect() const
{
    const PaperProperties *sheet = currentSheet();
    if (!sheet || !(sheet->widthMillimetres() > 0.0) || !(sheet->heightMillimetres() > 0.0))
        return 16.0 / 9.0;
    return sheet->widthMillimetres() / sheet->heightMillimetres();
}

QString ExportDialog::fileExtension() const
{
    return sheetFileExtension(formatCombo->currentIndex());
}

QString ExportDialog::sanitizeFileName(const QString &text)
{
    return Vorn::sanitizeFileName(text);
}

QString ExportDialog::sheetDisplayName(PaperProperties *sheet) const
{
    const QString label = sheet ? sheet->label().trimmed() : QString();
    if (!label.isEmpty())
        return label;
    const qsizetype index = sheet ? sheets.indexOf(sheet) : -1;
    return QStringLiteral("Sheet %1").arg(index + 1);
}

QList<PaperProperties *> ExportDialog::checkedSheets() const
{
    QList<PaperProperties *> out;
    const int rows = std::min(sheetList->count(), int(sheets.size()));
    for (int row = 0; row < rows; ++row)
        if (sheetList->item(row)->checkState() == Qt::Checked)
            out.append(sheets.at(row));
    return out;
}

bool ExportDialog::outputIsSingleFile() const
{
    if (checkedSheets().size() < 2)
        return true;
    return formatCombo->currentIndex() == Pdf && combineCombo->currentIndex() == 0;
}

QStringList ExportDialog::perSheetOutputPaths(const QList<PaperProperties *> &forSheets,
                                              const QString &outputPath) const
{
    QStringList names;
    for (PaperProperties *sheet : forSheets)
        names.append(sheetDisplayName(sheet));
    return Vorn::perSheetOutputPaths(names, outputPath, formatCombo->currentIndex());
}

QString ExportDialog::suggestOutputPath() const
{
    QString folder;
    QString base;
    if (!documentPath.isEmpty()) {
        const QFileInfo document(documentPath);
        folder = document.absolutePath();
        base = document.completeBaseName();
    } else {
        folder = QSettings().value(QStringLiteral("Export/lastDir"), QDir::homePath()).toString();
        base = QStringLiteral("export");
    }
    const QList<PaperProperties *> ticked = checkedSheets();
    if (sheets.size() > 1 && ticked.size() == 1) {
        const QString name = sanitizeFileName(sheetDisplayName(ticked.first()));
        if (!name.isEmpty())
            base += QLatin1Char('-') + name;
    }
    return QDir(folder).filePath(base + QLatin1Char('.') + fileExtension());
}

void ExportDialog::updateSummary()
{
    if (!sheetList || !combineCombo || !summaryLabel)
        return;
    const int total = int(sheets.size());
    const QList<PaperProperties *> ticked = checkedSheets();
    const int k = int(ticked.size());
    const bool pdf = formatCombo->currentIndex() == Pdf;
    if (!pdf) {
        combineCombo->setEnabled(false);
        combineCombo->setToolTip(QStringLiteral("Images always export one file per sheet."));
    } else {
        combineCombo->setEnabled(k >= 2);
        combineCombo->setToolTip(QString());
    }
    if (!outputEdited) {
        const QSignalBlocker block(outputEdit);
        outputEdit->setText(suggestOutputPath());
    }
    QString text;
    if (k == 0) {
        text = QStringLiteral("No sheets ticked.");
    } else if (k == 1) {
        text = QStringLiteral("1 of %1 sheets.").arg(total);
    } else if (pdf && combineCombo->currentIndex() == 0) {
        text = QStringLiteral("%1 of %2 sheets \u2192 one %1-page PDF.").arg(k).arg(total);
    } else {
        const QStringList first = perSheetOutputPaths({ticked.first()}, outputEdit->text().trimmed());
        text = QStringLiteral("%1 of %2 sheets \u2192 %1 files (%3, \u2026).")
                   .arg(k)
                   .arg(total)
                   .arg(QFileInfo(first.value(0)).fileName());
    }
    summaryLabel->setText(text);
}

void ExportDialog::setAllChecked(bool checked)
{
    {
        const QSignalBlocker block(sheetList);
        for (int row = 0; row < sheetList->count(); ++row)
            sheetList->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    updateSummary();
}

void ExportDialog::onFormatChanged(int index)
{
    optionPages->setCurrentIndex(index == Pdf ? 0 : 1);
    jpgQualitySpin->setVisible(index == Jpeg);
    jpgQualityLabel->setVisible(index == Jpeg);
    const QString text = outputEdit->text().trimmed();
    if (!text.isEmpty()) {
        const QFileInfo info(text);
        const QSignalBlocker block(outputEdit);
        outputEdit->setText(QDir(info.absolutePath()).filePath(info.completeBaseName() + QLatin1Char('.')
                                                               + fileExtension()));
    }
    updateSummary();
}

void ExportDialog::onCurrentSheetChanged()
{
    PaperProperties *sheet = currentSheet();
    if (sheet && activateSheet)
        activateSheet(sheet);
    if (keepAspectCheck->isChecked()) {
        syncingSize = true;
        imgHeightSpin->setValue(std::max(16, exportDialogRound(imgWidthSpin->value() / currentSheetAspect())));
        syncingSize = false;
    }
}

void ExportDialog::deriveHeight(int width)
{
    if (syncingSize || !keepAspectCheck->isChecked())
        return;
    syncingSize = true;
    imgHeightSpin->setValue(std::max(16, exportDialogRound(width / currentSheetAspect())));
    syncingSize = false;
}

void ExportDialog::deriveWidth(int height)
{
    if (syncingSize || !keepAspectCheck->isChecked())
        return;
    syncingSize = true;
    imgWidthSpin->setValue(std::max(16, exportDialogRound(height * currentSheetAspect())));
    syncingSize = false;
}

void ExportDialog::onBrowseOutput()
{
    static const char *const filters[] = {"PDF Document (*.pdf)", "PNG Image (*.png)", "JPEG Image (*.jpg)"};
    const int format = formatCombo->currentIndex();
    const QString filter = format >= 0 && format < 3 ? QString::fromLatin1(filters[format]) : QString();
    const QString text = outputEdit->text().trimmed();
    const QString path =
        saveFileName(this, QStringLiteral("Export As"), text.isEmpty() ? suggestOutputPath() : text, filter);
    if (path.isEmpty())
        return;
    outputEdit->setText(path);
    outputEdited = true;
}

void ExportDialog::loadSettings()
{
    QSettings settings;
    formatCombo->setCurrentIndex(settings.value(QStringLiteral("Export/format"), 0).toInt());
    backgroundCombo->setCurrentIndex(settings.value(QStringLiteral("Export/background"), 0).toInt());
    pdfDpiSpin->setValue(settings.value(QStringLiteral("Export/pdfDpi"), 300).toInt());
    {
        const QSignalBlocker blockWidth(imgWidthSpin);
        const QSignalBlocker blockHeight(imgHeightSpin);
        imgWidthSpin->setValue(settings.value(QStringLiteral("Export/imgWidth"), 1920).toInt());
        imgHeightSpin->setValue(settings.value(QStringLiteral("Export/imgHeight"), 1080).toInt());
    }
    keepAspectCheck->setChecked(settings.value(QStringLiteral("Export/imgKeepAspect"), true).toBool());
    jpgQualitySpin->setValue(settings.value(QStringLiteral("Export/jpgQuality"), 90).toInt());
    combineCombo->setCurrentIndex(settings.value(QStringLiteral("Export/combine"), 0).toInt());
}

void ExportDialog::saveSettings()
{
    QSettings settings;
    settings.setValue(QStringLiteral("Export/format"), formatCombo->currentIndex());
    settings.setValue(QStringLiteral("Export/background"), backgroundCombo->currentIndex());
    settings.setValue(QStringLiteral("Export/pdfDpi"), pdfDpiSpin->value());
    settings.setValue(QStringLiteral("Export/imgWidth"), imgWidthSpin->value());
    settings.setValue(QStringLiteral("Export/imgHeight"), imgHeightSpin->value());
    settings.setValue(QStringLiteral("Export/imgKeepAspect"), keepAspectCheck->isChecked());
    settings.setValue(QStringLiteral("Export/jpgQuality"), jpgQualitySpin->value());
    settings.setValue(QStringLiteral("Export/combine"), combineCombo->currentIndex());
    const QString output = outputEdit->text().trimmed();
    if (!output.isEmpty())
        settings.setValue(QStringLiteral("Export/lastDir"), QFileInfo(output).absolutePath());
}

void ExportDialog::onSavePreset()
{
    const QString path = saveFileName(this, QStringLiteral("Save Export Preset"),
                                      QDir::homePath() + QStringLiteral("/export-preset.json"),
                                      QStringLiteral("Export Preset (*.json)"));
    if (path.isEmpty())
        return;
    ExportPreset preset;
    preset.format = formatCombo->currentIndex();
    preset.background = backgroundCombo->currentIndex();
    preset.pdfDpi = pdfDpiSpin->value();
    preset.imgWidth = imgWidthSpin->value();
    preset.imgHeight = imgHeightSpin->value();
    preset.imgKeepAspect = keepAspectCheck->isChecked();
    preset.jpgQuality = jpgQualitySpin->value();
    preset.combine = combineCombo->currentIndex();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QMessageBox::warning(this, QStringLiteral("Save Preset Failed"),
                             QStringLiteral("Could not open file for writing:\n%1").arg(path), QMessageBox::Ok);
        return;
    }
    file.write(exportPresetJson(preset));
}

void ExportDialog::onLoadPreset()
{
    const QString path = openFileName(this, QStringLiteral("Load Export Preset"), QDir::homePath(),
                                      QStringLiteral("Export Preset (*.json)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, QStringLiteral("Load Preset Failed"),
                             QStringLiteral("Could not open preset file:\n%1").arg(path), QMessageBox::Ok);
        return;
    }
    QString error;
    const std::optional<ExportPreset> preset = readExportPreset(file.readAll(), &error);
    if (!preset) {
        QMessageBox::warning(this, QStringLiteral("Load Preset Failed"), error, QMessageBox::Ok);
        return;
    }
    exportDialogApplyPreset(*preset, formatCombo, backgroundCombo, pdfDpiSpin, imgWidthSpin, imgHeightSpin,
                            keepAspectCheck, jpgQualitySpin, combineCombo);
}

bool ExportDialog::exportImage(const QString &outputPath, QString *error)
{
    Canvas2DView *view = paperPanel ? paperPanel->canvasView() : nullptr;
    if (!view) {
        if (error)
            *error = QStringLiteral("No paper canvas");
        return false;
    }
    const SheetImageFormat format =
        formatCombo->currentIndex() == Jpeg ? SheetImageFormat::Jpeg : SheetImageFormat::Png;
    return exportSheetImage(view, outputPath, format, QSize(imgWidthSpin->value(), imgHeightSpin->value()),
                            backgroundCombo->currentIndex(), jpgQualitySpin->value(), error);
}

bool ExportDialog::runExport(QString *error, QStringList *writtenFiles)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QString output = outputEdit->text().trimmed();
    if (output.isEmpty())
        return fail(QStringLiteral("No output path"));
    Canvas2DView *view = paperPanel ? paperPanel->canvasView() : nullptr;
    if (!view)
        return fail(QStringLiteral("No paper canvas"));
    const QList<PaperProperties *> chosen = checkedSheets();
    if (chosen.isEmpty())
        return fail(QStringLiteral("No sheet selected"));

    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    {
        const TitleBlockPrintScope print(chosen.first()->document(),
                                         documentPath.isEmpty() ? QString() : QFileInfo(documentPath).fileName());
        const int format = formatCombo->currentIndex();
        const QColor pdfBackground = backgroundCombo->currentIndex() == 1 ? QColor(Qt::black) : QColor(Qt::white);
        const bool rasterise = rasteriseCheck && rasteriseCheck->isChecked();
        if (format == Pdf && outputIsSingleFile()) {
            ok = exportSheetsToPdf(view, chosen, activateSheet, output, pdfDpiSpin->value(), pdfBackground, error,
                                   rasterise);
            if (ok && writtenFiles)
                writtenFiles->append(output);
        } else {
            const QStringList paths = chosen.size() == 1 ? QStringList{output} : perSheetOutputPaths(chosen, output);
            for (qsizetype i = 0; i < chosen.size() && ok; ++i) {
                PaperProperties *sheet = chosen.at(i);
                QString failure;
                if (format != Pdf) {
                    if (activateSheet)
                        activateSheet(sheet);
                    ok = exportImage(paths.at(i), &failure);
                } else {
                    ok = exportSheetsToPdf(view, {sheet}, activateSheet, paths.at(i), pdfDpiSpin->value(),
                                           pdfBackground, &failure, rasterise);
                }
                if (ok) {
                    if (writtenFiles)
                        writtenFiles->append(paths.at(i));
                } else if (error) {
                    *error = chosen.size() == 1
                                 ? failure
                                 : QStringLiteral("Sheet \"%1\": %2").arg(sheetDisplayName(sheet), failure);
                }
            }
        }
    }
    PaperProperties *shown = currentSheet();
    if (shown && activateSheet)
        activateSheet(shown);
    QApplication::restoreOverrideCursor();
    return ok;
}

void ExportDialog::onExport()
{
    if (outputEdit->text().trimmed().isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Output Required"), QStringLiteral("Choose where to save the export."),
                             QMessageBox::Ok);
        outputEdit->setFocus();
        return;
    }
    if (checkedSheets().isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("No Sheets"), QStringLiteral("Tick at least one sheet to export."),
                             QMessageBox::Ok);
        sheetList->setFocus();
        return;
    }
    QString error;
    QStringList written;
    if (!runExport(&error, &written)) {
        QMessageBox::warning(this, QStringLiteral("Export Failed"),
                             error.isEmpty() ? QStringLiteral("Unknown error") : error, QMessageBox::Ok);
        return;
    }
    saveSettings();
    if (written.size() == 1)
        QDesktopServices::openUrl(QUrl::fromLocalFile(written.first()));
    else if (written.size() > 1)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(written.first()).absolutePath()));
    accept();
}

} // namespace Vorn
