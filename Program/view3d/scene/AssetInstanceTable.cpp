#include "view3d/scene/AssetInstanceTable.h"

#include <QVector4D>

#include <cstdio>

namespace Vorn {

AssetInstanceTable::AssetInstanceTable(QQuick3DObject *parent)
    : QQuick3DInstancing(parent)
{
}

QByteArray AssetInstanceTable::tableRows(const std::vector<InstancePlacement3D> &placements)
{
    QByteArray bytes;
    bytes.resize(qsizetype(placements.size() * sizeof(InstanceTableEntry)));
    auto *entries = reinterpret_cast<InstanceTableEntry *>(bytes.data());
    for (size_t i = 0; i < placements.size(); ++i) {
        const InstancePlacement3D &p = placements[i];
        entries[i] = calculateTableEntry(p.position, p.scale, p.eulerRotation, p.color, QVector4D());
    }
    return bytes;
}

void AssetInstanceTable::setInstances(const std::vector<InstancePlacement3D> &placements)
{
    setTable(tableRows(placements), int(placements.size()));
}

void AssetInstanceTable::setTableRows(const QByteArray &rows)
{
    setTable(rows, int(rows.size() / qsizetype(sizeof(InstanceTableEntry))));
}

void AssetInstanceTable::setInstanceMatrices(const std::vector<QMatrix4x4> &matrices)
{
    QByteArray bytes;
    bytes.resize(qsizetype(matrices.size() * sizeof(InstanceTableEntry)));
    auto *entries = reinterpret_cast<InstanceTableEntry *>(bytes.data());
    for (size_t i = 0; i < matrices.size(); ++i) {
        const QMatrix4x4 &m = matrices[i];
        entries[i] = {m.row(0), m.row(1), m.row(2), QVector4D(1.0f, 1.0f, 1.0f, 1.0f), QVector4D()};
    }
    setTable(bytes, int(matrices.size()));
}

void AssetInstanceTable::setTable(const QByteArray &bytes, int count)
{
    if (bytes.size() == m_table.size() && bytes == m_table)
        return;
    m_count = count;
    m_table = bytes;
    ++m_dirtyCount;
    markDirty();
}

void AssetInstanceTable::copyFrom(const AssetInstanceTable *other)
{
    if (!other)
        return;
    m_count = other->m_count;
    m_table = other->m_table;
    ++m_dirtyCount;
    markDirty();
}

QByteArray AssetInstanceTable::getInstanceBuffer(int *instanceCount)
{
    static const int diag = qEnvironmentVariableIntValue("VORN_3D_INSTANCING_DIAG");
    if (instanceCount)
        *instanceCount = m_count;
    if (diag != 0)
        std::fprintf(stderr, "[instancing-diag] getInstanceBuffer this=%p count=%d bytes=%d\n",
                     static_cast<void *>(this), m_count, int(m_table.size()));
    return m_table;
}

} // namespace Vorn
