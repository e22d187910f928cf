// MainWindow: what happens to the report of an import's read. A failed or
// empty read is reported; a successful one is shown in the review dialog,
// and only when the user accepts it does the importer apply it, in its own
// undo step, with the wait cursor and, for large imports, the status progress
// bar. The created objects are then marked with their source file, selected
// and framed, and the importer's notes and status text are shown.

#include "app/MainWindow.h"

#include "app/TaskProgress.h"

#include "io/ImportTrace.h"
#include "io/Importer.h"
#include "libraryui/LibraryPanel.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Attribute.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/kit/StatusProgressBar.h"
#include "ui/panels/ImportReviewDialog.h"
#include "view3d/Canvas2DPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>

#include <algorithm>

namespace Vorn {

namespace {

// The apply progress callback: only a repaint of the bar while the document
// holds a transaction open.
void importProgressStep(TaskProgress &progress, const QPointer<Document> &document, const QString &caption,
                        double fraction, bool force)
{
    if (!force && document)
        force = document->hasOpenTransaction();
    taskProgressStep(progress, caption, fraction, force);
}

// Whether an apply uses the status progress bar (large jobs in a visible
// window only) and how long it is expected to take.
struct ImportProgressPlan
{
    bool enabled = false;
    double expectedMs = 3000.0;
};

ImportProgressPlan importProgressPlan(qint64 fileBytes, qint64 itemCount, bool windowVisible)
{
    ImportProgressPlan plan;
    plan.enabled = windowVisible && (fileBytes > 2097151 || itemCount > 200);
    const double estimate = 4.0 * double(itemCount) + 1500.0 + double(fileBytes) / 1048576.0 * 400.0;
    plan.expectedMs = std::clamp(estimate, 2000.0, 180000.0);
    return plan;
}

QString importNotesText(const QList<QString> &notes, const QString &head)
{
    const QString bullets = QStringLiteral("\u2022 %1").arg(QStringList(notes).join(QStringLiteral("\n\u2022 ")));
    return head.isEmpty() ? bullets : head + QStringLiteral("\n\n") + bullets;
}

} // namespace

void MainWindow::handleImportResult(const std::shared_ptr<Importer> &importer, const QString &path,
                                    const std::optional<QPointF> &dropPoint, const ImportReport &received)
{
    traceImportParsed(path, received);
    if (!currentDocument)
        return;
    if (!received.ok) {
        if (received.nothingToImport) {
            if (statusOverlayWidget)
                statusOverlayWidget->postInfo(received.error, 8000, -1, received.errorCode);
            else
                QMessageBox::information(this, tr("Nothing Imported"), received.error, QMessageBox::Ok);
        } else if (!received.errorCode.isEmpty() && statusOverlayWidget) {
            statusOverlayWidget->postError(received.error, 10000, -1, received.errorCode);
        } else {
            QMessageBox::critical(this, tr("Import Failed"),
                                  received.error.isEmpty() ? tr("Could not read the file.") : received.error,
                                  QMessageBox::Ok);
        }
        return;
    }

    ImportReport report = received;
    importer->prepareReview(report, importContext(dropPoint));
    ImportReviewDialog review(path, report, importer->options(report), this);
    if (review.exec() != QDialog::Accepted || !currentDocument)
        return;

    auto progress = std::make_shared<TaskProgress>();
    progress->bar = statusProgressBar;
    qint64 total = 0;
    for (const ImportCountRow &row : std::as_const(report.contents))
        total += row.count;
    const ImportProgressPlan plan = importProgressPlan(QFileInfo(path).size(), total, isVisible());
    progress->enabled = plan.enabled;
    progress->expectedMs = plan.expectedMs;
    ImportContext context = importContext(dropPoint);
    const QPointer<Document> applyDocument(currentDocument);
    context.progress = [progress, applyDocument](const QString &caption, double fraction, bool force) {
        importProgressStep(*progress, applyDocument, caption, fraction, force);
    };

    // New assets go into the folder of the document's library shown in the dock.
    const LibraryPanel::DocumentSelection librarySelection =
        libraryPanel ? libraryPanel->captureDocumentSelection() : LibraryPanel::DocumentSelection();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ImportOutcome outcome = importer->apply(report, review.optionValues(), context);
    QApplication::restoreOverrideCursor();
    if (outcome.ok && libraryPanel)
        libraryPanel->restoreDocumentSelection(librarySelection);
    if (progress->started && progress->bar)
        progress->bar->finish();
    progress->started = false;
    traceImportCreated(path, outcome);
    if (!outcome.ok) {
        QMessageBox::critical(this, tr("Import Failed"),
                              outcome.error.isEmpty() ? tr("The import could not be completed.") : outcome.error,
                              QMessageBox::Ok);
        return;
    }
    finishImport(path, outcome);
}

void MainWindow::finishImport(const QString &path, const ImportOutcome &outcome)
{
    for (DocumentObject *object : outcome.objects) {
        // By name: an object that keeps its own "SourceFile" gets that one.
        auto *placed = qobject_cast<SceneObject *>(object);
        if (auto *source = placed ? dynamic_cast<AttributeString *>(placed->attribute(QStringLiteral("SourceFile")))
                                  : nullptr)
            source->set(path);
    }
    Canvas2DPanel *panel = activeCanvasPanel();
    Canvas2DView *view = panel ? panel->view() : nullptr;
    if (!outcome.objects.isEmpty() && view) {
        view->setSelectedObjects(outcome.objects);
        if (outcome.zoomToResult) {
            if (outcome.bounds.width() > 0.0 && outcome.bounds.height() > 0.0)
                view->zoomToRect(outcome.bounds, 0.06);
            else
                view->zoomToSelection();
        }
    }
    // The library panel that lists the document's assets comes with the
    // library; until then a changed library needs nothing here.
    if (!outcome.notes.isEmpty()) {
        QMessageBox box(QMessageBox::Information, tr("Import Notes"), importNotesText(outcome.notes, outcome.message),
                        QMessageBox::Ok, this);
        if (!outcome.details.isEmpty())
            box.setDetailedText(QStringList(outcome.details).join(QLatin1Char('\n')));
        box.exec();
    }
    const QString status = !outcome.summary.isEmpty() ? outcome.summary : outcome.message;
    if (!status.isEmpty())
        statusBar()->showMessage(status, 5000);
}

} // namespace Vorn
