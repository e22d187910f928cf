// LibraryPanel: recent and saved searches, the request for a missing asset,
// the grid's item menu and its actions, deleting and purging.

#include "libraryui/LibraryPanel.h"

#include "library/AssetDeletion.h"
#include "library/AssetKindRegistry.h"
#include "library/AssetOperations.h"
#include "library/CloudCatalogSource.h"
#include "library/DocumentSource.h"
#include "library/GlobalLibrarySource.h"
#include "library/LibraryDeletionDialogs.h"
#include "library/LibraryItemRoles.h"
#include "library/LibraryPickerDialog.h"
#include "libraryui/LibraryGridWidget.h"
#include "scene/data/Asset.h"
#include "scene/data/BuiltInObjectTypes.h"
#include "scene/data/Document.h"
#include "store/DocumentAssetStore.h"

#include <QApplication>
#include <QCompleter>
#include <QDesktopServices>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace Vorn {

namespace {

const QChar kLibraryPanelActionsSeparator(0x1f);

QStringList libraryPanelActionsSaved()
{
    return QSettings().value(QStringLiteral("Library/savedFilters")).toStringList();
}

} // namespace

void LibraryPanel::recordRecentSearch()
{
    const QString text = m_searchField->text().trimmed();
    if (text.isEmpty())
        return;
    m_recentSearches.removeAll(text);
    m_recentSearches.prepend(text);
    while (m_recentSearches.size() > 10)
        m_recentSearches.removeLast();
    QSettings().setValue(QStringLiteral("Library/recentSearches"), m_recentSearches);
    m_searchField->setCompleter(new QCompleter(m_recentSearches, m_searchField));
    rebuildSavedSearchesMenu();
}

void LibraryPanel::rebuildSavedSearchesMenu()
{
    QMenu *menu = m_savedSearchesButton->menu();
    menu->clear();
    connect(menu->addAction(tr("Save Current Search\u2026")), &QAction::triggered, this, &LibraryPanel::saveCurrentSearch);
    const QStringList saved = libraryPanelActionsSaved();
    if (!saved.isEmpty()) {
        menu->addSeparator();
        for (const QString &entry : saved) {
            const qsizetype split = entry.indexOf(kLibraryPanelActionsSeparator);
            const QString name = split < 0 ? entry : entry.left(split);
            const QString query = split < 0 ? entry : entry.mid(split + 1);
            QAction *action = menu->addAction(name);
            action->setToolTip(query);
            connect(action, &QAction::triggered, this, [this, query] { applySearchText(query); });
        }
        menu->addSeparator();
        QMenu *remove = menu->addMenu(tr("Delete Saved Search"));
        for (const QString &entry : saved) {
            const qsizetype split = entry.indexOf(kLibraryPanelActionsSeparator);
            connect(remove->addAction(split < 0 ? entry : entry.left(split)), &QAction::triggered, this,
                    [this, entry] { deleteSavedSearch(entry); });
        }
    }
    if (!m_recentSearches.isEmpty()) {
        menu->addSeparator();
        menu->addAction(tr("Recent Searches"))->setEnabled(false);
        for (const QString &recent : std::as_const(m_recentSearches))
            connect(menu->addAction(recent), &QAction::triggered, this, [this, recent] { applySearchText(recent); });
    }
}

void LibraryPanel::saveCurrentSearch()
{
    const QString text = m_searchField->text().trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("Save Search"), tr("Name:"), QLineEdit::Normal, text, &ok).trimmed();
    if (!ok || name.isEmpty())
        return;
    QStringList saved = libraryPanelActionsSaved();
    saved.append(name + kLibraryPanelActionsSeparator + text);
    QSettings().setValue(QStringLiteral("Library/savedFilters"), saved);
    rebuildSavedSearchesMenu();
}

void LibraryPanel::deleteSavedSearch(const QString &entry)
{
    QStringList saved = libraryPanelActionsSaved();
    saved.removeAll(entry);
    QSettings().setValue(QStringLiteral("Library/savedFilters"), saved);
    rebuildSavedSearchesMenu();
}

void LibraryPanel::applySearchText(const QString &text)
{
    m_searchField->setText(text);
}

QList<QListWidgetItem *> LibraryPanel::selectedItems() const
{
    QList<QListWidgetItem *> items;
    for (int i = 0; i < m_grid->count(); ++i) {
        QListWidgetItem *tile = m_grid->item(i);
        if (tile->isSelected() && !tile->data(FolderTileRole).toBool())
            items.append(tile);
    }
    return items;
}

void LibraryPanel::renameGridItem(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString sourceId = item->data(SourceIdRole).toString();
    const QString itemId = item->data(ItemIdRole).toString();
    const QString shown = item->text();
    LibrarySource *source = sourceById(sourceId);
    if (!source || !source->canRename(itemId))
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("Rename Asset"), tr("Name:"), QLineEdit::Normal, shown, &ok).trimmed();
    if (!ok || name.isEmpty())
        return;
    if (LibrarySource *again = sourceById(sourceId))
        again->renameItem(itemId, name);
}

void LibraryPanel::duplicateSelected()
{
    QList<QPair<QString, QString>> targets;
    for (const QListWidgetItem *tile : selectedItems())
        targets.append({tile->data(SourceIdRole).toString(), tile->data(ItemIdRole).toString()});
    for (const auto &[sourceId, itemId] : targets) {
        LibrarySource *source = sourceById(sourceId);
        if (source && source->canDuplicate(itemId))
            source->duplicateItem(itemId);
    }
}

void LibraryPanel::editTags(const QString &sourceId, const QStringList &itemIds, const QStringList &current)
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, tr("Edit Tags"), tr("Comma-separated tags:"), QLineEdit::Normal,
                                               current.join(QStringLiteral(", ")), &ok);
    if (!ok)
        return;
    QStringList tags;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString tag = part.trimmed();
        if (!tag.isEmpty())
            tags.append(tag);
    }
    LibrarySource *source = sourceById(sourceId);
    if (!source)
        source = currentSource();
    if (!source)
        return;
    for (const QString &id : itemIds)
        source->setItemTags(id, tags);
}

void LibraryPanel::showItemContextMenu(const QPoint &position)
{
    QListWidgetItem *item = m_grid->itemAt(position);
    LibrarySource *current = currentSource();
    if (!current)
        return;
    const QPoint global = m_grid->viewport()->mapToGlobal(position);
    QMenu menu(this);
    const QString currentId = current->id();
    if (!item) {
        if (!current->isEditable())
            return;
        const QString folder = currentFolder();
        connect(menu.addAction(tr("Create Folder\u2026")), &QAction::triggered, this,
                [this, currentId, folder] { promptCreateFolder(sourceById(currentId), folder); });
        menu.exec(global);
        return;
    }
    if (item->data(RequestTileRole).toBool()) {
        connect(menu.addAction(tr("Request This Asset\u2026")), &QAction::triggered, this, [this] {
            // The grid may have been filled anew while the menu was open.
            for (int row = m_grid->count() - 1; row >= 0; --row) {
                if (m_grid->item(row)->data(RequestTileRole).toBool()) {
                    sendAssetRequest(m_grid->item(row));
                    break;
                }
            }
        });
        menu.exec(global);
        return;
    }
    if (item->data(FolderTileRole).toBool()) {
        const QString folder = item->data(FolderRole).toString();
        connect(menu.addAction(tr("Open")), &QAction::triggered, this,
                [this, currentId, folder] { selectTreeFolder(currentId, folder); });
        if (current->isEditable()) {
            connect(menu.addAction(tr("Create Folder\u2026")), &QAction::triggered, this,
                    [this, currentId, folder] { promptCreateFolder(sourceById(currentId), folder); });
            menu.addSeparator();
            connect(menu.addAction(tr("Delete Folder")), &QAction::triggered, this, [this, currentId, folder] {
                if (LibrarySource *source = sourceById(currentId))
                    source->deleteFolder(folder);
            });
        }
        if (!favorites().contains(currentId + kLibraryPanelActionsSeparator + folder)) {
            menu.addSeparator();
            connect(menu.addAction(tr("Add to Favorites")), &QAction::triggered, this,
                    [this, currentId, folder] { addFavorite(currentId, folder); });
        }
        menu.exec(global);
        return;
    }
    if (!item->isSelected()) {
        m_grid->clearSelection();
        m_grid->setCurrentItem(item);
        item->setSelected(true);
    }
    const QString itemId = item->data(ItemIdRole).toString();
    const QString itemSourceId = item->data(SourceIdRole).toString();
    const QString kind = item->data(KindRole).toString();
    const QStringList tags = item->data(TagsRole).toStringList();
    LibrarySource *source = sourceById(itemSourceId);
    if (!source)
        source = current;
    const QString sourceId = source->id();
    QStringList ids;
    for (const QListWidgetItem *tile : selectedItems())
        ids.append(tile->data(ItemIdRole).toString());
    const int count = int(ids.size());
    const bool isDocument = source == m_documentSource;

    bool assetEntries = false;
    if (isDocument && kind != QLatin1String("texture") && kind != QLatin1String("title-block")) {
        assetEntries = true;
        if (count == 1) {
            connect(menu.addAction(tr("Place in Document")), &QAction::triggered, this, [this, itemId] {
                if (Asset *asset = m_document ? m_documentSource->findAsset(itemId) : nullptr)
                    Q_EMIT actorDoubleClicked(asset);
            });
        }
    }
    if (source->requiresImport() && m_document) {
        connect(menu.addAction(count == 1 ? tr("Import to Document") : tr("Import %1 Assets to Document").arg(count)),
                &QAction::triggered, this, [this, sourceId, ids] { importItems(sourceById(sourceId), ids); });
    }
    if (m_catalogSource && m_catalogSource->isLocalEditing() && source == m_userLibrarySource
        && m_userLibrarySource->store()) {
        connect(menu.addAction(count == 1 ? tr("Add to Vorn Library") : tr("Add %1 to Vorn Library").arg(count)),
                &QAction::triggered, this, [this, ids] { addToCatalog(ids); });
    }
    if (!menu.isEmpty())
        menu.addSeparator();
    if (count == 1 && source->canRename(itemId)) {
        QAction *rename = menu.addAction(tr("Rename\u2026"));
        rename->setShortcut(QKeySequence(Qt::Key_F2));
        connect(rename, &QAction::triggered, this, [this, itemSourceId, itemId, text = item->text()] {
            LibrarySource *owner = sourceById(itemSourceId);
            if (!owner || !owner->canRename(itemId))
                return;
            bool ok = false;
            const QString name =
                QInputDialog::getText(this, tr("Rename Asset"), tr("Name:"), QLineEdit::Normal, text, &ok).trimmed();
            if (ok && !name.isEmpty())
                owner->renameItem(itemId, name);
        });
    }
    if (std::any_of(ids.cbegin(), ids.cend(), [source](const QString &id) { return source->canDuplicate(id); })) {
        QAction *duplicate = menu.addAction(tr("Duplicate"));
        duplicate->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
        connect(duplicate, &QAction::triggered, this, &LibraryPanel::duplicateSelected);
    }
    if (std::any_of(ids.cbegin(), ids.cend(), [source](const QString &id) { return source->canDelete(id); })) {
        QAction *remove = menu.addAction(tr("Delete\u2026"));
        remove->setShortcut(QKeySequence(QKeySequence::Delete));
        connect(remove, &QAction::triggered, this, &LibraryPanel::deleteSelected);
    }
    if (assetEntries && count == 1) {
        menu.addSeparator();
        connect(menu.addAction(tr("Edit Asset")), &QAction::triggered, this, [this, itemId] {
            if (Asset *asset = m_document ? m_documentSource->findAsset(itemId) : nullptr)
                Q_EMIT actorEditRequested(asset);
        });
        if (m_documentSource->useCount(itemId) > 0) {
            connect(menu.addAction(tr("Replace Instances With\u2026")), &QAction::triggered, this,
                    [this, itemId] { replaceInstances(itemId); });
        }
        connect(menu.addAction(tr("Export to Library")), &QAction::triggered, this, [this, itemId] {
            if (Asset *asset = m_document ? m_documentSource->findAsset(itemId) : nullptr)
                Q_EMIT actorExportToLibraryRequested(asset);
        });
        if (const Asset *asset = m_document ? m_documentSource->findAsset(itemId) : nullptr;
            asset && Ops::hasAssetOrigin(asset)) {
            const UserLibraryStore *store = m_userLibrarySource ? m_userLibrarySource->store() : nullptr;
            const QString text = Ops::isAssetOriginNewer(asset, store) ? tr("Refresh from Source  (origin updated)")
                                                                       : tr("Refresh from Source");
            connect(menu.addAction(text), &QAction::triggered, this, [this, itemId] { refreshFromSource(itemId); });
        }
        connect(menu.addAction(tr("Export to .VORN File\u2026")), &QAction::triggered, this,
                [this, ids] { exportAssetsToVornFile(ids); });
    } else if (assetEntries) {
        menu.addSeparator();
        connect(menu.addAction(tr("Export %1 to Library").arg(count)), &QAction::triggered, this, [this, ids] {
            for (const QString &id : ids) {
                if (Asset *asset = m_document ? m_documentSource->findAsset(id) : nullptr)
                    Q_EMIT actorExportToLibraryRequested(asset);
            }
        });
        connect(menu.addAction(tr("Export %1 to .VORN File\u2026").arg(count)), &QAction::triggered, this,
                [this, ids] { exportAssetsToVornFile(ids); });
    } else if (isDocument && kind == QLatin1String("title-block")) {
        menu.addSeparator();
        connect(menu.addAction(tr("Export to Library")), &QAction::triggered, this, [this, ids] {
            for (const QString &id : ids)
                Q_EMIT titleBlockLayoutExportRequested(id);
        });
    }
    if (isDocument) {
        connect(menu.addAction(count == 1 ? tr("Extract Image\u2026") : tr("Extract %1 Images\u2026").arg(count)),
                &QAction::triggered, this, [this] { extractImages(selectedItems()); });
    }
    if (source->isEditable()) {
        menu.addSeparator();
        QMenu *move = menu.addMenu(tr("Move to Folder"));
        const auto moveAll = [this, sourceId, ids](const QString &folder) {
            if (LibrarySource *owner = sourceById(sourceId)) {
                for (const QString &id : ids)
                    owner->moveItem(id, folder);
            }
        };
        connect(move->addAction(tr("(Root)")), &QAction::triggered, this, [moveAll] { moveAll(QString()); });
        for (const QString &folder : source->folders())
            connect(move->addAction(folder), &QAction::triggered, this, [moveAll, folder] { moveAll(folder); });
        move->addSeparator();
        connect(move->addAction(tr("Create Folder\u2026")), &QAction::triggered, this, [this, sourceId, moveAll] {
            const QString folder = promptCreateFolder(sourceById(sourceId), QString());
            if (!folder.isEmpty())
                moveAll(folder);
        });
        if (isDocument && std::any_of(ids.cbegin(), ids.cend(), [this](const QString &id) { return m_documentSource->findAsset(id); })) {
            QMenu *types = menu.addMenu(tr("Set Object Type"));
            const auto setType = [this, ids](const QString &type) {
                for (const QString &id : ids)
                    m_documentSource->setItemObjectType(id, type);
            };
            connect(types->addAction(tr("None (no object type)")), &QAction::triggered, this, [setType] { setType(QString()); });
            types->addSeparator();
            for (const QString &category : objectTypeCategories()) {
                QMenu *sub = types->addMenu(category);
                for (const BuiltInObjectType &type : builtInObjectTypes()) {
                    if (type.category == category)
                        connect(sub->addAction(type.name), &QAction::triggered, this, [setType, name = type.name] { setType(name); });
                }
            }
        }
        connect(menu.addAction(tr("Edit Tags\u2026")), &QAction::triggered, this,
                [this, sourceId, ids, tags] { editTags(sourceId, ids, tags); });
    } else {
        menu.addSeparator();
    }
    menu.addSeparator();
    QMenu *collections = menu.addMenu(tr("Add to Collection"));
    const QStringList names = collectionNames();
    for (const QString &name : names)
        connect(collections->addAction(name), &QAction::triggered, this,
                [this, name, itemSourceId, ids] { addToCollection(name, itemSourceId, ids); });
    if (!names.isEmpty())
        collections->addSeparator();
    connect(collections->addAction(tr("New Collection\u2026")), &QAction::triggered, this, [this, itemSourceId, ids] {
        const QString name = QInputDialog::getText(this, tr("New Collection"), tr("Name:")).trimmed();
        if (!name.isEmpty())
            addToCollection(name, itemSourceId, ids);
    });
    if (const QTreeWidgetItem *node = m_tree->currentItem();
        node && !node->data(0, TreeCollectionRole).toString().isEmpty()) {
        const QString name = node->data(0, TreeCollectionRole).toString();
        connect(menu.addAction(tr("Remove from \"%1\"").arg(name)), &QAction::triggered, this,
                [this, name, itemSourceId, ids] { removeFromCollection(name, itemSourceId, ids); });
    }
    if (count == 1 && !source->itemFilePath(itemId).isEmpty()) {
        menu.addSeparator();
        const QString path = source->itemFilePath(itemId);
        connect(menu.addAction(tr("Show in Explorer")), &QAction::triggered, this, [path] {
            QProcess::startDetached(QStringLiteral("explorer"), {QStringLiteral("/select,") + QDir::toNativeSeparators(path)});
        });
    }
    if (!menu.isEmpty())
        menu.exec(global);
}

void LibraryPanel::deleteSelected()
{
    const QList<QListWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        return;
    m_documentSource->refresh();
    struct Entry
    {
        LibrarySource *source;
        QString id;
        QString name;
    };
    QList<Entry> entries;
    for (const QListWidgetItem *tile : selected) {
        LibrarySource *source = sourceById(tile->data(SourceIdRole).toString());
        const QString id = tile->data(ItemIdRole).toString();
        if (source && source->canDelete(id))
            entries.append({source, id, tile->text()});
    }
    if (entries.isEmpty())
        return;
    if (entries.size() == 1 && entries.first().source == m_documentSource && m_documentSource->findAsset(entries.first().id)
        && m_documentSource->useCount(entries.first().id) > 0) {
        deleteAssetWithDialog(entries.first().id);
        return;
    }
    int instances = 0;
    for (const Entry &entry : std::as_const(entries)) {
        if (entry.source == m_documentSource)
            instances += m_documentSource->useCount(entry.id);
    }
    QString text = entries.size() == 1 ? tr("Delete \"%1\"?").arg(entries.first().name)
                                       : tr("Delete %1 assets?").arg(entries.size());
    if (instances > 0)
        text += tr("\n%1 placed instance%2 in the document will also be deleted.")
                    .arg(instances)
                    .arg(instances == 1 ? QString() : QStringLiteral("s"));
    if (QMessageBox::question(this, tr("Delete Asset"), text, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    for (const Entry &entry : std::as_const(entries))
        entry.source->deleteItem(entry.id);
}

void LibraryPanel::deleteAssetWithDialog(const QString &itemId)
{
    Asset *asset = m_document ? m_documentSource->findAsset(itemId) : nullptr;
    if (!asset)
        return;
    QList<DeleteAssetDialog::Replacement> replacements;
    for (const LibraryItem &item : allItemsOf(m_documentSource)) {
        if (item.id != itemId && item.kind != QLatin1String("texture") && m_documentSource->findAsset(item.id))
            replacements.append({item.id, item.name});
    }
    DeleteAssetDialog dialog(asset->nameAttribute().get(), m_documentSource->useCount(itemId), replacements, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    asset = m_documentSource->findAsset(itemId); // the document may have changed meanwhile
    if (!asset)
        return;
    Asset *replacement = nullptr;
    if (dialog.choice() == DeleteAssetDialog::ReplaceInstances) {
        replacement = m_documentSource->findAsset(dialog.replacementId());
        if (!replacement)
            return;
    }
    const QList<SceneGroup *> groups =
        Ops::deleteAsset(m_document, asset, Ops::DeleteAssetChoice(int(dialog.choice())), replacement);
    m_documentSource->refresh();
    if (!groups.isEmpty())
        Q_EMIT groupsCreatedFromActors(groups);
}

void LibraryPanel::replaceInstances(const QString &itemId)
{
    if (!m_document || !m_documentSource->findAsset(itemId))
        return;
    LibraryPickerDialog dialog({m_documentSource}, QStringLiteral("asset"), tr("Replace Instances With"), this);
    dialog.setExcludedItemId(itemId);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Asset *target = m_documentSource->findAsset(dialog.selectedItemId());
    Asset *asset = m_documentSource->findAsset(itemId); // the document may have changed meanwhile
    if (!target || !asset)
        return;
    Ops::replaceSymbol(m_document, Ops::actorsUsingAsset(m_document, asset), target);
    m_documentSource->refresh();
}

void LibraryPanel::sendAssetRequest(QListWidgetItem *item)
{
    if (!item || !item->data(RequestTileRole).toBool())
        return;
    // A click followed by a double-click sends one mail.
    if (m_requestTimer.isValid() && m_requestTimer.elapsed() < QApplication::doubleClickInterval() + 200)
        return;
    m_requestTimer.restart();
    const QString address =
        QSettings().value(QStringLiteral("Library/requestMailAddress"), QStringLiteral("library@vornmirlow.com")).toString();
    const QString body = QStringLiteral("I searched for \"%1\" in the library but couldn't find what I was expecting. "
                                        "I was trying to find: ")
                             .arg(item->data(FolderRole).toString());
    const QByteArray url = QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(address, "@") + "?subject="
                           + QUrl::toPercentEncoding(QStringLiteral("Missing Asset")) + "&body="
                           + QUrl::toPercentEncoding(body);
    QDesktopServices::openUrl(QUrl::fromEncoded(url, QUrl::StrictMode));
}

void LibraryPanel::refreshFromSource(const QString &itemId)
{
    Asset *asset = m_document ? m_documentSource->findAsset(itemId) : nullptr;
    if (!asset)
        return;
    const UserLibraryStore *store = m_userLibrarySource ? m_userLibrarySource->store() : nullptr;
    if (!Ops::refreshAssetFromSource(m_document, asset, store))
        QMessageBox::warning(this, tr("Refresh Failed"), tr("The original source could not be read (moved or deleted?)."));
    m_documentSource->refresh();
}

void LibraryPanel::addToCatalog(const QStringList &itemIds)
{
    UserLibraryStore *store = m_userLibrarySource ? m_userLibrarySource->store() : nullptr;
    if (!m_catalogSource || !store)
        return;
    for (const QString &id : itemIds)
        (void)m_catalogSource->copyFromStore(store, id);
}

void LibraryPanel::purgeUnused()
{
    if (!m_document)
        return;
    m_documentSource->refresh();
    QList<PurgeUnusedDialog::Candidate> candidates;
    for (const LibraryItem &item : allItemsOf(m_documentSource)) {
        if (m_documentSource->useCount(item.id) != 0)
            continue;
        const AssetKind *kind = AssetKindRegistry::instance().find(item.kind);
        candidates.append({item.id, item.name, kind ? kind->caption : item.kind, m_documentSource->thumbnail(item.id, 24)});
    }
    if (candidates.isEmpty()) {
        QMessageBox::information(this, tr("Purge Unused"),
                                 tr("Every asset in this document is in use \u2014 nothing to purge."));
        return;
    }
    PurgeUnusedDialog dialog(candidates, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QList<Asset *> assets;
    QStringList others;
    for (const QString &id : dialog.checkedIds()) {
        if (Asset *asset = m_documentSource->findAsset(id))
            assets.append(asset);
        else
            others.append(id);
    }
    if (!assets.isEmpty())
        Ops::purgeUnusedAssets(m_document, assets);
    if (m_assetStore) {
        for (const QString &id : std::as_const(others))
            m_assetStore->removeAsset(id);
    }
    m_documentSource->refresh();
}

} // namespace Vorn
