#pragma once

#include <QQuick3DGeometry>
#include <QVector3D>

namespace Vorn {

// TexQuadGeometry: a textured quad through four corners (top-left,
// top-right, bottom-left, bottom-right), for text faces and images.
class TexQuadGeometry : public QQuick3DGeometry
{
    Q_OBJECT
    Q_PROPERTY(QVector3D tl READ tl WRITE setTl NOTIFY cornersChanged)
    Q_PROPERTY(QVector3D tr READ tr WRITE setTr NOTIFY cornersChanged)
    Q_PROPERTY(QVector3D bl READ bl WRITE setBl NOTIFY cornersChanged)
    Q_PROPERTY(QVector3D br READ br WRITE setBr NOTIFY cornersChanged)

public:
    explicit TexQuadGeometry(QQuick3DObject *parent = nullptr);

    QVector3D tl() const { return m_tl; }
    QVector3D tr() const { return m_tr; }
    QVector3D bl() const { return m_bl; }
    QVector3D br() const { return m_br; }
    void setTl(const QVector3D &v);
    void setTr(const QVector3D &v);
    void setBl(const QVector3D &v);
    void setBr(const QVector3D &v);
    void rebuild();

Q_SIGNALS:
    void cornersChanged();

private:
    QVector3D m_tl, m_tr, m_bl, m_br;
};

} // namespace Vorn
