// LibraryPanel: content the user brings into the drawing (an import, a
// picture) lands in the folder of the document's library they are looking
// at, instead of its root.

#include "libraryui/LibraryPanel.h"

#include "library/DocumentSource.h"
#include "scene/data/Document.h"
#include "scene/data/TitleBlockLayout.h"
#include "store/DocumentAssetStore.h"
#include "store/LibraryOrganisation.h"

#include <QTreeWidget>

namespace Vorn {

QSet<QString> LibraryPanel::documentLibraryIds() const
{
    QSet<QString> ids;
    if (m_document) {
        for (const auto &owned : m_document->objects()) {
            const DocumentObject *object = owned.get();
            if (object->typeName() == QLatin1String("Asset") || qobject_cast<const TitleBlockLayout *>(object))
                ids.insert(object->id().toString());
        }
    }
    if (m_assetStore) {
        for (const AssetRecord &record : m_assetStore->assetIds())
            ids.insert(record.id);
    }
    return ids;
}

LibraryPanel::DocumentSelection LibraryPanel::captureDocumentSelection() const
{
    if (!m_document || !m_organisation || !m_documentSource || isClosed() || !isVisible() || !m_tree)
        return {};
    const QTreeWidgetItem *node = m_tree->currentItem();
    if (!node || !node->data(0, TreeCollectionRole).toString().isEmpty()
        || node->data(0, TreeSourceIdRole).toString() != m_documentSource->id())
        return {};
    const QString folder = node->data(0, TreeFolderPathRole).toString();
    if (folder.isEmpty())
        return {};
    return {m_document, folder, documentLibraryIds()};
}

void LibraryPanel::restoreDocumentSelection(const DocumentSelection &selection)
{
    if (selection.folder.isEmpty() || !selection.document || selection.document != m_document || !m_organisation)
        return;
    bool moved = false;
    for (const QString &id : documentLibraryIds()) {
        // Only what is new and has no place of its own yet.
        if (selection.ids.contains(id) || !m_organisation->itemFolder(id).isEmpty())
            continue;
        m_organisation->setItemFolder(id, selection.folder);
        moved = true;
    }
    if (moved)
        m_documentSource->refresh();
}

} // namespace Vorn
