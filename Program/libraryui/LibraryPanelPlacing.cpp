// LibraryPanel: the road from a library item to the document: placing at a
// point, importing with the name check, what activating a tile does, and the
// document object that stands for an item.

#include "libraryui/LibraryPanel.h"

#include "library/AssetOperations.h"
#include "library/CloudCatalogSource.h"
#include "library/DocumentSource.h"
#include "library/GlobalLibrarySource.h"
#include "library/LibraryAssetJson.h"
#include "library/LibraryItemRoles.h"
#include "libraryui/LibraryGridWidget.h"
#include "render2d/canvas/DragDropTrace.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"

#include <QMessageBox>
#include <QSet>

namespace Vorn {

namespace {

const QString kLibraryPanelPlacingSurface = QStringLiteral("panel");

void libraryPanelPlacingSetPoint(LibrarySource *source, QPointF point)
{
    if (auto *placing = qobject_cast<PlacingLibrarySource *>(source))
        placing->setPlacementPoint(point);
}

} // namespace

void LibraryPanel::placeItemAt(const QString &sourceId, const QString &itemId, QPointF point)
{
    dragdrop::tracePlace(kLibraryPanelPlacingSurface, QStringLiteral("import-and-place"),
                         QStringLiteral("source=%1 item=%2 @(%3,%4)").arg(sourceId, itemId).arg(point.x()).arg(point.y()));
    if (!m_document) {
        dragdrop::traceNote(QStringLiteral("placeItemAt: no active document \u2014 nothing placed"));
        return;
    }
    for (LibrarySource *source : std::as_const(m_sources)) {
        if (source->id() != sourceId)
            continue;
        if (!source->requiresImport()) {
            dragdrop::traceNote(QStringLiteral("placeItemAt: source ") + sourceId + QStringLiteral(" cannot import \u2014 nothing placed"));
            continue;
        }
        if (source == m_userLibrarySource || source == m_catalogSource)
            libraryPanelPlacingSetPoint(source, point);
        if (source->importItem(itemId, m_document)) {
            dragdrop::traceNote(QStringLiteral("placeItemAt: importItem OK"));
        } else {
            dragdrop::traceNote(QStringLiteral("placeItemAt: importItem FAILED for item ") + itemId);
            Q_EMIT placementFailed(tr("Couldn't add the library item to the scene \u2014 its source data could not be "
                                      "rebuilt (it may be missing or empty). Try re-importing it into the Library."));
        }
        return;
    }
    dragdrop::traceNote(QStringLiteral("placeItemAt: no importable source matched id ") + sourceId);
    Q_EMIT placementFailed(
        tr("Couldn't add the library item to the scene \u2014 it could not be found in any importable library source."));
}

void LibraryPanel::importItems(LibrarySource *source, const QStringList &itemIds)
{
    if (!source || !m_document || !source->requiresImport())
        return;
    if (placementPointProvider && (source == m_userLibrarySource || source == m_catalogSource))
        libraryPanelPlacingSetPoint(source, placementPointProvider());
    QSet<QString> taken;
    QSet<QString> known;
    for (const LibraryItem &item : allItemsOf(m_documentSource)) {
        if (item.kind == QLatin1String("texture"))
            continue;
        taken.insert(item.name.toLower());
        known.insert(item.id);
    }
    QHash<QString, QString> names;
    QHash<QString, QString> kinds;
    for (const LibraryItem &item : allItemsOf(source)) {
        names.insert(item.id, item.name);
        kinds.insert(item.id, item.kind);
    }
    const QString failure = tr("Couldn't add \"%1\" to the scene \u2014 its source data could not be rebuilt (it may be "
                               "missing or empty). Try re-importing it into the Library.");
    for (const QString &id : itemIds) {
        const QString kind = kinds.value(id);
        if (isLibraryDocumentKind(kind)) {
            ensureImported(source, id);
            continue;
        }
        if (source == m_userLibrarySource && m_userLibrarySource->isGdtfItemInDocument(id, m_document)) {
            if (!source->importItem(id, m_document))
                Q_EMIT placementFailed(failure.arg(names.contains(id) ? names.value(id) : tr("the item")));
            continue;
        }
        const QString name = names.contains(id) ? names.value(id) : QStringLiteral("Unnamed");
        QString newName;
        if (taken.contains(name.toLower())) {
            QString proposal;
            for (int n = 2;; ++n) {
                proposal = QStringLiteral("%1 (%2)").arg(name).arg(n);
                if (!taken.contains(proposal.toLower()))
                    break;
            }
            const auto answer = QMessageBox::question(
                this, QStringLiteral("Name Already In Use"),
                QStringLiteral("\"%1\" already exists in this document.\nImport as \"%2\"?").arg(name, proposal),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            if (answer == QMessageBox::Cancel)
                break;
            if (answer == QMessageBox::No)
                continue;
            newName = proposal;
        }
        if (source->importItem(id, m_document)) {
            for (const LibraryItem &item : allItemsOf(m_documentSource)) {
                if (item.kind == QLatin1String("texture") || known.contains(item.id))
                    continue;
                known.insert(item.id);
                if (!newName.isEmpty()) {
                    if (Asset *asset = m_documentSource->findAsset(item.id))
                        Ops::renameAsset(m_document, asset, newName);
                }
                break;
            }
            taken.insert((newName.isEmpty() ? name : newName).toLower());
        } else {
            Q_EMIT placementFailed(failure.arg(name));
        }
    }
    Q_EMIT m_documentSource->structureChanged();
}

QObject *LibraryPanel::ensureImported(LibrarySource *source, const QString &itemId)
{
    if (!source || !m_document || !source->requiresImport() || itemId.isEmpty())
        return nullptr;
    if (DocumentObject *earlier = findImportedLibraryItem(m_document, itemId))
        return earlier;
    if (source == m_catalogSource && !m_catalogSource->downloadItem(itemId))
        return nullptr;
    if (!source->importItem(itemId, m_document)) {
        Q_EMIT placementFailed(tr("Couldn't import that item \u2014 its source data could not be read."));
        return nullptr;
    }
    Q_EMIT m_documentSource->structureChanged();
    return findImportedLibraryItem(m_document, itemId);
}

bool LibraryPanel::needsDownload(const QString &sourceId, const QString &itemId) const
{
    return m_catalogSource && sourceId == m_catalogSource->id() && !m_catalogSource->isItemLocal(itemId);
}

void LibraryPanel::startDownload(const QString &itemId)
{
    if (m_catalogSource)
        m_catalogSource->startDownload(itemId);
}

QObject *LibraryPanel::documentObjectForItem(const QString &sourceId, const QString &itemId)
{
    if (!m_document)
        return nullptr;
    if (sourceId == m_documentSource->id())
        return m_document->findObject(UniqueId::fromString(itemId));
    return ensureImported(sourceById(sourceId), itemId);
}

void LibraryPanel::onItemActivated(QListWidgetItem *item)
{
    if (!item)
        return;
    if (item->data(RequestTileRole).toBool()) {
        sendAssetRequest(item); // the click before it sent it already; this one is held back
        return;
    }
    if (item == m_lastActivated && m_activationTimer.isValid() && m_activationTimer.elapsed() <= 9)
        return;
    m_lastActivated = item;
    m_activationTimer.restart();
    const QString sourceId = item->data(SourceIdRole).toString();
    if (item->data(FolderTileRole).toBool()) {
        selectTreeFolder(sourceId, item->data(FolderRole).toString());
        return;
    }
    const QString kind = item->data(KindRole).toString();
    const QString itemId = item->data(ItemIdRole).toString();
    if (kind == QLatin1String("title-block")) {
        if (sourceId == m_documentSource->id()) {
            Q_EMIT titleBlockLayoutActivated(itemId);
        } else if (auto *object = qobject_cast<DocumentObject *>(ensureImported(sourceById(sourceId), itemId))) {
            Q_EMIT titleBlockLayoutActivated(object->id().toString());
        }
        return;
    }
    if (kind == QLatin1String("data-tag-style")) {
        Asset *asset = sourceId == m_documentSource->id()
                           ? (m_document ? m_documentSource->findAsset(itemId) : nullptr)
                           : qobject_cast<Asset *>(ensureImported(sourceById(sourceId), itemId));
        if (asset)
            Q_EMIT actorDoubleClicked(asset);
        return;
    }
    if (kind == QLatin1String("texture"))
        return;
    if (m_document) {
        if (Asset *asset = m_documentSource->findAsset(itemId)) {
            Q_EMIT actorDoubleClicked(asset);
            return;
        }
    }
    LibrarySource *source = sourceById(sourceId);
    if (source && source->requiresImport() && !itemId.isEmpty())
        importItems(source, {itemId});
}

} // namespace Vorn
