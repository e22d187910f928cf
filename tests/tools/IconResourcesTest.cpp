// Icon resources: every ":/icons/...svg" path that the program's sources name
// is compiled in and renders to visible pixels (the UI kit owns ":/icons/ui/",
// the tools ":/icons/tools/", and this executable links both), so a new
// reference without its file fails here instead of leaving a blank button and
// a warning at run time. Tool icons also have to stand out from the panel they
// sit on under both the Dark and the Light theme, as Vorn::themedSvgIcon draws
// them.

#include "ToolTestSupport.h"

#include "ui/kit/ThemeManager.h"
#include "tools/LineTool.h"
#include "ui/kit/ThemedSvgIcon.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Every icon resource path written in the program's sources, sorted.
QStringList iconResourcesNamedInProgram()
{
    static const QRegularExpression pattern(QStringLiteral(R"(:/icons/[A-Za-z0-9_./-]+\.svg)"));
    QSet<QString> paths;
    QDirIterator it(QStringLiteral(VORN_PROGRAM_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h"),
                                                              QStringLiteral("*.qml")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
            paths.insert(match.captured());
    }
    QStringList sorted(paths.begin(), paths.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The number of pixels of the icon, drawn on the background, whose lightness
// differs from the background's by at least 96 of 255.
int iconResourcesContrastingPixels(const QIcon &icon, const QColor &background, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, size, size));
    painter.end();
    int count = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            count += std::abs(image.pixelColor(x, y).lightness() - background.lightness()) >= 96 ? 1 : 0;
    return count;
}

} // namespace

TEST(IconResources, EveryIconTheProgramNamesIsCompiledInAndRenders)
{
    Vorn::Testing::toolTestApp();
    const QStringList paths = iconResourcesNamedInProgram();
    ASSERT_FALSE(paths.isEmpty()) << "no icon paths found under " << VORN_PROGRAM_SOURCE_DIR;

    QStringList faults;
    for (const QString &path : paths) {
        if (!QFile::exists(path)) {
            faults << path + QStringLiteral(": no such resource");
            continue;
        }
        QSvgRenderer renderer(path);
        if (!renderer.isValid()) {
            faults << path + QStringLiteral(": not a valid SVG");
            continue;
        }
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = qAlpha(image.pixel(x, y)) > 0;
        if (!inked)
            faults << path + QStringLiteral(": renders nothing");
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(IconResources, ToolIconsStandOutFromThePanelInBothThemes)
{
    Vorn::Testing::toolTestApp();
    Vorn::ThemeManager *themes = Vorn::ThemeManager::instance();
    const std::string saved(themes->palette.name.data(), size_t(themes->palette.name.size()));

    // The icon a tool carries is made once, before any theme change, and the
    // panels show it as it is: it has to follow the theme by itself.
    Vorn::LineTool line;
    QStringList faults;
    for (const char *theme : {"Dark", "Light"}) {
        themes->setTheme(theme);
        const QColor ink = themes->palette.iconColor;
        const QColor panel = themes->palette.panelBackground;
        const int toolContrasting = iconResourcesContrastingPixels(line.icon(), panel, 20);
        if (toolContrasting < 12)
            faults << QStringLiteral("the Line tool's own icon under %1: %2 contrasting pixels")
                          .arg(QLatin1String(theme))
                          .arg(toolContrasting);
        for (const QString &path : iconResourcesNamedInProgram()) {
            if (!path.startsWith(QLatin1String(":/icons/tools/")))
                continue;
            // The size of the mode buttons of the options bar, the smallest use.
            const int contrasting = iconResourcesContrastingPixels(Vorn::themedSvgIcon(path, ink, 20), panel, 20);
            if (contrasting < 12)
                faults << QStringLiteral("%1 under %2: %3 contrasting pixels")
                              .arg(path, QLatin1String(theme))
                              .arg(contrasting);
        }
    }
    themes->setTheme(saved);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
