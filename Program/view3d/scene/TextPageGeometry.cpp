#include "view3d/scene/TextPageGeometry.h"

#include <QImage>

#include <algorithm>

namespace Vorn {

TextPageGeometry::TextPageGeometry(QQuick3DObject *parent)
    : QQuick3DGeometry(parent)
{
}

void TextPageGeometry::setFaces(const QByteArray &vertices, const QByteArray &indices, const QVector3D &boundsMin,
                                const QVector3D &boundsMax)
{
    clear();
    m_indexCount = indices.size() / qsizetype(sizeof(quint32));
    if (!vertices.isEmpty() && !indices.isEmpty()) {
        setVertexData(vertices);
        setIndexData(indices);
        setStride(kStride);
        setBounds(boundsMin, boundsMax);
        setPrimitiveType(PrimitiveType::Triangles);
        addAttribute(Attribute::PositionSemantic, 0, Attribute::F32Type);
        addAttribute(Attribute::TexCoord0Semantic, 12, Attribute::F32Type);
        addAttribute(Attribute::ColorSemantic, 20, Attribute::F32Type);
        addAttribute(Attribute::IndexSemantic, 0, Attribute::U32Type);
    } else {
        setStride(kStride);
    }
    update();
}

void TextPageGeometry::patchFace(int firstVertex, const float *vertices)
{
    setVertexData(firstVertex * kStride, QByteArray::fromRawData(reinterpret_cast<const char *>(vertices), 4 * kStride));
    QVector3D lo = boundsMin(), hi = boundsMax();
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], vertices[c * 9 + k]);
            hi[k] = std::max(hi[k], vertices[c * 9 + k]);
        }
    }
    setBounds(lo, hi);
    update();
}

TextPageTexture::TextPageTexture(QQuick3DObject *parent)
    : QQuick3DTextureData(parent)
{
}

void TextPageTexture::setPage(const QImage &image)
{
    const QImage rgba = image.format() == QImage::Format_RGBA8888_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    setSize(rgba.size());
    setFormat(RGBA8);
    setHasTransparency(true);
    setTextureData(QByteArray(reinterpret_cast<const char *>(rgba.constBits()), qsizetype(rgba.sizeInBytes())));
}

void TextPageTexture::copyPage(const TextPageTexture &other)
{
    setSize(other.size());
    setFormat(other.format());
    setHasTransparency(other.hasTransparency());
    setTextureData(other.textureData());
}

} // namespace Vorn
