#include "ui/kit/ThemedSvgIcon.h"

#include "ui/kit/ThemeManager.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace Vorn {

QIcon themedSvgIcon(const QString &resourcePath, const QColor &colour, int size)
{
    static const QString toolsPrefix = QStringLiteral(":/icons/tools/");
    QString path = resourcePath;
    if (ThemeManager::instance()->palette.name == QLatin1String("Light") && path.startsWith(toolsPrefix)) {
        const QString light = QStringLiteral(":/icons/tools-light/") + path.mid(toolsPrefix.size());
        if (QFile::exists(light))
            path = light;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QIcon();
    QString svg = QString::fromUtf8(file.readAll());
    const QString ink = colour.name(QColor::HexRgb);
    svg.replace(QStringLiteral("currentColor"), ink, Qt::CaseSensitive);
    svg.replace(QStringLiteral("#c0c0c0"), ink, Qt::CaseInsensitive);

    QSvgRenderer renderer(svg.toUtf8());
    if (!renderer.isValid() || size <= 0)
        return QIcon();
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    return QIcon(pixmap);
}

} // namespace Vorn
