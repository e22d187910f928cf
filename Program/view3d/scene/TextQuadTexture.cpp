#include "view3d/scene/TextQuadTexture.h"

#include <QHash>
#include <QSize>

namespace Vorn {

namespace {

QHash<QString, QImage> &textQuadTextureCache()
{
    static QHash<QString, QImage> cache;
    return cache;
}

} // namespace

TextQuadTexture::TextQuadTexture(QQuick3DObject *parent)
    : QQuick3DTextureData(parent)
{
}

void TextQuadTexture::setKey(const QString &key)
{
    if (m_key == key)
        return;
    m_key = key;
    updateTexture();
    Q_EMIT keyChanged();
}

void TextQuadTexture::updateTexture()
{
    const QImage image = textQuadTextureCache().value(m_key);
    if (image.isNull()) {
        setSize(QSize(1, 1));
        setFormat(RGBA8);
        setTextureData(QByteArray(4, '\0'));
        return;
    }
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    setSize(rgba.size());
    setFormat(RGBA8);
    setHasTransparency(true);
    setTextureData(QByteArray(reinterpret_cast<const char *>(rgba.constBits()), qsizetype(rgba.sizeInBytes())));
}

void TextQuadTexture::storeImage(const QString &key, const QImage &image)
{
    textQuadTextureCache().insert(key, image);
}

void TextQuadTexture::clearImages()
{
    textQuadTextureCache().clear();
}

QImage TextQuadTexture::cachedImage(const QString &key)
{
    return textQuadTextureCache().value(key);
}

} // namespace Vorn
