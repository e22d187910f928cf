#pragma once

#include <QImage>
#include <QQuick3DTextureData>
#include <QString>

namespace Vorn {

// TextQuadTexture: the texture of one text face, read by key from the
// process-wide image cache that the scene rebuild fills. A key without an
// image shows one transparent pixel.
class TextQuadTexture : public QQuick3DTextureData
{
    Q_OBJECT
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)

public:
    explicit TextQuadTexture(QQuick3DObject *parent = nullptr);

    QString key() const { return m_key; }
    void setKey(const QString &key);
    void updateTexture();

    static void storeImage(const QString &key, const QImage &image);
    static void clearImages();
    static QImage cachedImage(const QString &key);

Q_SIGNALS:
    void keyChanged();

private:
    QString m_key;
};

} // namespace Vorn
