#pragma once

#include <QByteArray>
#include <QQuick3DGeometry>
#include <QQuick3DTextureData>

namespace Vorn {

// TextPageGeometry: the quads of every text face packed into one atlas page:
// per corner its position (render space), its place in the page (UV) and
// the face's opacity, 36 bytes, two triangles a face. GUI thread.
class TextPageGeometry : public QQuick3DGeometry
{
    Q_OBJECT

public:
    static constexpr int kStride = 36;

    explicit TextPageGeometry(QQuick3DObject *parent = nullptr);
    // setFaces: the vertex and index bytes and their bounds; empty clears.
    void setFaces(const QByteArray &vertices, const QByteArray &indices, const QVector3D &boundsMin,
                  const QVector3D &boundsMax);
    [[nodiscard]] int faceCount() const { return int(m_indexCount / 6); }
    // patchFace: the four vertices of one face written over in place from
    // its first vertex, the bounds grown to take them in.
    void patchFace(int firstVertex, const float *vertices);

private:
    qsizetype m_indexCount = 0;
};

// TextPageTexture: the pixels of one atlas page (premultiplied RGBA).
class TextPageTexture : public QQuick3DTextureData
{
    Q_OBJECT

public:
    explicit TextPageTexture(QQuick3DObject *parent = nullptr);
    void setPage(const QImage &image);
    // copyPage: the pixels of another page object (the bytes are shared).
    void copyPage(const TextPageTexture &other);
};

} // namespace Vorn
