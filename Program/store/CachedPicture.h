#pragma once

#include <QByteArray>
#include <QImage>

namespace Vorn {

// CachedPicture: a cached picture held decoded, as PNG bytes, or both. The missing
// form is made when first asked for and then kept beside the other, so a picture
// is decoded only when a view shows it and encoded only once, by the first save.
class CachedPicture
{
public:
    // Sets the decoded picture; the PNG bytes are made again when next needed.
    void setImage(const QImage &image);
    // Sets the PNG bytes; they are decoded when the picture is next asked for.
    void setPng(const QByteArray &png);
    // The PNG bytes, encoded from the picture on first use; empty without a picture.
    QByteArray pngBytes();

    QImage picture;
    QByteArray pngData;

protected:
    // The picture, decoded from pngData (format forced to PNG) when it is null;
    // with rgba the decoded picture is converted to RGBA8888 once. Null when there
    // is nothing to decode or the bytes are no PNG.
    QImage decoded(bool rgba);
};

} // namespace Vorn
