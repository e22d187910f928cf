#include "view3d/scene/TexQuadGeometry.h"

#include <algorithm>

namespace Vorn {

TexQuadGeometry::TexQuadGeometry(QQuick3DObject *parent)
    : QQuick3DGeometry(parent)
{
    rebuild();
}

void TexQuadGeometry::setTl(const QVector3D &v)
{
    m_tl = v;
    rebuild();
    Q_EMIT cornersChanged();
}

void TexQuadGeometry::setTr(const QVector3D &v)
{
    m_tr = v;
    rebuild();
    Q_EMIT cornersChanged();
}

void TexQuadGeometry::setBl(const QVector3D &v)
{
    m_bl = v;
    rebuild();
    Q_EMIT cornersChanged();
}

void TexQuadGeometry::setBr(const QVector3D &v)
{
    m_br = v;
    rebuild();
    Q_EMIT cornersChanged();
}

void TexQuadGeometry::rebuild()
{
    const QVector3D n = QVector3D::crossProduct(m_tr - m_tl, m_bl - m_tl).normalized();
    const QVector3D corners[4] = {m_tl, m_tr, m_bl, m_br};
    const float uv[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    QByteArray vertexBytes;
    vertexBytes.resize(4 * 8 * qsizetype(sizeof(float)));
    auto *v = reinterpret_cast<float *>(vertexBytes.data());
    QVector3D lo = m_tl, hi = m_tl;
    for (int i = 0; i < 4; ++i) {
        const QVector3D &c = corners[i];
        *v++ = c.x();
        *v++ = c.y();
        *v++ = c.z();
        *v++ = n.x();
        *v++ = n.y();
        *v++ = n.z();
        *v++ = uv[i][0];
        *v++ = uv[i][1];
        lo = QVector3D(std::min(lo.x(), c.x()), std::min(lo.y(), c.y()), std::min(lo.z(), c.z()));
        hi = QVector3D(std::max(hi.x(), c.x()), std::max(hi.y(), c.y()), std::max(hi.z(), c.z()));
    }
    const quint32 indices[6] = {0, 1, 2, 1, 3, 2};
    clear();
    setStride(32);
    setBounds(lo, hi);
    setPrimitiveType(PrimitiveType::Triangles);
    addAttribute(Attribute::PositionSemantic, 0, Attribute::F32Type);
    addAttribute(Attribute::NormalSemantic, 12, Attribute::F32Type);
    addAttribute(Attribute::TexCoord0Semantic, 24, Attribute::F32Type);
    addAttribute(Attribute::IndexSemantic, 0, Attribute::U32Type);
    setVertexData(vertexBytes);
    setIndexData(QByteArray(reinterpret_cast<const char *>(indices), sizeof(indices)));
    update();
}

} // namespace Vorn
