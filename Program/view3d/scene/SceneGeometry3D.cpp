#include "view3d/scene/SceneGeometry3D.h"

#include <QVector3D>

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
    m_vertexBytes = vertexBytes;
    m_indexBytes = indexBytes;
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
    m_vertexBytes = vertexBytes;
    m_indexBytes = indexBytes;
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
    m_vertexBytes.clear();
    m_indexBytes.clear();
    update();
    setHasData(false);
}

} // namespace Vorn
