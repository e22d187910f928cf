// LibraryPanel: the item actions that write files: document assets added to
// another project file, and the pictures of document items saved as PNG.

#include "libraryui/LibraryPanel.h"

#include "ui/kit/FileDialogs.h"

#include "library/AssetOperations.h"
#include "library/DocumentSource.h"
#include "library/LibraryItemRoles.h"

#include <QListWidgetItem>
#include <QMessageBox>
#include <QPixmap>
#include <QRegularExpression>

namespace Vorn {

namespace {

// The pictures are written at this size (their longer side).
constexpr int kLibraryPanelExportImageSide = 512;

} // namespace

void LibraryPanel::exportAssetsToVornFile(const QStringList &itemIds)
{
    const QString path = saveFileName(this, tr("Export to .VORN File"), QString(), tr("Vorn documents (*.VORN)"),
                                      false);
    if (path.isEmpty())
        return;
    // Each asset is added to what the file holds, so several exports, or an
    // export into an existing project, collect them all there.
    for (const QString &id : itemIds) {
        const Asset *asset = m_document ? m_documentSource->findAsset(id) : nullptr;
        if (!asset)
            continue;
        QString error;
        if (!Ops::exportAssetToFile(asset, path, &error)) {
            QMessageBox::warning(this, tr("Export Failed"), error);
            return;
        }
    }
}

void LibraryPanel::extractImages(const QList<QListWidgetItem *> &items)
{
    if (items.isEmpty())
        return;
    if (items.size() == 1) {
        const QListWidgetItem *item = items.first();
        const QString path = saveFileName(this, tr("Extract Image"), item->text() + QStringLiteral(".png"),
                                          tr("PNG images (*.png)"));
        if (path.isEmpty())
            return;
        const QPixmap picture =
            m_documentSource->thumbnail(item->data(ItemIdRole).toString(), kLibraryPanelExportImageSide);
        if (picture.isNull() || !picture.save(path, "PNG"))
            QMessageBox::warning(this, tr("Extract Failed"), tr("Could not write %1").arg(path));
        return;
    }
    const QString folder = existingDirectory(this, tr("Extract Images To\u2026"), QString());
    if (folder.isEmpty())
        return;
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|]"));
    int written = 0;
    for (const QListWidgetItem *item : items) {
        const QPixmap picture =
            m_documentSource->thumbnail(item->data(ItemIdRole).toString(), kLibraryPanelExportImageSide);
        if (picture.isNull())
            continue;
        QString name = item->text();
        name.replace(unsafe, QStringLiteral("_"));
        if (picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG"))
            ++written;
    }
    QMessageBox::information(this, tr("Extract Images"),
                             tr("%1 image%2 written to %3")
                                 .arg(written)
                                 .arg(written == 1 ? QString() : QStringLiteral("s"))
                                 .arg(folder));
}

} // namespace Vorn
