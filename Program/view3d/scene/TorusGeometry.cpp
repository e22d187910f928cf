#include "view3d/scene/TorusGeometry.h"

#include "view3d/scene/NavCubeFacetGeometry.h"

#include <QVector3D>

#include <cmath>
#include <numbers>
#include <vector>

namespace Vorn {

TorusGeometry::TorusGeometry(QQuick3DObject *parent)
    : QQuick3DGeometry(parent)
{
    rebuild();
}

void TorusGeometry::setRingRadius(float value)
{
    if (sameFloatProperty(m_ringRadius, value))
        return;
    m_ringRadius = value;
    rebuild();
    Q_EMIT ringChanged();
}

void TorusGeometry::setTubeRadius(float value)
{
    if (sameFloatProperty(m_tubeRadius, value))
        return;
    m_tubeRadius = value;
    rebuild();
    Q_EMIT ringChanged();
}

void TorusGeometry::rebuild()
{
    const double R = m_ringRadius;
    const double r = m_tubeRadius;
    std::vector<float> vertices;
    vertices.reserve(49 * 11 * 6);
    for (int k = 0; k <= 48; ++k) {
        const double u = double(k) * 2.0 * std::numbers::pi / 48.0;
        for (int j = 0; j <= 10; ++j) {
            const double v = double(j) * 2.0 * std::numbers::pi / 10.0;
            vertices.insert(vertices.end(),
                            {float((R + r * std::cos(v)) * std::cos(u)), float(r * std::sin(v)),
                             float((R + r * std::cos(v)) * std::sin(u)), float(std::cos(v) * std::cos(u)),
                             float(std::sin(v)), float(std::cos(v) * std::sin(u))});
        }
    }
    std::vector<quint32> indices;
    indices.reserve(48 * 10 * 6);
    for (int k = 0; k < 48; ++k) {
        for (int j = 0; j < 10; ++j) {
            const quint32 a = quint32(11 * k + j);
            indices.insert(indices.end(), {a, a + 11, a + 1, a + 1, a + 11, a + 12});
        }
    }
    clear();
    setStride(24);
    setBounds(QVector3D(float(-(R + r)), float(-r), float(-(R + r))), QVector3D(float(R + r), float(r), float(R + r)));
    setPrimitiveType(PrimitiveType::Triangles);
    addAttribute(Attribute::PositionSemantic, 0, Attribute::F32Type);
    addAttribute(Attribute::NormalSemantic, 12, Attribute::F32Type);
    addAttribute(Attribute::IndexSemantic, 0, Attribute::U32Type);
    setVertexData(QByteArray(reinterpret_cast<const char *>(vertices.data()), qsizetype(vertices.size() * sizeof(float))));
    setIndexData(QByteArray(reinterpret_cast<const char *>(indices.data()), qsizetype(indices.size() * sizeof(quint32))));
    update();
}

} // namespace Vorn
