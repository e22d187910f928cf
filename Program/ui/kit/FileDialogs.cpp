#include "ui/kit/FileDialogs.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QScreen>
#include <QTreeView>
#include <QUrl>

namespace Vorn {

namespace {

// FileDialogsIconProvider: names and icons of the listed files from their
// names alone. Qt's own provider reads a file's first bytes to tell its type,
// and reading a pipe or a device (a folder like /proc, a named pipe among the
// user's files) never returns: the dialog would hang the program.
class FileDialogsIconProvider : public QFileIconProvider
{
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::icon(QAbstractFileIconProvider::Folder);
        return QFileIconProvider::icon(QAbstractFileIconProvider::File);
    }
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info);
        if (!info.isFile())
            return QStringLiteral("Special file");
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.isDefault() ? QStringLiteral("File") : mime.comment();
    }
};

QString fileDialogsRun(QFileDialog &dialog)
{
    static FileDialogsIconProvider icons;
    dialog.setIconProvider(&icons);
    fitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedUrls().value(0).toLocalFile();
}

} // namespace

void fitFileDialog(QFileDialog &dialog)
{
    // Qt's own dialog names its Detail list "treeView"; a platform dialog has none.
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!list)
        return;
    QHeaderView *header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);

    const QFontMetrics metrics(list->font());
    QSize size(metrics.averageCharWidth() * 130, metrics.lineSpacing() * 30);
    const QWidget *host = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (QScreen *screen = host ? host->screen() : QGuiApplication::primaryScreen()) {
        const QSize area = screen->availableGeometry().size();
        size = size.boundedTo(QSize(area.width() * 9 / 10, area.height() * 8 / 10));
    }
    dialog.resize(size.expandedTo(dialog.sizeHint()));
}

QString openFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return fileDialogsRun(dialog);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter,
                     bool confirmOverwrite)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    return fileDialogsRun(dialog);
}

QString existingDirectory(QWidget *parent, const QString &caption, const QString &directory)
{
    QFileDialog dialog(parent, caption, directory);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return fileDialogsRun(dialog);
}

} // namespace Vorn
