#pragma once

#include <QHash>
#include <QIconEngine>
#include <QPixmap>
#include <QString>

namespace Vorn {

// ThemedSvgIconEngine: a one-colour SVG icon whose ink is the current theme's
// icon colour, worked out when the icon is drawn rather than when it is made.
// Icons built once (a tool's action) so follow a theme change without anyone
// rebuilding them, and nothing is rendered until a widget shows the icon.
class ThemedSvgIconEngine : public QIconEngine
{
public:
    explicit ThemedSvgIconEngine(const QString &resourcePath);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;

private:
    QString m_path;
    // Rendered pixmaps by side, mode and theme, so a repaint costs no SVG work.
    QHash<QString, QPixmap> m_cache;
};

// The icon of the SVG resource in the theme's icon colour (see ThemedSvgIcon.h
// for the Light variants and which ink is recoloured).
QIcon themedSvgIconFollowingTheme(const QString &resourcePath);

} // namespace Vorn
