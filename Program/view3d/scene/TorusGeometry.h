#pragma once

#include <QQuick3DGeometry>

namespace Vorn {

// TorusGeometry: a ring in the XZ plane around the Y axis (the rotate rings
// of the transform gizmo): 49 rings of 11 vertices, 960 triangles.
class TorusGeometry : public QQuick3DGeometry
{
    Q_OBJECT
    Q_PROPERTY(float ringRadius READ ringRadius WRITE setRingRadius NOTIFY ringChanged)
    Q_PROPERTY(float tubeRadius READ tubeRadius WRITE setTubeRadius NOTIFY ringChanged)

public:
    explicit TorusGeometry(QQuick3DObject *parent = nullptr);

    float ringRadius() const { return m_ringRadius; }
    float tubeRadius() const { return m_tubeRadius; }
    void setRingRadius(float value);
    void setTubeRadius(float value);
    Q_INVOKABLE void rebuild();

Q_SIGNALS:
    void ringChanged();

private:
    float m_ringRadius = 70.0f;
    float m_tubeRadius = 4.0f;
};

} // namespace Vorn
