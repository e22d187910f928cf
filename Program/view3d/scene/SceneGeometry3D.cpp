#include "view3d/scene/SceneGeometry3D.h"

#include <QVector3D>

#include <QtQuick3D/private/qquick3dgeometry_p.h>

#include <algorithm>
#include <cstring>

namespace Vorn {

SceneGeometry3D::SceneGeometry3D(QQuick3DObject *parent)
    : QQuick3DGeometry(parent)
{
    // Qt Quick 3D divides by the stride of every geometry it syncs, shown or
    // not: an empty bucket keeps a valid one.
    setStride(40);
}

void SceneGeometry3D::setHasData(bool on)
{
    if (m_hasData == on)
        return;
    m_hasData = on;
    Q_EMIT hasDataChanged();
}

void SceneGeometry3D::setData(const QByteArray &vertexBytes, const QByteArray &indexBytes, bool lines,
                              const QVector3D &boundsMin, const QVector3D &boundsMax)
{
    if (vertexBytes.isEmpty() || indexBytes.isEmpty()) {
        clearData();
        return;
    }
    clear();
    m_lines = lines;
    m_stride = 40;
    setVertexData(vertexBytes);
    setIndexData(indexBytes);
    setStride(40);
    setBounds(boundsMin, boundsMax);
    setPrimitiveType(lines ? PrimitiveType::Lines : PrimitiveType::Triangles);
    addAttribute(Attribute::PositionSemantic, 0, Attribute::F32Type);
    addAttribute(Attribute::NormalSemantic, 12, Attribute::F32Type);
    addAttribute(Attribute::ColorSemantic, 24, Attribute::F32Type);
    addAttribute(Attribute::IndexSemantic, 0, Attribute::U32Type);
    update();
    setHasData(true);
}

void SceneGeometry3D::setEdgeQuadData(const QByteArray &vertexBytes, const QByteArray &indexBytes,
                                      const QVector3D &boundsMin, const QVector3D &boundsMax)
{
    if (vertexBytes.isEmpty() || indexBytes.isEmpty()) {
        clearData();
        return;
    }
    clear();
    m_lines = false;
    m_stride = 80;
    setVertexData(vertexBytes);
    setIndexData(indexBytes);
    setStride(80);
    setBounds(boundsMin, boundsMax);
    setPrimitiveType(PrimitiveType::Triangles);
    addAttribute(Attribute::PositionSemantic, 0, Attribute::F32Type);
    addAttribute(Attribute::NormalSemantic, 12, Attribute::F32Type);
    addAttribute(Attribute::TangentSemantic, 24, Attribute::F32Type);
    addAttribute(Attribute::BinormalSemantic, 36, Attribute::F32Type);
    addAttribute(Attribute::TexCoord0Semantic, 48, Attribute::F32Type);
    addAttribute(Attribute::TexCoord1Semantic, 56, Attribute::F32Type);
    addAttribute(Attribute::ColorSemantic, 64, Attribute::F32Type);
    addAttribute(Attribute::IndexSemantic, 0, Attribute::U32Type);
    update();
    setHasData(true);
}

void SceneGeometry3D::patchBytes(qsizetype vertexOffset, const void *vertices, qsizetype vertexSize,
                                 qsizetype indexOffset, const void *indices, qsizetype indexSize,
                                 const QVector3D &lo, const QVector3D &hi, bool shared)
{
    auto *d = static_cast<QQuick3DGeometryPrivate *>(QQuick3DObjectPrivate::get(this));
    const auto fits = [](const QByteArray &bytes, qsizetype at, qsizetype size) {
        return size > 0 && at >= 0 && at <= bytes.size() - size;
    };
    const bool writeVertices = fits(d->m_vertexBuffer, vertexOffset, vertexSize);
    const bool writeIndices = fits(d->m_indexBuffer, indexOffset, indexSize);
    if (shared) {
        // Written through the shared bytes: nothing is detached, and the
        // next sync hands the same bytes over again as changed.
        if (writeVertices)
            std::memcpy(const_cast<char *>(d->m_vertexBuffer.constData()) + vertexOffset, vertices, size_t(vertexSize));
        if (writeIndices)
            std::memcpy(const_cast<char *>(d->m_indexBuffer.constData()) + indexOffset, indices, size_t(indexSize));
        if (writeVertices || writeIndices)
            d->m_geometryChanged = true;
    } else {
        if (writeVertices)
            setVertexData(int(vertexOffset), QByteArray::fromRawData(static_cast<const char *>(vertices), vertexSize));
        if (writeIndices)
            setIndexData(int(indexOffset), QByteArray::fromRawData(static_cast<const char *>(indices), indexSize));
    }
    const QVector3D min = boundsMin(), max = boundsMax();
    const QVector3D grownMin(std::min(min.x(), lo.x()), std::min(min.y(), lo.y()), std::min(min.z(), lo.z()));
    const QVector3D grownMax(std::max(max.x(), hi.x()), std::max(max.y(), hi.y()), std::max(max.z(), hi.z()));
    if (grownMin != min || grownMax != max)
        setBounds(grownMin, grownMax);
    update();
}

void SceneGeometry3D::copyDataFrom(const SceneGeometry3D &other)
{
    if (!other.hasData()) {
        clearData();
        return;
    }
    if (other.stride() == 80)
        setEdgeQuadData(other.vertexBytes(), other.indexBytes(), other.boundsMin(), other.boundsMax());
    else
        setData(other.vertexBytes(), other.indexBytes(), other.isLines(), other.boundsMin(), other.boundsMax());
}

void SceneGeometry3D::clearData()
{
    clear();
    setStride(40);
    update();
    setHasData(false);
}

} // namespace Vorn
