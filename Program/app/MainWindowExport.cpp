// MainWindow: File > Export. Sheets as PDF, PNG or JPEG through the sheet
// export dialog, which shows each sheet on the paper canvas as it goes. The
// MVR scene: the export dialog chooses scope,
// filters and file; the export runs on the GUI thread under a wait cursor
// (the status progress bar moves for large rigs) and its outcome goes to the
// status area, a notes box when something could not travel, or an error.

#include "app/MainWindow.h"

#include "app/TaskProgress.h"

#include "io/export/MvrExport.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "store/DocumentStore.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/kit/StatusProgressBar.h"
#include "scene/data/PaperProperties.h"
#include "ui/panels/ExportDialog.h"
#include "ui/panels/MvrExportDialog.h"
#include "view3d/Canvas2DPanel.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>

#include <algorithm>
#include <memory>

namespace Vorn {

void MainWindow::setupExportMenu(QMenu *menu)
{
    menu->addAction(tr("&PDF\u2026"), this, &MainWindow::onExportPdf);
    menu->addAction(tr("PN&G Image\u2026"), this, &MainWindow::onExportPng);
    menu->addAction(tr("&JPEG Image\u2026"), this, &MainWindow::onExportJpeg);
    menu->addAction(tr("&DXF\u2026"), this, &MainWindow::exportDxf);
    QAction *mvr = menu->addAction(tr("&MVR Scene\u2026"), this, &MainWindow::onExportMvr);
    mvr->setObjectName(QStringLiteral("vorn-export-mvr"));
}

void MainWindow::onExportPdf()
{
    openSheetExport(ExportDialog::Pdf);
}

void MainWindow::onExportPng()
{
    openSheetExport(ExportDialog::Png);
}

void MainWindow::onExportJpeg()
{
    openSheetExport(ExportDialog::Jpeg);
}

void MainWindow::openSheetExport(int format)
{
    if (!currentDocument || !paperCanvasPanel)
        return;
    const QList<PaperProperties *> sheets = PaperProperties::findAll(currentDocument);
    PaperProperties *current = paperCanvasPanel->view()->paper;
    if (!current || !sheets.contains(current))
        current = sheets.value(0);
    const QString path = documentStore && documentStore->isOpen() ? documentStore->path() : QString();
    const QPointer<Canvas2DPanel> panel(paperCanvasPanel);
    auto showSheet = [this, panel](PaperProperties *sheet) {
        if (!panel || !sheet)
            return;
        panel->view()->setPaperProperties(sheet);
        panel->view()->setCanvas(containerForSheet(sheet));
    };
    ExportDialog dialog(paperCanvasPanel, sheets, current, showSheet, path, ExportDialog::Format(format), this);
    dialog.exec();
}

QString MainWindow::countPhrase(int n, const QString &singular, const QString &plural)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? singular : plural);
}

void MainWindow::onExportMvr()
{
    if (!currentDocument || !activeContainer) {
        QMessageBox::warning(this, tr("MVR Export"), tr("No active drawing to export."), QMessageBox::Ok);
        return;
    }
    QString suggested;
    if (documentStore && documentStore->isOpen()) {
        const QFileInfo project(documentStore->path());
        suggested = project.absolutePath() + QLatin1Char('/') + project.completeBaseName() + QStringLiteral(".mvr");
    }
    QList<UniqueId> selection;
    if (designCanvasPanel && designCanvasPanel->canvasView()) {
        for (DocumentObject *object : designCanvasPanel->canvasView()->selectedObjects())
            if (object)
                selection.append(object->id());
    }
    const QPointer<Document> document(currentDocument);
    const QPointer<GeneralSceneDescription> container(activeContainer);
    MvrExportDialog dialog(currentDocument, activeContainer, suggested, selection, this);
    if (dialog.exec() != QDialog::Accepted || !document || !container || document != currentDocument)
        return;
    const QString path = dialog.outputPath();
    if (path.isEmpty())
        return;
    MvrExportOptions options = dialog.exportOptions();

    auto progress = std::make_shared<TaskProgress>();
    progress->bar = statusProgressBar;
    const int objects = dialog.exportObjectCount();
    progress->enabled = isVisible() && objects > 200;
    progress->expectedMs = std::clamp(6.0 * objects + 1500.0, 2000.0, 180000.0);
    options.progress = [progress](const QString &caption, double fraction) {
        taskProgressStep(*progress, caption, fraction, false);
    };

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MvrExportResult result = exportMvr(document, container, documentStore.get(), path, options);
    QApplication::restoreOverrideCursor();
    if (progress->started && progress->bar)
        progress->bar->finish();
    progress->started = false;

    const QString name = QFileInfo(path).fileName();
    if (!result.ok) {
        const QString text = result.error.isEmpty() ? tr("Couldn't export %1.").arg(name) : result.error;
        if (StatusOverlay *overlay = statusOverlay())
            overlay->postError(text, 10000, -1, QStringLiteral("mvr-export-failed"));
        else
            QMessageBox::warning(this, tr("MVR Export Failed"), text, QMessageBox::Ok);
        return;
    }
    const MvrExportCounts &c = result.counts;
    QStringList parts;
    if (c.fixtures > 0)
        parts.append(countPhrase(c.fixtures, tr("fixture"), tr("fixtures")));
    if (c.trusses > 0)
        parts.append(countPhrase(c.trusses, tr("truss"), tr("trusses")));
    if (c.hoists > 0)
        parts.append(countPhrase(c.hoists, tr("hoist"), tr("hoists")));
    const int other = c.focusPoints + c.videoScreens + c.projectors + c.sceneObjects;
    if (other > 0)
        parts.append(countPhrase(other, tr("other object"), tr("other objects")));
    const QString message = parts.isEmpty() ? tr("Exported %1.").arg(name)
                                            : tr("Exported %1: %2.").arg(name, parts.join(QStringLiteral(", ")));
    if (!result.warnings.isEmpty()) {
        QString text = message + QStringLiteral("\n\n\u2022 ") + result.warnings.join(QStringLiteral("\n\u2022 "));
        if (!result.notes.isEmpty())
            text += QStringLiteral("\n\n") + result.notes.join(QLatin1Char(' '));
        QMessageBox box(QMessageBox::Information, tr("MVR Export Notes"), text, QMessageBox::Ok, this);
        if (!result.details.isEmpty())
            box.setDetailedText(result.details.join(QLatin1Char('\n')));
        box.exec();
        statusBar()->showMessage(message, 5000);
        return;
    }
    QString status = message;
    if (!result.notes.isEmpty())
        status += QLatin1Char(' ') + result.notes.join(QLatin1Char(' '));
    if (StatusOverlay *overlay = statusOverlay())
        overlay->postInfo(status, 8000);
    else
        statusBar()->showMessage(status, 8000);
}

} // namespace Vorn
