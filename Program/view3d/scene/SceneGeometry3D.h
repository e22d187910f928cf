#pragma once

#include <QQuick3DGeometry>

namespace Vorn {

// SceneGeometry3D: a passive geometry bucket of the 3D scene. The host pushes
// finished vertex and index bytes into it: 40-byte scene vertices (position,
// normal, colour) as triangles or lines, or 80-byte hidden-line edge quads.
// The bytes are shared, never copied or read here, and may be written over
// in place. GUI thread only.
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
    // patchBytes: bytes of the pushed data written over from the given byte
    // offsets (a size of 0 writes nothing, a range past the end nothing
    // either), and the bounds grown to take in lo..hi. With `shared` the
    // bytes are written where they lie, also under the references that the
    // scene's render side keeps from its last sync, which must not be
    // reading them now (see RenderFrameGuard); without it the item's data is
    // first made its own, a copy when a frame still holds it.
    void patchBytes(qsizetype vertexOffset, const void *vertices, qsizetype vertexSize, qsizetype indexOffset,
                    const void *indices, qsizetype indexSize, const QVector3D &lo, const QVector3D &hi,
                    bool shared = false);
    // The bytes last pushed (for checks and the offscreen copy); shared.
    [[nodiscard]] QByteArray vertexBytes() const { return vertexData(); }
    [[nodiscard]] QByteArray indexBytes() const { return indexData(); }
    [[nodiscard]] bool isLines() const { return m_lines; }
    [[nodiscard]] int stride() const { return m_stride; }

Q_SIGNALS:
    void hasDataChanged();

private:
    void setHasData(bool on);

    bool m_hasData = false;
    bool m_lines = false;
    int m_stride = 40;
};

} // namespace Vorn
