#pragma once

#include "view3d/scene/InstancePlacement3D.h"

#include <QMatrix4x4>
#include <QQuick3DInstancing>

#include <vector>

namespace Vorn {

// AssetInstanceTable: the instance table of one instanced model: one 80-byte
// entry (3x4 transform, colour, zero custom data) per placement. Re-uploaded
// only when its bytes change.
class AssetInstanceTable : public QQuick3DInstancing
{
    Q_OBJECT

public:
    explicit AssetInstanceTable(QQuick3DObject *parent = nullptr);

    void setInstances(const std::vector<InstancePlacement3D> &placements);
    // tableRows: the table bytes of the placements, one entry each; tables
    // put together from parts kept apart join such bytes (setTableRows).
    [[nodiscard]] static QByteArray tableRows(const std::vector<InstancePlacement3D> &placements);
    void setTableRows(const QByteArray &rows);
    // setInstanceMatrices: one row per whole transform (any rotation, scale
    // or shear), opaque white.
    void setInstanceMatrices(const std::vector<QMatrix4x4> &matrices);
    void copyFrom(const AssetInstanceTable *other);
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] const QByteArray &tableBytes() const { return m_table; }
    // The times the table was marked dirty (checks of the upload rule).
    [[nodiscard]] int dirtyCount() const { return m_dirtyCount; }

protected:
    QByteArray getInstanceBuffer(int *instanceCount) override;

private:
    void setTable(const QByteArray &bytes, int count);

    int m_count = 0;
    QByteArray m_table;
    int m_dirtyCount = 0;
};

} // namespace Vorn
