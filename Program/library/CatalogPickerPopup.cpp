#include "library/CatalogPickerPopup.h"

#include "library/LibrarySource.h"
#include "library/LibrarySourceRegistry.h"

namespace Vorn {

CatalogPickerPopup::CatalogPickerPopup(Config config, QWidget *parent)
    : PickerPopupBase(config.title, config.placeholder, RowLayout::TwoLines, parent)
    , m_kind(std::move(config.kind))
    , m_filter(std::move(config.filter))
{
}

void CatalogPickerPopup::showAt(const QList<LibrarySource *> &sources, QWidget *anchor)
{
    m_entries.clear();
    QList<Row> rows;
    for (const SourcedLibraryItem &found : importableItemsOfKind(sources, m_kind)) {
        const QString json = found.source->geometryJson(found.item.id);
        if (m_filter && !m_filter(json))
            continue;
        m_entries.append({found.item.sourceId, found.item.id, found.item.name, found.item.folder, json});
        rows.append({found.item.sourceId, found.item.id, found.item.name, found.item.folder, {}, false});
    }
    showRows(rows, sources, ItemChanges::Ignore, anchor);
}

void CatalogPickerPopup::rowChosen(int entry)
{
    const Entry chosen = m_entries.value(entry);
    Q_EMIT itemChosen(chosen.sourceId, chosen.itemId, chosen.geometryJson, chosen.name);
}

} // namespace Vorn
