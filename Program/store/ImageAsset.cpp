#include "store/ImageAsset.h"

#include <QIcon>
#include <QPixmap>

namespace Vorn {

ImageAsset::ImageAsset(const QString &id, const QString &name, const QByteArray &data, const QString &mimeType,
                       int width, int height)
    : LibraryAsset(id, name), m_data(data), m_mimeType(mimeType), m_width(width), m_height(height)
{
}

ImageAsset::~ImageAsset() = default;

QString ImageAsset::kind() const
{
    return QStringLiteral("image");
}

QIcon ImageAsset::icon() const
{
    return QIcon(thumbnail(256));
}

QPixmap ImageAsset::thumbnail(int edge) const
{
    if (!m_thumbnailPixmap || m_thumbnailPixmap->isNull() || m_thumbnailEdge != edge) {
        QPixmap source;
        if (!source.loadFromData(m_data))
            return QPixmap();
        m_thumbnailPixmap =
            std::make_unique<QPixmap>(source.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_thumbnailEdge = edge;
    }
    return *m_thumbnailPixmap;
}

} // namespace Vorn
