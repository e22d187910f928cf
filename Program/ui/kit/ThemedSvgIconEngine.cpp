#include "ui/kit/ThemedSvgIconEngine.h"

#include "ui/kit/ThemeManager.h"
#include "ui/kit/ThemedSvgIcon.h"

#include <QPainter>

namespace Vorn {

ThemedSvgIconEngine::ThemedSvgIconEngine(const QString &resourcePath)
    : m_path(resourcePath)
{
}

void ThemedSvgIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), drawn);
}

QPixmap ThemedSvgIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    const int side = qMin(size.width(), size.height());
    if (side <= 0)
        return QPixmap();
    const UiTheme::Palette &palette = ThemeManager::instance()->palette;
    QColor ink = mode == QIcon::Disabled ? palette.panelTextMuted : palette.iconColor;
    const QString cacheKey =
        QStringLiteral("%1/%2/%3/%4").arg(side).arg(int(mode)).arg(palette.name).arg(ink.rgba());
    auto found = m_cache.constFind(cacheKey);
    if (found != m_cache.constEnd())
        return *found;
    const QPixmap rendered = themedSvgIcon(m_path, ink, side).pixmap(side, side);
    m_cache.insert(cacheKey, rendered);
    return rendered;
}

QIconEngine *ThemedSvgIconEngine::clone() const
{
    return new ThemedSvgIconEngine(m_path);
}

QString ThemedSvgIconEngine::key() const
{
    return QStringLiteral("VornThemedSvg");
}

QIcon themedSvgIconFollowingTheme(const QString &resourcePath)
{
    return QIcon(new ThemedSvgIconEngine(resourcePath));
}

} // namespace Vorn
