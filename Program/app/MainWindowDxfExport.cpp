// File > Export > DXF: the active drawing's model space goes out as a DXF
// file through the export worker beside the program; the outcome is shown in
// a message box and the folder of a written file is opened.

#include "app/MainWindow.h"

#include "io/DwgExporter.h"
#include "store/DocumentStore.h"
#include "ui/panels/DxfExportDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>

namespace Vorn {

void MainWindow::exportDxf()
{
    if (!currentDocument || !activeContainer) {
        QMessageBox::warning(this, tr("DXF Export"), tr("No active drawing to export."), QMessageBox::Ok);
        return;
    }
    QString suggestion;
    if (documentStore && documentStore->isOpen()) {
        const QFileInfo project(documentStore->path());
        suggestion = project.path() + QLatin1Char('/') + project.completeBaseName() + QStringLiteral(".dxf");
    }
    QString outputPath;
    double unitScale = 0.0;
    {
        DxfExportDialog dialog(suggestion, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        outputPath = dialog.outputPath().trimmed();
        unitScale = dialog.unitScale();
    }
    if (outputPath.isEmpty())
        return;
    const QString workerPath = QCoreApplication::applicationDirPath() + QStringLiteral("/dwg_export_worker.exe");

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    DwgExporter exporter;
    const DwgExporter::ExportResult result = exporter.exportToDxf(
        activeContainer, outputPath, unitScale, workerPath, documentStore ? &documentStore->assetStore() : nullptr);
    QGuiApplication::restoreOverrideCursor();

    if (!result.ok) {
        QMessageBox::warning(this, tr("DXF Export Failed"), result.error.isEmpty() ? tr("Unknown error.") : result.error,
                             QMessageBox::Ok);
        return;
    }
    QString text = tr("Exported %1 entit%2 to:\n%3")
                       .arg(result.written)
                       .arg(result.written == 1 ? QStringLiteral("y") : QStringLiteral("ies"), outputPath);
    if (!result.warnings.isEmpty())
        text += QStringLiteral("\n\n") + result.warnings.join(QLatin1Char('\n'));
    QMessageBox::information(this, tr("DXF Export"), text, QMessageBox::Ok);
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(outputPath).absolutePath()));
}

} // namespace Vorn
