#include "io/export/sheets/SheetExportNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace Vorn {

QString sanitizeFileName(const QString &text)
{
    QString out = text;
    for (QChar &ch : out)
        if (QStringView(u"\\/:*?\"<>|").contains(ch))
            ch = u'_';
    return out.trimmed();
}

QString sheetFileExtension(int format)
{
    return format == 1 ? QStringLiteral("png") : format == 2 ? QStringLiteral("jpg") : QStringLiteral("pdf");
}

QStringList perSheetOutputPaths(const QStringList &sheetNames, const QString &outputPath, int format)
{
    const QFileInfo info(outputPath);
    const QDir folder(info.absolutePath());
    const QString base = info.completeBaseName();
    const QString ext = sheetFileExtension(format);
    QSet<QString> used;
    QStringList paths;
    for (const QString &sheet : sheetNames) {
        const QString name = sanitizeFileName(sheet);
        const QString stem = base.isEmpty() ? name : base + u'-' + name;
        QString candidate = stem;
        for (int n = 2; used.contains(candidate.toLower()); ++n)
            candidate = stem + QStringLiteral(" (%1)").arg(n);
        used.insert(candidate.toLower());
        paths.append(folder.filePath(candidate + u'.' + ext));
    }
    return paths;
}

} // namespace Vorn
