#pragma once

#include "store/LibraryAsset.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QPixmap;

namespace Vorn {

// ImageAsset: the one concrete asset class, used for every payload: raster images
// and raw files alike (PDF pages, GDTF fixtures, 3D models). The payload bytes are
// kept exactly as received and never change after creation, so holders may read
// them while the store lets go. Raw payloads have width and height 0.
class ImageAsset : public LibraryAsset
{
public:
    ImageAsset(const QString &id, const QString &name, const QByteArray &data, const QString &mimeType, int width,
               int height);
    ~ImageAsset() override;

    QString kind() const override;
    // The thumbnail at edge length 256.
    QIcon icon() const override;

    QByteArray data() const { return m_data; }
    QString mimeType() const { return m_mimeType; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // thumbnail: the picture scaled to fit an edge x edge square (aspect kept,
    // smooth), cached for the most recent edge length only. A payload that is no
    // image gives a null pixmap and is tried again on the next call. Needs a
    // QGuiApplication, like every QPixmap.
    QPixmap thumbnail(int edge) const;

private:
    QByteArray m_data;
    QString m_mimeType;
    int m_width = 0;
    int m_height = 0;
    // Made on the first request only: a QPixmap cannot even be constructed without
    // a GUI application, and the store also runs headless (merges, tests, benches).
    mutable std::unique_ptr<QPixmap> m_thumbnailPixmap;
    mutable int m_thumbnailEdge = 0;
};

} // namespace Vorn
