#include "ui/panels/PatchItem.h"

#include <QTreeWidget>

#include <algorithm>
#include <charconv>
#include <vector>

namespace Vorn {

void PatchItem::setSortKey(int column, double key)
{
    if (column < 0 || column >= ColumnCount)
        return;
    const quint32 bit = 1u << column;
    if ((m_keyed & bit) && m_keys[size_t(column)] == key)
        return;
    m_keys[size_t(column)] = key;
    m_keyed |= bit;
    // A sorting table sorts again when it hears of a change in its column.
    if (treeWidget())
        emitDataChanged();
}

void PatchItem::setGhost(int column, std::shared_ptr<const GhostLook> look)
{
    if (column >= 0 && column < ColumnCount)
        m_ghosts[size_t(column)] = std::move(look);
}

void PatchItem::clearGhost(int column)
{
    if (column >= 0 && column < ColumnCount)
        m_ghosts[size_t(column)].reset();
}

bool PatchItem::isGhost(int column) const
{
    return column >= 0 && column < ColumnCount && m_ghosts[size_t(column)];
}

QString PatchItem::decimal(qint64 value)
{
    const auto make = [](qint64 number) {
        char digits[24];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
        return QString::fromLatin1(digits, end.ptr - digits);
    };
    // Made once each: a table of thousands of rows shows the same few hundred
    // numbers over and over.
    static std::vector<QString> shared(1024);
    if (value < 0 || value >= qint64(shared.size()))
        return make(value);
    QString &text = shared[size_t(value)];
    if (text.isNull())
        text = make(value);
    return text;
}

void PatchItem::setCellText(int column, const QString &text)
{
    if (column < 0 || column >= ColumnCount) {
        QTreeWidgetItem::setData(column, Qt::DisplayRole, text);
        return;
    }
    QString &kept = m_texts[size_t(column)];
    if (kept == text)
        return;
    kept = text;
    if (treeWidget())
        emitDataChanged();
}

void PatchItem::setData(int column, int role, const QVariant &value)
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || column < 0 || column >= ColumnCount) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    setCellText(column, value.toString());
}

QVariant PatchItem::data(int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column >= 0 && column < ColumnCount)
            return m_texts[size_t(column)];
        break;
    case SortKeyRole:
        if (column >= 0 && column < ColumnCount && (m_keyed & (1u << column)))
            return m_keys[size_t(column)];
        break;
    case Qt::UserRole:
        if (column == 2 && m_device)
            return QVariant::fromValue(quint64(quintptr(m_device)));
        break;
    case Qt::ForegroundRole:
        if (isGhost(column))
            return m_ghosts[size_t(column)]->brush;
        break;
    case Qt::FontRole:
        if (isGhost(column))
            return m_ghosts[size_t(column)]->font;
        break;
    default:
        break;
    }
    return QTreeWidgetItem::data(column, role);
}

bool PatchItem::lessThan(const QTreeWidgetItem &other, int column) const
{
    const auto *patch = dynamic_cast<const PatchItem *>(&other);
    const bool keyed = column >= 0 && column < ColumnCount && (m_keyed & (1u << column));
    // Without keys, by the shown text as a plain item compares it (case
    // sensitive), for the given column also outside a table.
    if (!keyed || !patch || !(patch->m_keyed & (1u << column)))
        return text(column) < other.text(column);
    const double a = m_keys[size_t(column)];
    const double b = patch->m_keys[size_t(column)];
    if (a != b)
        return a < b;
    return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
}

void PatchItem::sortRows(QList<QTreeWidgetItem *> &rows, int column, Qt::SortOrder order)
{
    struct Entry
    {
        double key = 0.0;
        bool keyed = false;
        const QString *text = nullptr;
        QTreeWidgetItem *row = nullptr;
    };
    const bool inRange = column >= 0 && column < ColumnCount;
    std::vector<Entry> entries;
    std::vector<QString> readTexts; // the texts of rows that are no PatchItem
    entries.reserve(size_t(rows.size()));
    readTexts.reserve(size_t(rows.size()));
    for (QTreeWidgetItem *row : std::as_const(rows)) {
        Entry entry;
        entry.row = row;
        const auto *patch = dynamic_cast<const PatchItem *>(row);
        if (patch && inRange) {
            entry.text = &patch->m_texts[size_t(column)];
            if (patch->m_keyed & (1u << column)) {
                entry.keyed = true;
                entry.key = patch->m_keys[size_t(column)];
            }
        } else {
            readTexts.push_back(row->text(column));
            entry.text = &readTexts.back();
        }
        entries.push_back(entry);
    }
    // The rule of lessThan, on the values read above.
    const auto less = [](const Entry &a, const Entry &b) {
        if (!a.keyed || !b.keyed)
            return *a.text < *b.text;
        if (a.key != b.key)
            return a.key < b.key;
        return *a.text != *b.text && a.text->compare(*b.text, Qt::CaseInsensitive) < 0;
    };
    if (order == Qt::DescendingOrder)
        std::stable_sort(entries.begin(), entries.end(), [&less](const Entry &a, const Entry &b) { return less(b, a); });
    else
        std::stable_sort(entries.begin(), entries.end(), less);
    for (size_t i = 0; i < entries.size(); ++i)
        rows[qsizetype(i)] = entries[i].row;
}

bool PatchItem::operator<(const QTreeWidgetItem &other) const
{
    return lessThan(other, treeWidget() ? treeWidget()->sortColumn() : 0);
}

} // namespace Vorn
