#pragma once

#include "io/export/MvrExport.h"
#include "ui/kit/ThemedDialog.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Vorn {

class Document;
class GeneralSceneDescription;

// MvrExportDialog: the output file, scope and filters of an MVR export, with
// a summary of what the file will carry. It counts once, when it opens (a dry
// run of the export for the whole design and the selection, every option
// combination at once), so a change of the choices updates the summary
// without counting again. It writes nothing: the caller reads outputPath(),
// exportOptions() and exportObjectCount() after it was accepted and runs the
// export. The settings are written only when it is accepted.
class MvrExportDialog : public ThemedDialog
{
    Q_OBJECT

public:
    MvrExportDialog(Document *document, GeneralSceneDescription *model, const QString &suggestedPath,
                    const QList<UniqueId> &selectedIds, QWidget *parent = nullptr);

    // outputPath: the output text trimmed, with "/" separators and ".mvr"
    // appended unless the suffix already is that; empty stays empty.
    [[nodiscard]] QString outputPath() const;
    [[nodiscard]] MvrExportOptions exportOptions() const;
    // exportObjectCount: the objects the export will carry with the choices.
    [[nodiscard]] int exportObjectCount() const;

public slots:
    void onBrowse();
    void onExport();
    void updateSummary();

protected:
    void applyTheme() override;

private:
    void computePreviewCounts(Document *document, GeneralSceneDescription *model);
    void loadSettings();
    void saveSettings();
    [[nodiscard]] MvrExportCounts currentCounts() const;
    [[nodiscard]] QString startFolder() const;

    QList<UniqueId> m_selectedIds;
    MvrPreviewCounts m_previewCounts[2];
    QLineEdit *m_outputEdit = nullptr;
    QPushButton *m_browseButton = nullptr;
    QComboBox *m_scopeCombo = nullptr;
    QCheckBox *m_visibleOnlyCheck = nullptr;
    QCheckBox *m_sceneryCheck = nullptr;
    QLabel *m_summaryLabel = nullptr;
    QLabel *m_warningLabel = nullptr;
    QPushButton *m_exportButton = nullptr;
};

} // namespace Vorn
