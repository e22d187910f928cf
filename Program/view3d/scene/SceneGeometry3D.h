#pragma once

#include <QQuick3DGeometry>

namespace Vorn {

// SceneGeometry3D: a passive geometry bucket of the 3D scene. The host pushes
// finished vertex and index bytes into it: 40-byte scene vertices (position,
// normal, colour) as triangles or lines, or 80-byte hidden-line edge quads.
// The bytes are shared, never copied or read here. GUI thread only.
class SceneGeometry3D : public QQuick3DGeometry
{
    Q_OBJECT
    Q_PROPERTY(bool hasData READ hasData NOTIFY hasDataChanged)

public:
    explicit SceneGeometry3D(QQuick3DObject *parent = nullptr);

    [[nodiscard]] bool hasData() const { return m_hasData; }
    void setData(const QByteArray &vertexBytes, const QByteArray &indexBytes, bool lines, const QVector3D &boundsMin,
                 const QVector3D &boundsMax);
    void setEdgeQuadData(const QByteArray &vertexBytes, const QByteArray &indexBytes, const QVector3D &boundsMin,
                         const QVector3D &boundsMax);
    void clearData();
    // copyDataFrom: the same bytes (shared), bounds and kind as another item.
    void copyDataFrom(const SceneGeometry3D &other);
    // The bytes last pushed (for checks and the offscreen copy).
    [[nodiscard]] const QByteArray &vertexBytes() const { return m_vertexBytes; }
    [[nodiscard]] const QByteArray &indexBytes() const { return m_indexBytes; }
    [[nodiscard]] bool isLines() const { return m_lines; }
    [[nodiscard]] int stride() const { return m_stride; }

Q_SIGNALS:
    void hasDataChanged();

private:
    void setHasData(bool on);

    bool m_hasData = false;
    bool m_lines = false;
    int m_stride = 40;
    QByteArray m_vertexBytes;
    QByteArray m_indexBytes;
};

} // namespace Vorn
