// MainWindow: the import road. File > Import and file drops pick an importer
// (by command or by suffix) and start one import run: the read on the GUI
// thread or on the pool behind a busy dialog with Cancel, then the result
// handler (MainWindowImportResult.cpp). Images take their own direct road: an
// image file becomes an image asset of the active document.

#include "app/MainWindow.h"

#include "app/services/UsageCounters.h"
#include "io/ImportTrace.h"
#include "io/Importer.h"
#include "io/ImporterFactory.h"
#include "libraryui/LibraryPanel.h"
#include "render2d/canvas/Canvas2DView.h"
#include "store/DocumentStore.h"
#include "ui/kit/FileDialogs.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/panels/LastDirectoryManager.h"
#include "view3d/Canvas2DPanel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace Vorn {

namespace {

// The per-format import commands: menu text, the suffix whose importer the
// command makes, and its slot. A command is offered only while the program
// has an importer for its format.
struct MainWindowImportCommand
{
    const char *text;
    const char *suffix;
    void (MainWindow::*slot)();
};

} // namespace

void MainWindow::setupImportMenu(QMenu *menu)
{
    const MainWindowImportCommand commands[] = {
        {QT_TR_NOOP("&DWG / DXF\u2026"), "dwg", &MainWindow::onImportDwg},
        {QT_TR_NOOP("&PDF\u2026"), "pdf", &MainWindow::onImportPdf},
        {QT_TR_NOOP("&SVG\u2026"), "svg", &MainWindow::onImportSvg},
        {QT_TR_NOOP("&GDTF Fixture\u2026"), "gdtf", &MainWindow::onImportGdtf},
        {QT_TR_NOOP("&MVR Scene\u2026"), "mvr", &MainWindow::onImportMvr},
        {QT_TR_NOOP("&3D Model\u2026"), "glb", &MainWindow::onImportModel3d},
    };
    QList<const MainWindowImportCommand *> offered;
    for (const MainWindowImportCommand &command : commands) {
        if (createImporter(QString::fromLatin1(command.suffix), appSettings.compressedDwgImport))
            offered.append(&command);
    }
    // Import File reaches every format there is an importer for.
    if (!offered.isEmpty()) {
        QAction *any = menu->addAction(tr("Import &File\u2026"), this, &MainWindow::onImportFile);
        any->setShortcut(QKeySequence(tr("Ctrl+I")));
        menu->addSeparator();
    }
    menu->addAction(tr("&Image\u2026"), this, &MainWindow::onImportImage);
    for (const MainWindowImportCommand *command : std::as_const(offered))
        menu->addAction(tr(command->text), this, command->slot);
}

QStringList MainWindow::importDropExtensions() const
{
    QStringList extensions;
    for (const QString &suffix : importableExtensions()) {
        if (createImporter(suffix, appSettings.compressedDwgImport))
            extensions.append(suffix);
    }
    return extensions;
}

ImportContext MainWindow::importContext(const std::optional<QPointF> &dropPoint) const
{
    ImportContext context;
    context.document = currentDocument;
    // A document never saved has a store that is not open: it has no asset
    // store yet.
    const bool saved = documentStore && documentStore->isOpen();
    context.assetStore = saved ? &documentStore->assetStore() : nullptr;
    context.organisation = saved ? &documentStore->organisation() : nullptr;
    if (dropPoint)
        context.placeAt = *dropPoint;
    else if (designCanvasPanel && designCanvasPanel->view())
        context.placeAt = designCanvasPanel->view()->camera.center;
    context.appDir = QCoreApplication::applicationDirPath();
    return context;
}

void MainWindow::showImportNeedsSavedDocument()
{
    QMessageBox::critical(this, tr("Import Failed"),
                          tr("This format embeds data and can only be imported into a saved document. "
                             "Save the document first, then import."),
                          QMessageBox::Ok);
}

void MainWindow::runImportWithPath(std::unique_ptr<Importer> importer, const QString &path,
                                   std::optional<QPointF> dropPoint)
{
    if (!currentDocument || !importer || path.isEmpty())
        return;
    // Counted before the checks, so refused runs count too.
    if (telemetry::usageEnabled())
        telemetry::recordUsage(QStringLiteral("file.import.") + telemetry::usageKey(QFileInfo(path).suffix()));
    if (importer->needsSavedDocument() && !(documentStore && documentStore->isOpen())) {
        showImportNeedsSavedDocument();
        return;
    }
    std::shared_ptr<Importer> shared = std::move(importer);
    std::function<void(const ImportReport &)> handler = [this, shared, path, dropPoint](const ImportReport &report) {
        handleImportResult(shared, path, dropPoint, report);
    };
    const ImportContext context = importContext(dropPoint);
    traceImportSource(path, *shared, context);
    if (shared->readsOnGuiThread()) {
        handler(shared->read(path, context));
        return;
    }

    // Pooled read: the window keeps painting; the busy dialog shows only for
    // reads that take longer than 250 ms. Cancel cannot stop the read, it only
    // drops its report.
    auto *dialog = new QProgressDialog(tr("Reading %1\u2026").arg(QFileInfo(path).fileName()), tr("Cancel"), 0, 0, this);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(250);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto cancelled = std::make_shared<bool>(false);
    auto *watcher = new QFutureWatcher<ImportReport>(this);
    connect(watcher, &QFutureWatcher<ImportReport>::finished, this, [cancelled, dialog, watcher, handler] {
        const bool dropped = *cancelled;
        // Closing the dialog must not count as a cancel.
        QObject::disconnect(dialog, &QProgressDialog::canceled, nullptr, nullptr);
        dialog->reset();
        dialog->close();
        const ImportReport report = watcher->future().result();
        watcher->deleteLater();
        if (!dropped)
            handler(report);
    });
    connect(dialog, &QProgressDialog::canceled, this, [cancelled] { *cancelled = true; });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                         [shared, path, context]() mutable {
                                             ImportReport report = shared->read(path, context);
                                             // The task's references go on the pool thread.
                                             shared.reset();
                                             return report;
                                         }));
}

bool MainWindow::importFile(const QString &path)
{
    if (!currentDocument)
        return false;
    std::unique_ptr<Importer> importer =
        createImporter(QFileInfo(path).suffix().toLower(), appSettings.compressedDwgImport);
    if (!importer)
        return false;
    runImportWithPath(std::move(importer), path, std::nullopt);
    return true;
}

void MainWindow::runImportWithDialog(std::unique_ptr<Importer> importer)
{
    if (!currentDocument || !importer)
        return;
    if (importer->needsSavedDocument() && !(documentStore && documentStore->isOpen())) {
        showImportNeedsSavedDocument();
        return;
    }
    LastDirectoryManager &folders = LastDirectoryManager::instance();
    const QString path =
        openFileName(this, importer->title(), folders.directory(importer->settingsKey()), importer->fileFilter());
    if (path.isEmpty())
        return;
    folders.remember(importer->settingsKey(), path);
    runImportWithPath(std::move(importer), path, std::nullopt);
}

void MainWindow::onImportFile()
{
    if (!currentDocument)
        return;
    LastDirectoryManager &folders = LastDirectoryManager::instance();
    const QString path = openFileName(
        this, tr("Import File"), folders.directory(QStringLiteral("ImportAny")),
        tr("All Supported (*.dwg *.dxf *.pdf *.svg *.gdtf *.mvr *.glb *.gltf *.fbx *.obj *.dae *.stl *.ply *.3ds);;"
           "AutoCAD Drawing (*.dwg *.dxf);;PDF Document (*.pdf);;SVG Image (*.svg);;GDTF Fixture (*.gdtf);;"
           "My Virtual Rig (*.mvr);;3D Model (*.glb *.gltf *.fbx *.obj *.dae *.stl *.ply *.3ds);;All Files (*)"));
    if (path.isEmpty())
        return;
    folders.remember(QStringLiteral("ImportAny"), path);
    const QString suffix = QFileInfo(path).suffix();
    std::unique_ptr<Importer> importer = createImporter(suffix.toLower(), appSettings.compressedDwgImport);
    if (!importer) {
        QMessageBox::warning(this, tr("Unsupported File"), tr("There is no importer for \".%1\" files.").arg(suffix),
                             QMessageBox::Ok);
        return;
    }
    runImportWithPath(std::move(importer), path, std::nullopt);
}

void MainWindow::onImportDwg()
{
    runImportWithDialog(createImporter(QStringLiteral("dwg"), appSettings.compressedDwgImport));
}

void MainWindow::onImportPdf()
{
    runImportWithDialog(createImporter(QStringLiteral("pdf"), appSettings.compressedDwgImport));
}

void MainWindow::onImportSvg()
{
    runImportWithDialog(createImporter(QStringLiteral("svg"), appSettings.compressedDwgImport));
}

void MainWindow::onImportGdtf()
{
    runImportWithDialog(createImporter(QStringLiteral("gdtf"), appSettings.compressedDwgImport));
}

void MainWindow::onImportMvr()
{
    runImportWithDialog(createImporter(QStringLiteral("mvr"), appSettings.compressedDwgImport));
}

void MainWindow::onImportModel3d()
{
    runImportWithDialog(createImporter(QStringLiteral("glb"), appSettings.compressedDwgImport));
}

void MainWindow::onImportImage()
{
    const QString dir = LastDirectoryManager::instance().directory(QStringLiteral("ImportImage"));
    const QString path = openFileName(this, tr("Import Image"), dir, tr("Images (*.png *.jpg *.jpeg *.webp)"));
    if (path.isEmpty())
        return;
    LastDirectoryManager::instance().remember(QStringLiteral("ImportImage"), path);
    importImagePath(path);
}

void MainWindow::importImagePath(const QString &path)
{
    if (!documentStore)
        return;
    DocumentAssetStore &assets = documentStore->assetStore();
    const LibraryPanel::DocumentSelection librarySelection =
        libraryPanel ? libraryPanel->captureDocumentSelection() : LibraryPanel::DocumentSelection();
    const QString id = assets.importImageFile(path, QString());
    if (!id.isEmpty() && libraryPanel) {
        libraryPanel->restoreDocumentSelection(librarySelection);
        libraryPanel->refreshDocumentSource();
    }
    if (!statusOverlayWidget)
        return;
    if (id.isEmpty()) {
        statusOverlayWidget->postError(tr("Image import failed: %1").arg(assets.lastError()), 10000, -1,
                                       QStringLiteral("image-import-failed"));
        return;
    }
    // The assets are listed by the library panel once it exists; until then
    // the confirmation says where the image went.
    statusOverlayWidget->postInfo(tr("Imported %1 as an image asset of the drawing.").arg(QFileInfo(path).fileName()),
                                  4000);
}

} // namespace Vorn
