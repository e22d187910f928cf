// LibraryPanel: the sources tree with favorites and collections, the
// breadcrumb and history, the tree's menu with its folder operations, and
// mounted library folders.

#include "libraryui/LibraryPanel.h"

#include "ui/kit/FileDialogs.h"

#include "library/DocumentSource.h"
#include "library/LibraryItemRoles.h"
#include "library/LibrarySource.h"
#include "library/NewFolderDialog.h"
#include "library/VornFolderSource.h"
#include "libraryui/LibraryGridWidget.h"
#include "ui/kit/ThemeManager.h"
#include "ui/kit/ThemedSvgIcon.h"

#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace Vorn {

namespace {

const QChar kLibraryPanelTreeSeparator(0x1f);

QIcon libraryPanelTreeFolderIcon(const QColor &colour)
{
    return themedSvgIcon(QStringLiteral(":/icons/ui/Folder.svg"),
                         colour.isValid() ? colour : ThemeManager::instance()->palette.panelTextMuted, 14);
}

QString libraryPanelTreeLeaf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString libraryPanelTreeCollectionKey(const QString &name)
{
    // Group keys cannot hold '/' or '\\'; the names are kept percent-encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

} // namespace

LibrarySource *LibraryPanel::sourceById(const QString &id) const
{
    for (LibrarySource *source : m_sources) {
        if (source->id() == id)
            return source;
    }
    return nullptr;
}

LibrarySource *LibraryPanel::currentSource() const
{
    if (const QTreeWidgetItem *item = m_tree ? m_tree->currentItem() : nullptr) {
        if (LibrarySource *source = sourceById(item->data(0, TreeSourceIdRole).toString()))
            return source;
    }
    return m_sources.isEmpty() ? nullptr : m_sources.first();
}

QString LibraryPanel::currentFolder() const
{
    const QTreeWidgetItem *item = m_tree ? m_tree->currentItem() : nullptr;
    return item ? item->data(0, TreeFolderPathRole).toString() : QString();
}

QStringList LibraryPanel::childFolders(LibrarySource *source, const QString &parentFolder)
{
    QStringList children;
    if (!source)
        return children;
    const QString prefix = parentFolder + QLatin1Char('/');
    for (const QString &path : source->folders()) {
        if (parentFolder.isEmpty()) {
            if (!path.isEmpty() && !path.contains(QLatin1Char('/')))
                children.append(path);
        } else if (path.startsWith(prefix)) {
            const QString rest = path.mid(prefix.size());
            if (!rest.isEmpty() && !rest.contains(QLatin1Char('/')))
                children.append(path);
        }
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return children;
}

void LibraryPanel::rebuildTree()
{
    if (!m_tree)
        return;
    QString savedSource;
    QString savedFolder;
    if (const QTreeWidgetItem *current = m_tree->currentItem()) {
        if (current->data(0, TreeCollectionRole).toString().isEmpty()) {
            savedSource = current->data(0, TreeSourceIdRole).toString();
            savedFolder = current->data(0, TreeFolderPathRole).toString();
        }
    }
    const bool blocked = m_tree->blockSignals(true);
    m_hoveredTreeNode = nullptr;
    m_tree->clear();

    const QStringList favoriteKeys = favorites();
    if (!favoriteKeys.isEmpty()) {
        auto *header = new QTreeWidgetItem(m_tree, {QStringLiteral("\u2605 ") + tr("Favorites")});
        header->setData(0, TreeHeaderKindRole, QStringLiteral("favorites"));
        header->setFlags(Qt::ItemIsEnabled);
        for (const QString &key : favoriteKeys) {
            const qsizetype split = key.indexOf(kLibraryPanelTreeSeparator);
            if (split < 0)
                continue;
            LibrarySource *source = sourceById(key.left(split));
            if (!source)
                continue;
            const QString folder = key.mid(split + 1);
            auto *entry = new QTreeWidgetItem(
                header, {folder.isEmpty() ? source->displayName() : QStringLiteral("%1 / %2").arg(source->displayName(), folder)});
            entry->setData(0, TreeSourceIdRole, source->id());
            entry->setData(0, TreeFolderPathRole, folder);
            entry->setData(0, TreeFavoriteRole, true);
        }
        header->setExpanded(true);
    }

    const UiTheme::Palette &theme = ThemeManager::instance()->palette;
    for (LibrarySource *source : std::as_const(m_sources)) {
        auto *root = new QTreeWidgetItem(m_tree, {source->displayName()});
        root->setData(0, TreeSourceIdRole, source->id());
        root->setData(0, TreeFolderPathRole, QString());
        QFont bold = root->font(0);
        bold.setWeight(QFont::Bold);
        root->setFont(0, bold);
        root->setBackground(0, QBrush(theme.surfaceBackground));
        const QIcon own = source->icon();
        root->setIcon(0, own.isNull() ? libraryPanelTreeFolderIcon(QColor()) : own);
        QHash<QString, QTreeWidgetItem *> nodes{{QString(), root}};
        for (const QString &path : source->folders()) {
            QString prefix;
            QTreeWidgetItem *parent = root;
            for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
                prefix = prefix.isEmpty() ? segment : prefix + QLatin1Char('/') + segment;
                QTreeWidgetItem *node = nodes.value(prefix);
                if (!node) {
                    node = new QTreeWidgetItem(parent, {segment});
                    node->setData(0, TreeSourceIdRole, source->id());
                    node->setData(0, TreeFolderPathRole, prefix);
                    node->setIcon(0, libraryPanelTreeFolderIcon(source->folderColour(prefix)));
                    nodes.insert(prefix, node);
                }
                parent = node;
            }
        }
        root->setExpanded(true);
    }

    auto *collections = new QTreeWidgetItem(m_tree, {tr("Collections")});
    collections->setData(0, TreeHeaderKindRole, QStringLiteral("collections"));
    collections->setFlags(Qt::ItemIsEnabled);
    for (const QString &name : collectionNames()) {
        auto *entry = new QTreeWidgetItem(collections,
                                          {QStringLiteral("%1 (%2)").arg(name).arg(collectionMembers(name).size())});
        entry->setData(0, TreeCollectionRole, name);
    }
    collections->setExpanded(true);

    QTreeWidgetItem *restore = savedSource.isEmpty() ? nullptr : findTreeFolder(savedSource, savedFolder);
    if (!restore) {
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
            if (m_tree->topLevelItem(i)->data(0, TreeHeaderKindRole).toString().isEmpty()) {
                restore = m_tree->topLevelItem(i);
                break;
            }
        }
    }
    if (restore) {
        m_tree->setCurrentItem(restore);
        restore->setSelected(true);
    }
    populateGrid();
    rebuildBreadcrumb();
    m_tree->blockSignals(blocked);
}

QTreeWidgetItem *LibraryPanel::findTreeFolder(const QString &sourceId, const QString &folder) const
{
    QList<QTreeWidgetItem *> stack;
    for (int i = m_tree->topLevelItemCount() - 1; i >= 0; --i)
        stack.append(m_tree->topLevelItem(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem *item = stack.takeLast();
        if (!item->data(0, TreeFavoriteRole).toBool() && item->data(0, TreeSourceIdRole).toString() == sourceId
            && item->data(0, TreeFolderPathRole).toString() == folder
            && item->data(0, TreeHeaderKindRole).toString().isEmpty())
            return item;
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.append(item->child(i));
    }
    return nullptr;
}

void LibraryPanel::selectTreeFolder(const QString &sourceId, const QString &folder)
{
    QTreeWidgetItem *item = findTreeFolder(sourceId, folder);
    if (!item)
        return;
    for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    item->setExpanded(true);
    m_tree->setCurrentItem(item);
    m_tree->clearSelection();
    item->setSelected(true);
    m_tree->scrollToItem(item);
}

void LibraryPanel::onTreeSelectionChanged()
{
    recordHistory();
    rebuildBreadcrumb();
    populateGrid();
}

void LibraryPanel::rebuildBreadcrumb()
{
    while (QLayoutItem *item = m_breadcrumbLayout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const QTreeWidgetItem *current = m_tree->currentItem();
    LibrarySource *source = current ? sourceById(current->data(0, TreeSourceIdRole).toString()) : nullptr;
    if (!source)
        return;
    const QString sourceId = source->id();
    const auto crumb = [this, sourceId](const QString &text, const QString &folder) {
        auto *button = new QToolButton(m_breadcrumb);
        button->setText(text);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, sourceId, folder] { selectTreeFolder(sourceId, folder); });
        m_breadcrumbLayout->addWidget(button);
    };
    crumb(source->displayName(), QString());
    QString path;
    for (const QString &segment : current->data(0, TreeFolderPathRole).toString().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        auto *arrow = new QLabel(QStringLiteral("\u203a"), m_breadcrumb);
        arrow->setObjectName(QStringLiteral("vorn-small-label"));
        m_breadcrumbLayout->addWidget(arrow);
        path = path.isEmpty() ? segment : path + QLatin1Char('/') + segment;
        crumb(segment, path);
    }
    m_breadcrumbLayout->addStretch(1);
}

void LibraryPanel::recordHistory()
{
    const QTreeWidgetItem *current = m_tree->currentItem();
    if (m_navigating || !current)
        return;
    const HistoryEntry entry{current->data(0, TreeSourceIdRole).toString(), current->data(0, TreeFolderPathRole).toString()};
    if (m_historyIndex >= 0 && m_historyIndex < m_history.size() && m_history.at(m_historyIndex).sourceId == entry.sourceId
        && m_history.at(m_historyIndex).folder == entry.folder)
        return;
    m_history = m_history.mid(0, m_historyIndex + 1);
    m_history.append(entry);
    if (m_history.size() > 64)
        m_history.removeFirst();
    m_historyIndex = int(m_history.size()) - 1;
    m_backButton->setEnabled(m_historyIndex > 0);
    m_forwardButton->setEnabled(false);
}

void LibraryPanel::navigateHistory(int delta)
{
    const int index = m_historyIndex + delta;
    if (index < 0 || index >= m_history.size())
        return;
    m_historyIndex = index;
    m_navigating = true;
    selectTreeFolder(m_history.at(index).sourceId, m_history.at(index).folder);
    m_navigating = false;
    m_backButton->setEnabled(m_historyIndex > 0);
    m_forwardButton->setEnabled(m_historyIndex < m_history.size() - 1);
}

bool LibraryPanel::revealItem(const QString &sourceId, const QString &itemId)
{
    LibrarySource *source = sourceById(sourceId);
    if (!source)
        return false;
    if (m_rebuildPending) {
        m_rebuildPending = false;
        rebuildTree();
    }
    QString folder;
    bool found = false;
    for (const LibraryItem &item : allItemsOf(source)) {
        if (item.id == itemId) {
            folder = item.folder;
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    selectTreeFolder(sourceId, folder);
    for (int i = 0; i < m_grid->count(); ++i) {
        QListWidgetItem *tile = m_grid->item(i);
        if (tile->data(FolderTileRole).toBool() || tile->data(ItemIdRole).toString() != itemId)
            continue;
        m_grid->clearSelection();
        tile->setSelected(true);
        m_grid->setCurrentItem(tile);
        m_grid->scrollToItem(tile);
        return true;
    }
    return false;
}

QString LibraryPanel::promptCreateFolder(LibrarySource *source, const QString &parentFolder)
{
    if (!source || !source->isEditable())
        return QString();
    QStringList siblings;
    for (const QString &path : childFolders(source, parentFolder))
        siblings.append(libraryPanelTreeLeaf(path));
    NewFolderDialog dialog(parentFolder, siblings, this);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString path = parentFolder.isEmpty() ? dialog.folderName() : parentFolder + QLatin1Char('/') + dialog.folderName();
    return source->createFolder(path) ? path : QString();
}

void LibraryPanel::showTreeContextMenu(const QPoint &position)
{
    QTreeWidgetItem *item = m_tree->itemAt(position);
    QMenu menu(this);
    if (item && item->data(0, TreeFavoriteRole).toBool()) {
        const QString sourceId = item->data(0, TreeSourceIdRole).toString();
        const QString folder = item->data(0, TreeFolderPathRole).toString();
        connect(menu.addAction(tr("Open")), &QAction::triggered, this, [this, sourceId, folder] { selectTreeFolder(sourceId, folder); });
        connect(menu.addAction(tr("Remove from Favorites")), &QAction::triggered, this, [this, sourceId, folder] {
            QStringList keys = favorites();
            keys.removeAll(sourceId + kLibraryPanelTreeSeparator + folder);
            QSettings().setValue(QStringLiteral("Library/favorites"), keys);
            rebuildTree();
        });
    } else if (item && item->data(0, TreeHeaderKindRole).toString() == QLatin1String("collections")) {
        connect(menu.addAction(tr("New Collection\u2026")), &QAction::triggered, this, [this] {
            const QString name = QInputDialog::getText(this, tr("New Collection"), tr("Name:")).trimmed();
            if (!name.isEmpty()) {
                addToCollection(name, QString(), {});
            }
        });
    } else if (item && !item->data(0, TreeCollectionRole).toString().isEmpty()) {
        const QString name = item->data(0, TreeCollectionRole).toString();
        connect(menu.addAction(tr("Rename Collection\u2026")), &QAction::triggered, this,
                [this, name] { renameCollection(name); });
        connect(menu.addAction(tr("Delete Collection")), &QAction::triggered, this, [this, name] {
            QSettings settings;
            settings.remove(QStringLiteral("Library/Collections/") + libraryPanelTreeCollectionKey(name));
            rebuildTree();
        });
    } else {
        LibrarySource *source = item ? sourceById(item->data(0, TreeSourceIdRole).toString()) : nullptr;
        if (!source)
            source = currentSource();
        const QString folder = item ? item->data(0, TreeFolderPathRole).toString() : QString();
        const QString sourceId = source ? source->id() : QString();
        if (source && source->isEditable()) {
            connect(menu.addAction(tr("Create Folder\u2026")), &QAction::triggered, this, [this, sourceId, folder] {
                promptCreateFolder(sourceById(sourceId), folder);
            });
            if (!folder.isEmpty()) {
                connect(menu.addAction(tr("Rename Folder\u2026")), &QAction::triggered, this, [this, sourceId, folder] {
                    LibrarySource *target = sourceById(sourceId);
                    if (!target)
                        return;
                    bool ok = false;
                    const QString name = QInputDialog::getText(this, tr("Rename Folder"), tr("Folder name:"), QLineEdit::Normal,
                                                               libraryPanelTreeLeaf(folder), &ok)
                                             .trimmed();
                    if (!ok || name.isEmpty())
                        return;
                    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
                    target->renameFolder(folder, slash < 0 ? name : folder.left(slash + 1) + name);
                });
                connect(menu.addAction(tr("Delete Folder")), &QAction::triggered, this, [this, sourceId, folder] {
                    if (LibrarySource *target = sourceById(sourceId))
                        target->deleteFolder(folder);
                });
                menu.addSeparator();
                connect(menu.addAction(tr("Set Folder Colour\u2026")), &QAction::triggered, this, [this, sourceId, folder] {
                    LibrarySource *target = sourceById(sourceId);
                    if (!target)
                        return;
                    const QColor start = target->folderColour(folder);
                    const QColor chosen = QColorDialog::getColor(start.isValid() ? start : QColor(Qt::white), this, tr("Folder Colour"));
                    if (chosen.isValid())
                        target->setFolderColour(folder, chosen);
                });
                if (source->folderColour(folder).isValid()) {
                    connect(menu.addAction(tr("Clear Folder Colour")), &QAction::triggered, this, [this, sourceId, folder] {
                        if (LibrarySource *target = sourceById(sourceId))
                            target->setFolderColour(folder, QColor());
                    });
                }
            }
        }
        if (item && !favorites().contains(sourceId + kLibraryPanelTreeSeparator + folder)) {
            if (!menu.isEmpty())
                menu.addSeparator();
            connect(menu.addAction(tr("Add to Favorites")), &QAction::triggered, this,
                    [this, sourceId, folder] { addFavorite(sourceId, folder); });
        }
        if (item && folder.isEmpty() && sourceId.startsWith(QLatin1String("mount:"))) {
            menu.addSeparator();
            connect(menu.addAction(tr("Show in Explorer")), &QAction::triggered, this, [sourceId] {
                QProcess::startDetached(QStringLiteral("explorer"), {QDir::toNativeSeparators(sourceId.mid(6))});
            });
            connect(menu.addAction(tr("Remove Library Folder")), &QAction::triggered, this,
                    [this, sourceId] { removeLibraryFolder(sourceId); });
        }
        if (source && source == m_documentSource && m_document) {
            if (!menu.isEmpty())
                menu.addSeparator();
            connect(menu.addAction(tr("Purge Unused\u2026")), &QAction::triggered, this, &LibraryPanel::purgeUnused);
        }
        if (!menu.isEmpty())
            menu.addSeparator();
        connect(menu.addAction(tr("Add Library Folder\u2026")), &QAction::triggered, this, [this] {
            const QString directory = existingDirectory(this, tr("Add Library Folder (.VORN files)"), QString());
            if (directory.isEmpty())
                return;
            mountFolder(directory, true);
            QSettings settings;
            QStringList dirs = settings.value(QStringLiteral("Library/mountedDirs")).toStringList();
            if (!dirs.contains(directory)) {
                dirs.append(directory);
                settings.setValue(QStringLiteral("Library/mountedDirs"), dirs);
            }
            rebuildTree();
        });
    }
    if (!menu.isEmpty())
        menu.exec(m_tree->viewport()->mapToGlobal(position));
}

void LibraryPanel::mountFolder(const QString &path, bool connectNow)
{
    if (path.isEmpty())
        return;
    const QString id = QStringLiteral("mount:") + path;
    if (sourceById(id))
        return;
    QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        name = path;
    auto *source = new VornFolderSource(path, id, name, this);
    m_sources.append(source);
    if (connectNow)
        connectSource(source);
}

void LibraryPanel::removeLibraryFolder(const QString &sourceId)
{
    LibrarySource *source = sourceById(sourceId);
    if (!source || !sourceId.startsWith(QLatin1String("mount:")))
        return;
    m_sources.removeAll(source);
    source->deleteLater();
    QSettings settings;
    QStringList dirs = settings.value(QStringLiteral("Library/mountedDirs")).toStringList();
    dirs.removeAll(sourceId.mid(6));
    settings.setValue(QStringLiteral("Library/mountedDirs"), dirs);
    rebuildTree();
}

QStringList LibraryPanel::favorites() const
{
    return QSettings().value(QStringLiteral("Library/favorites")).toStringList();
}

void LibraryPanel::addFavorite(const QString &sourceId, const QString &folder)
{
    QStringList keys = favorites();
    const QString key = sourceId + kLibraryPanelTreeSeparator + folder;
    if (keys.contains(key))
        return;
    keys.append(key);
    QSettings().setValue(QStringLiteral("Library/favorites"), keys);
    rebuildTree();
}

QStringList LibraryPanel::collectionNames() const
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Library/Collections"));
    QStringList names;
    for (const QString &key : settings.childKeys())
        names.append(QUrl::fromPercentEncoding(key.toLatin1()));
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QStringList LibraryPanel::collectionMembers(const QString &name) const
{
    return QSettings().value(QStringLiteral("Library/Collections/") + libraryPanelTreeCollectionKey(name)).toStringList();
}

void LibraryPanel::addToCollection(const QString &name, const QString &sourceId, const QStringList &itemIds)
{
    if (name.isEmpty())
        return;
    QStringList members = collectionMembers(name);
    for (const QString &id : itemIds) {
        const QString member = sourceId + kLibraryPanelTreeSeparator + id;
        if (!members.contains(member))
            members.append(member);
    }
    QSettings().setValue(QStringLiteral("Library/Collections/") + libraryPanelTreeCollectionKey(name), members);
    rebuildTree();
}

void LibraryPanel::renameCollection(const QString &oldName)
{
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, tr("Rename Collection"), tr("Name:"), QLineEdit::Normal, oldName, &ok).trimmed();
    if (!ok || name.isEmpty() || name == oldName)
        return;
    QSettings settings;
    settings.beginGroup(QStringLiteral("Library/Collections"));
    const QVariant members = settings.value(libraryPanelTreeCollectionKey(oldName));
    settings.setValue(libraryPanelTreeCollectionKey(name), members);
    settings.remove(libraryPanelTreeCollectionKey(oldName));
    settings.endGroup();
    rebuildTree();
}

void LibraryPanel::removeFromCollection(const QString &name, const QString &sourceId, const QStringList &itemIds)
{
    QStringList members = collectionMembers(name);
    for (const QString &id : itemIds)
        members.removeAll(sourceId + kLibraryPanelTreeSeparator + id);
    QSettings().setValue(QStringLiteral("Library/Collections/") + libraryPanelTreeCollectionKey(name), members);
    rebuildTree();
}

} // namespace Vorn
