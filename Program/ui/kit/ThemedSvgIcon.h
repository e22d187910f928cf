#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace Vorn {

// themedSvgIcon: an SVG resource as an icon of one square pixmap, size x size.
// Under the Light theme a tool icon under ":/icons/tools/" is taken from its
// variant under ":/icons/tools-light/" when there is one; the ink of one-colour
// icons ("currentColor", or the grey #c0c0c0 in any case) is painted in the
// colour given, without its alpha. A null icon when the file cannot be read or
// is no valid SVG. Nothing is cached: meant for building widgets and
// refreshing them after a theme change, not for painting.
QIcon themedSvgIcon(const QString &resourcePath, const QColor &colour, int size);

} // namespace Vorn
