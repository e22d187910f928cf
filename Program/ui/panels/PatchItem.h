#pragma once

#include <QBrush>
#include <QFont>
#include <QTreeWidgetItem>

#include <array>
#include <memory>

namespace Vorn {

class DocumentObject;

// PatchItem: one row of the DMX patch table. Its cells answer, besides what
// was set on them (the shown texts are kept as plain strings):
// - Qt::UserRole + 1: the sort key of a sortable cell;
// - Qt::UserRole of column 2: the row's device, a non-owning handle (the
//   pointer as an unsigned 64-bit integer);
// - Qt::ForegroundRole and Qt::FontRole of a ghost cell: the ghost's colour
//   and italic font.
// These are kept as plain members rather than stored values: a table of many
// thousand rows is filled, sorted and previewed without a variant per cell.
// Rows compare by the key of the table's sort column as numbers (ties by the
// cell text, ignoring case), and by the shown text where a cell has no key
// (the name and mode columns).
class PatchItem : public QTreeWidgetItem
{
public:
    static constexpr int SortKeyRole = Qt::UserRole + 1;
    static constexpr int ColumnCount = 10;

    PatchItem() = default;

    void setDevice(DocumentObject *device) { m_device = device; }
    DocumentObject *device() const { return m_device; }

    // Sets the cell's sort key; a changed key of a row in a table is announced.
    void setSortKey(int column, double key);

    // How a ghost cell looks; one look is shared by the cells of a preview.
    struct GhostLook
    {
        QBrush brush;
        QFont font;
    };

    // Shows the cell as a ghost in the look given, or as itself.
    void setGhost(int column, std::shared_ptr<const GhostLook> look);
    void clearGhost(int column);
    bool isGhost(int column) const;

    QVariant data(int column, int role) const override;
    // The shown text (Qt::DisplayRole and Qt::EditRole) is kept here; a
    // changed text of a row in a table is announced. Other roles as usual.
    void setData(int column, int role, const QVariant &value) override;

    // Sets the shown text without a variant: setData's Qt::DisplayRole.
    void setCellText(int column, const QString &text);

    // A number as the table shows it: plain decimal. The small numbers of a
    // patch (universes, addresses, footprints) share their texts. GUI thread.
    static QString decimal(qint64 value);

    // The comparison of operator< for a given column (usable before the item
    // is in a table).
    bool lessThan(const QTreeWidgetItem &other, int column) const;
    bool operator<(const QTreeWidgetItem &other) const override;

    // Sorts rows that are not in a table yet (stably) as a table sorting by
    // the column would, reading each key and text once.
    static void sortRows(QList<QTreeWidgetItem *> &rows, int column, Qt::SortOrder order);

private:
    DocumentObject *m_device = nullptr;
    std::array<QString, ColumnCount> m_texts;
    std::array<double, ColumnCount> m_keys{};
    quint32 m_keyed = 0; // one bit per column that has a key
    std::array<std::shared_ptr<const GhostLook>, ColumnCount> m_ghosts; // null: no ghost
};

} // namespace Vorn
