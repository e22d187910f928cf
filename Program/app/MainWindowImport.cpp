// MainWindow: File > Import > Image: an image file becomes an image asset of
// the active document (kept by its store and saved with the project).

#include "app/MainWindow.h"

#include "store/DocumentStore.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/panels/LastDirectoryManager.h"

#include <QFileDialog>
#include <QFileInfo>

namespace Vorn {

void MainWindow::onImportImage()
{
    const QString dir = LastDirectoryManager::instance().directory(QStringLiteral("ImportImage"));
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Import Image"), dir, tr("Images (*.png *.jpg *.jpeg *.webp)"));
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
    const QString id = assets.importImageFile(path, QString());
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
