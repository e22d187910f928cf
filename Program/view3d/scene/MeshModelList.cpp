#include "view3d/scene/MeshModelList.h"

namespace Vorn {

bool MeshModelRow::sameTransform(const MeshModelRow &other) const
{
    const float a[10] = {position.x(), position.y(), position.z(), rotation.scalar(), rotation.x(), rotation.y(),
                         rotation.z(), scale.x(), scale.y(), scale.z()};
    const float b[10] = {other.position.x(), other.position.y(), other.position.z(), other.rotation.scalar(),
                         other.rotation.x(), other.rotation.y(), other.rotation.z(), other.scale.x(),
                         other.scale.y(), other.scale.z()};
    for (int i = 0; i < 10; ++i) {
        if (!(a[i] == b[i]))
            return false;
    }
    return true;
}

MeshModelList::MeshModelList(QObject *parent)
    : QAbstractListModel(parent)
{
}

int MeshModelList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MeshModelList::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    const MeshModelRow &r = m_rows[size_t(row)];
    switch (role) {
    case UrlRole:
        return r.url;
    case PositionRole:
        return r.position;
    case RotationRole:
        return r.rotation;
    case ScaleRole:
        return r.scale;
    case ObjectIdRole:
        return r.objectId;
    case SelectedRole:
        return r.selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> MeshModelList::roleNames() const
{
    return {{UrlRole, "url"},           {PositionRole, "position"}, {RotationRole, "rotation"},
            {ScaleRole, "scale"},       {ObjectIdRole, "objectId"}, {SelectedRole, "selected"}};
}

void MeshModelList::setRows(const std::vector<MeshModelRow> &newRows)
{
    static const QList<int> transformRoles{PositionRole, RotationRole, ScaleRole};
    const auto copyTransform = [&](size_t at, const MeshModelRow &from) {
        MeshModelRow &row = m_rows[at];
        row.position = from.position;
        row.rotation = from.rotation;
        row.scale = from.scale;
        const QModelIndex changed = index(int(at));
        Q_EMIT dataChanged(changed, changed, transformRoles);
    };

    bool samePlaces = newRows.size() == m_rows.size();
    for (size_t i = 0; samePlaces && i < newRows.size(); ++i)
        samePlaces = m_rows[i].objectId == newRows[i].objectId && m_rows[i].url == newRows[i].url;
    if (samePlaces) {
        for (size_t i = 0; i < newRows.size(); ++i) {
            if (!m_rows[i].sameTransform(newRows[i]))
                copyTransform(i, newRows[i]);
        }
        return;
    }

    QSet<QString> selected;
    for (const MeshModelRow &row : m_rows) {
        if (row.selected)
            selected.insert(row.objectId);
    }
    QSet<QString> newKeys;
    newKeys.reserve(qsizetype(newRows.size()));
    for (const MeshModelRow &row : newRows)
        newKeys.insert(row.key());

    size_t i = 0;
    while (i < m_rows.size()) {
        if (newKeys.contains(m_rows[i].key())) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j + 1 < m_rows.size() && !newKeys.contains(m_rows[j + 1].key()))
            ++j;
        beginRemoveRows(QModelIndex(), int(i), int(j));
        m_rows.erase(m_rows.begin() + qsizetype(i), m_rows.begin() + qsizetype(j + 1));
        endRemoveRows();
    }

    size_t r = 0;
    size_t n = 0;
    while (n < newRows.size()) {
        if (r < m_rows.size() && newRows[n].key() == m_rows[r].key()) {
            if (!m_rows[r].sameTransform(newRows[n]))
                copyTransform(r, newRows[n]);
            ++r;
            ++n;
            continue;
        }
        size_t t = n;
        while (t < newRows.size() && (r >= m_rows.size() || newRows[t].key() != m_rows[r].key()))
            ++t;
        beginInsertRows(QModelIndex(), int(r), int(r + (t - n)) - 1);
        std::vector<MeshModelRow> inserted(newRows.begin() + qsizetype(n), newRows.begin() + qsizetype(t));
        for (MeshModelRow &row : inserted)
            row.selected = selected.contains(row.objectId);
        m_rows.insert(m_rows.begin() + qsizetype(r), inserted.begin(), inserted.end());
        endInsertRows();
        r += t - n;
        n = t;
    }
    if (r < m_rows.size()) {
        beginRemoveRows(QModelIndex(), int(r), int(m_rows.size()) - 1);
        m_rows.erase(m_rows.begin() + qsizetype(r), m_rows.end());
        endRemoveRows();
    }
}

void MeshModelList::setSelectedIds(const QSet<QString> &ids)
{
    static const QList<int> selectedRole{SelectedRole};
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const bool want = ids.contains(m_rows[i].objectId);
        if (m_rows[i].selected == want)
            continue;
        m_rows[i].selected = want;
        const QModelIndex changed = index(int(i));
        Q_EMIT dataChanged(changed, changed, selectedRole);
    }
}

} // namespace Vorn
