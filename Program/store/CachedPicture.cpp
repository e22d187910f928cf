#include "store/CachedPicture.h"

#include <QBuffer>

namespace Vorn {

void CachedPicture::setImage(const QImage &image)
{
    picture = image;
    pngData.clear();
}

void CachedPicture::setPng(const QByteArray &png)
{
    pngData = png;
    picture = QImage();
}

QByteArray CachedPicture::pngBytes()
{
    if (pngData.isEmpty() && !picture.isNull()) {
        QBuffer buffer(&pngData);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG", -1))
            pngData.clear();
    }
    return pngData;
}

QImage CachedPicture::decoded(bool rgba)
{
    if (picture.isNull() && !pngData.isEmpty()) {
        QImage image = QImage::fromData(pngData, "PNG");
        if (rgba && !image.isNull())
            image.convertTo(QImage::Format_RGBA8888);
        picture = image;
    }
    return picture;
}

} // namespace Vorn
