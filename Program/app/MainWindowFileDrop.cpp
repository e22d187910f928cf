// MainWindow: files dropped from the operating system: project files open,
// importable formats are imported at the drop point, images become image
// assets; the others are named in one status message.

#include "app/MainWindow.h"

#include "app/FileDropRouter.h"
#include "io/Importer.h"
#include "io/ImporterFactory.h"
#include "ui/kit/StatusOverlay.h"

#include <QFileInfo>
#include <QStatusBar>

namespace Vorn {

void MainWindow::setupFileDrop()
{
    fileDropRouter = new FileDropRouter(this);
    fileDropRouter->addHandler({QStringLiteral("project"), {QStringLiteral("vorn")},
                                [this](const QList<QString> &files, const FileDropTarget &) {
                                    for (const QString &path : files)
                                        openFile(path, true);
                                }});
    // Only the formats the program has an importer for are claimed; other
    // files stay unhandled and are named.
    const QStringList importable = importDropExtensions();
    if (!importable.isEmpty()) {
        fileDropRouter->addHandler({QStringLiteral("import"), importable,
                                    [this](const QList<QString> &files, const FileDropTarget &target) {
                                        const std::optional<QPointF> at =
                                            target.hasWorld ? std::optional<QPointF>(target.world) : std::nullopt;
                                        for (const QString &path : files)
                                            runImportWithPath(createImporter(QFileInfo(path).suffix(),
                                                                             appSettings.compressedDwgImport),
                                                              path, at);
                                    }});
    }
    fileDropRouter->addHandler(
        {QStringLiteral("image"),
         {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp")},
         [this](const QList<QString> &files, const FileDropTarget &) {
             for (const QString &path : files)
                 importImagePath(path);
         }});
    connect(fileDropRouter, &FileDropRouter::unhandledFiles, this, &MainWindow::reportUnhandledFiles);
}

void MainWindow::reportUnhandledFiles(const QStringList &files)
{
    QStringList names;
    for (const QString &file : files)
        names.append(QFileInfo(file).fileName());
    const QString text = tr("Can't open %1 \u2014 unsupported file type.").arg(names.join(QStringLiteral(", ")));
    if (statusOverlayWidget)
        statusOverlayWidget->postInfo(text, 8000);
    else
        statusBar()->showMessage(text, 8000);
}

} // namespace Vorn
