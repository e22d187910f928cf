#include "app/DefaultDockLayout.h"

#include "ui/kit/DockStateXml.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Vorn {

QByteArray rescaleDockLayoutSizes(const QByteArray &xml, double horizontal, double vertical, bool *ok)
{
    QByteArray out;
    QXmlStreamReader reader(xml);
    QXmlStreamWriter writer(&out);
    std::vector<bool> splitters; // true for side by side
    bool docked = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::Invalid)
            break;
        if (reader.isStartElement()) {
            const auto name = reader.name();
            if (name == QLatin1String("Splitter"))
                splitters.push_back(reader.attributes().value(QLatin1String("Orientation")) == QLatin1String("|"));
            else if (name == QLatin1String("Container"))
                docked = reader.attributes().value(QLatin1String("Floating")) != QLatin1String("1");
            if (name == QLatin1String("Sizes") && !splitters.empty() && docked) {
                const double factor = splitters.back() ? horizontal : vertical;
                QString sizes;
                for (const QString &token : reader.readElementText().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    bool isInt = false;
                    const int value = token.toInt(&isInt);
                    const double scaled = std::round(double(isInt ? value : 0) * factor);
                    sizes += QString::number(qint64(std::max(0.0, scaled))) + QLatin1Char(' ');
                }
                writer.writeTextElement(QStringLiteral("Sizes"), sizes);
                continue;
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("Splitter") && !splitters.empty()) {
            splitters.pop_back();
        }
        writer.writeCurrentToken(reader);
    }
    if (reader.hasError()) {
        if (ok)
            *ok = false;
        return xml;
    }
    if (ok)
        *ok = true;
    return out;
}

QString nearestDockLayoutFile(const QSize &target, const QString &folder)
{
    QString chosen;
    qint64 bestH = 0;
    qint64 bestV = 0;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files);
    for (const QString &fileName : files) {
        QFile file(QDir(folder).filePath(fileName));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (bytes.isEmpty())
            continue;
        const QSize extent = dockLayoutExtent(dockStateXml(bytes));
        const qint64 h = extent.width() < 1 ? INT_MAX : std::llabs(qint64(extent.width()) - target.width());
        const qint64 v = extent.height() < 1 ? INT_MAX : std::llabs(qint64(extent.height()) - target.height());
        if (chosen.isEmpty() || h < bestH || (h == bestH && v < bestV)) {
            chosen = file.fileName();
            bestH = h;
            bestV = v;
        }
    }
    return chosen;
}

QByteArray chooseDefaultDockLayout(const QSize &target, const QString &folder)
{
    const QString path = nearestDockLayoutFile(target, folder);
    if (path.isEmpty())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray chosen = file.readAll();
    const QByteArray xml = dockStateXml(chosen);
    if (xml.isEmpty() || target.width() <= 0 || target.height() <= 0)
        return chosen;
    const QSize extent = dockLayoutExtent(xml);
    double horizontal = extent.width() >= 1 ? double(target.width()) / extent.width() : 0.0;
    double vertical = extent.height() >= 1 ? double(target.height()) / extent.height() : 0.0;
    if (extent.width() < 1 && extent.height() < 1)
        return chosen;
    if (extent.width() < 1)
        horizontal = vertical;
    if (extent.height() < 1)
        vertical = horizontal;
    bool ok = false;
    const QByteArray rescaled = rescaleDockLayoutSizes(xml, horizontal, vertical, &ok);
    return ok ? rescaled : chosen;
}

} // namespace Vorn
