#pragma once

#include <QQuick3DGeometry>

namespace Vorn {

// NavCubeFacetGeometry: one facet of the navigation cube: a rectangle or a
// triangle in its own XY plane (normal +Z), filled or as its outline.
class NavCubeFacetGeometry : public QQuick3DGeometry
{
    Q_OBJECT
    Q_PROPERTY(float sizeU READ sizeU WRITE setSizeU NOTIFY facetChanged)
    Q_PROPERTY(float sizeV READ sizeV WRITE setSizeV NOTIFY facetChanged)
    Q_PROPERTY(bool triangle READ triangle WRITE setTriangle NOTIFY facetChanged)
    Q_PROPERTY(bool apexUp READ apexUp WRITE setApexUp NOTIFY facetChanged)
    Q_PROPERTY(bool lines READ lines WRITE setLines NOTIFY facetChanged)

public:
    explicit NavCubeFacetGeometry(QQuick3DObject *parent = nullptr);

    float sizeU() const { return m_sizeU; }
    float sizeV() const { return m_sizeV; }
    bool triangle() const { return m_triangle; }
    bool apexUp() const { return m_apexUp; }
    bool lines() const { return m_lines; }
    void setSizeU(float value);
    void setSizeV(float value);
    void setTriangle(bool on);
    void setApexUp(bool on);
    void setLines(bool on);
    Q_INVOKABLE void rebuild();

Q_SIGNALS:
    void facetChanged();

private:
    float m_sizeU = 10.0f;
    float m_sizeV = 10.0f;
    bool m_triangle = false;
    bool m_apexUp = true;
    bool m_lines = false;
};

// sameFloatProperty: the relative fuzzy comparison of the generated
// geometries' float properties: |a - b| * 100000 <= min(|a|, |b|).
bool sameFloatProperty(float a, float b);

} // namespace Vorn
