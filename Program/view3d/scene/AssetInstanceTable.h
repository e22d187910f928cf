#pragma once

#include "view3d/scene/InstancePlacement3D.h"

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
    void copyFrom(const AssetInstanceTable *other);
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] const QByteArray &tableBytes() const { return m_table; }
    // The times the table was marked dirty (checks of the upload rule).
    [[nodiscard]] int dirtyCount() const { return m_dirtyCount; }

protected:
    QByteArray getInstanceBuffer(int *instanceCount) override;

private:
    int m_count = 0;
    QByteArray m_table;
    int m_dirtyCount = 0;
};

} // namespace Vorn
