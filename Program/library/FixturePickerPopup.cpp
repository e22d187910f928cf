#include "library/FixturePickerPopup.h"

#include "library/LibrarySource.h"
#include "library/LibrarySourceRegistry.h"

namespace Vorn {

FixturePickerPopup::FixturePickerPopup(QWidget *parent)
    : PickerPopupBase(tr("Select Lighting Device"), tr("Search fixtures\u2026"), RowLayout::OneLine, parent)
{
}

void FixturePickerPopup::showAt(const QList<LibrarySource *> &sources, QWidget *anchor)
{
    m_entries.clear();
    QList<Row> rows;
    for (const SourcedLibraryItem &found : importableItemsOfKind(sources, QStringLiteral("Lighting Device"))) {
        m_entries.append({found.item.sourceId, found.item.id, found.item.name, found.item.folder});
        rows.append({found.item.sourceId, found.item.id, found.item.name, found.item.folder, {}, false});
    }
    showRows(rows, sources, ItemChanges::Follow, anchor);
}

void FixturePickerPopup::rowChosen(int entry)
{
    const Entry chosen = m_entries.value(entry);
    Q_EMIT fixtureChosen(chosen.sourceId, chosen.itemId, chosen.name);
}

} // namespace Vorn
