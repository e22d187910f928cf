#pragma once

#include "ui/kit/ThemedDialog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace Vorn {

class Canvas2DPanel;
class PaperProperties;

// ExportDialog: the sheet export as PDF, PNG or JPEG. The user picks the
// format, ticks sheets (the paper view follows the current row), chooses one
// PDF or one file per sheet, the output path, background, resolution, image
// size (optionally locked to the sheet's aspect) and JPEG quality, and reads a
// summary of what will be written. Export writes the files through the paper
// canvas and closes the dialog; a failure keeps it open with its message.
// Choices are kept under "Export/" after a successful export, and can be
// saved to and loaded from preset files.
class ExportDialog : public ThemedDialog
{
    Q_OBJECT

public:
    enum Format { Pdf = 0, Png = 1, Jpeg = 2 };

    ExportDialog(Canvas2DPanel *paperPanel, const QList<PaperProperties *> &sheets, PaperProperties *initialSheet,
                 std::function<void(PaperProperties *)> activateSheet, const QString &documentPath, Format format,
                 QWidget *parent = nullptr);

    // runExport: writes every ticked sheet; false at the first failure with
    // its reason (files written before stay). writtenFiles gets each path as
    // its file is done.
    bool runExport(QString *error, QStringList *writtenFiles);
    // exportImage: the sheet the paper canvas shows as the chosen image.
    bool exportImage(const QString &outputPath, QString *error);

    [[nodiscard]] PaperProperties *currentSheet() const;
    [[nodiscard]] double currentSheetAspect() const;
    [[nodiscard]] QString fileExtension() const;
    [[nodiscard]] static QString sanitizeFileName(const QString &text);
    [[nodiscard]] QString sheetDisplayName(PaperProperties *sheet) const;
    [[nodiscard]] QList<PaperProperties *> checkedSheets() const;
    [[nodiscard]] bool outputIsSingleFile() const;
    [[nodiscard]] QStringList perSheetOutputPaths(const QList<PaperProperties *> &forSheets,
                                                  const QString &outputPath) const;
    [[nodiscard]] QString suggestOutputPath() const;
    void updateSummary();
    void setAllChecked(bool checked);
    void loadSettings();
    void saveSettings();

public Q_SLOTS:
    void onBrowseOutput();
    void onSavePreset();
    void onLoadPreset();
    void onExport();
    void onCurrentSheetChanged();

private:
    void buildLayout();
    void onFormatChanged(int index);
    void deriveHeight(int width);
    void deriveWidth(int height);

    Canvas2DPanel *paperPanel = nullptr;
    QList<PaperProperties *> sheets;
    std::function<void(PaperProperties *)> activateSheet;
    QString documentPath;
    bool outputEdited = false;
    QComboBox *formatCombo = nullptr;
    QListWidget *sheetList = nullptr;
    QComboBox *combineCombo = nullptr;
    QLabel *summaryLabel = nullptr;
    QLineEdit *outputEdit = nullptr;
    QPushButton *browseButton = nullptr;
    QComboBox *backgroundCombo = nullptr;
    QStackedWidget *optionPages = nullptr;
    QSpinBox *pdfDpiSpin = nullptr;
    QCheckBox *rasteriseCheck = nullptr;
    QSpinBox *imgWidthSpin = nullptr;
    QSpinBox *imgHeightSpin = nullptr;
    QCheckBox *keepAspectCheck = nullptr;
    QSpinBox *jpgQualitySpin = nullptr;
    QLabel *jpgQualityLabel = nullptr;
    bool syncingSize = false;
};

} // namespace Vorn
