#include "ui/kit/FileDialogs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <QUrl>

namespace Vorn {

namespace {

QString fileDialogsRun(QFileDialog &dialog)
{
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

QString saveFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return fileDialogsRun(dialog);
}

} // namespace Vorn
