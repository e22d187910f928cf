#include "view3d/scene/NavCubeFacetGeometry.h"

#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vorn {

bool sameFloatProperty(float a, float b)
{
    return std::abs(a - b) * 100000.0f <= std::min(std::abs(a), std::abs(b));
}

NavCubeFacetGeometry::NavCubeFacetGeometry(QQuick3DObject *parent)
    : QQuick3DGeometry(parent)
{
    rebuild();
}

void NavCubeFacetGeometry::setSizeU(float value)
{
    if (sameFloatProperty(m_sizeU, value))
        return;
    m_sizeU = value;
    rebuild();
    Q_EMIT facetChanged();
}

void NavCubeFacetGeometry::setSizeV(float value)
{
    if (sameFloatProperty(m_sizeV, value))
        return;
    m_sizeV = value;
    rebuild();
    Q_EMIT facetChanged();
}

void NavCubeFacetGeometry::setTriangle(bool on)
{
    if (m_triangle == on)
        return;
    m_triangle = on;
    rebuild();
    Q_EMIT facetChanged();
}

void NavCubeFacetGeometry::setApexUp(bool on)
{
    if (m_apexUp == on)
        return;
    m_apexUp = on;
    rebuild();
    Q_EMIT facetChanged();
}

void NavCubeFacetGeometry::setLines(bool on)
{
    if (m_lines == on)
        return;
    m_lines = on;
    rebuild();
    Q_EMIT facetChanged();
}

void NavCubeFacetGeometry::rebuild()
{
    const float hu = m_sizeU / 2.0f;
    const float hv = m_sizeV / 2.0f;
    std::vector<QVector3D> corners;
    if (!m_triangle)
        corners = {{-hu, -hv, 0.0f}, {hu, -hv, 0.0f}, {hu, hv, 0.0f}, {-hu, hv, 0.0f}};
    else if (m_apexUp)
        corners = {{-hu, -m_sizeV / 3.0f, 0.0f}, {hu, -m_sizeV / 3.0f, 0.0f}, {0.0f, 2.0f * m_sizeV / 3.0f, 0.0f}};
    else
        corners = {{hu, m_sizeV / 3.0f, 0.0f}, {-hu, m_sizeV / 3.0f, 0.0f}, {0.0f, -2.0f * m_sizeV / 3.0f, 0.0f}};
    QByteArray vertexBytes;
    vertexBytes.resize(qsizetype(corners.size() * 6 * sizeof(float)));
    auto *v = reinterpret_cast<float *>(vertexBytes.data());
    QVector3D lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (const QVector3D &c : corners) {
        *v++ = c.x();
        *v++ = c.y();
        *v++ = c.z();
        *v++ = 0.0f;
        *v++ = 0.0f;
        *v++ = 1.0f;
        lo = QVector3D(std::min(lo.x(), c.x()), std::min(lo.y(), c.y()), std::min(lo.z(), c.z()));
        hi = QVector3D(std::max(hi.x(), c.x()), std::max(hi.y(), c.y()), std::max(hi.z(), c.z()));
    }
    std::vector<quint32> indices;
    const quint32 n = quint32(corners.size());
    if (m_lines) {
        for (quint32 i = 1; i <= n; ++i) {
            indices.push_back(i - 1);
            indices.push_back(i % n);
        }
    } else {
        indices = {0, 1, 2};
        if (n == 4)
            indices.insert(indices.end(), {0, 2, 3});
    }
    clear();
    setStride(24);
    setBounds(lo, hi);
    setPrimitiveType(m_lines ? PrimitiveType::Lines : PrimitiveType::Triangles);
    addAttribute(Attribute::PositionSemantic, 0, Attribute::F32Type);
    addAttribute(Attribute::NormalSemantic, 12, Attribute::F32Type);
    addAttribute(Attribute::IndexSemantic, 0, Attribute::U32Type);
    setVertexData(vertexBytes);
    setIndexData(QByteArray(reinterpret_cast<const char *>(indices.data()), qsizetype(indices.size() * sizeof(quint32))));
    update();
}

} // namespace Vorn
