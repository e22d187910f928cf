#include "app/services/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace Vorn {

Qt::CaseSensitivity pathCaseSensitivity()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

QString untitledDocumentName(const QDateTime &when)
{
    return QStringLiteral("Untitled ") + when.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
}

QString untitledDocumentsDir()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + QStringLiteral("/Vorn Mirlow/Untitled"));
}

QString legacyUntitledDocumentsDir()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                           + QStringLiteral("/Untitled"));
}

QString untitledDocumentPath(const QString &name)
{
    const QString folder = untitledDocumentsDir();
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".VORN");
}

QString templatesDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/templates");
}

QString exampleProjectPath()
{
    return templatesDir() + QStringLiteral("/Example.VORN");
}

QStringList listTemplates()
{
    const QFileInfoList entries = QDir(templatesDir())
                                      .entryInfoList({QStringLiteral("*.VORN")}, QDir::Files,
                                                     QDir::Name | QDir::IgnoreCase);
    QStringList paths;
    QString example;
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().compare(QLatin1String("Example.VORN"), Qt::CaseInsensitive) == 0)
            example = entry.absoluteFilePath();
        else
            paths.append(entry.absoluteFilePath());
    }
    if (!example.isEmpty())
        paths.append(example);
    return paths;
}

QString templateDisplayName(const QString &templatePath)
{
    return QFileInfo(templatePath).completeBaseName();
}

QString copyTemplateToDocuments(const QString &templatePath, bool keepName)
{
    if (!QFileInfo::exists(templatePath))
        return QString();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/Vorn Mirlow");
    if (!QDir().mkpath(folder))
        return QString();
    const QString base = templateDisplayName(templatePath);
    QString target;
    if (keepName) {
        target = folder + QLatin1Char('/') + base + QStringLiteral(".VORN");
        if (QFileInfo::exists(target))
            return target;
    } else {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmm"));
        target = folder + QLatin1Char('/') + QStringLiteral("%1 %2.VORN").arg(base, stamp);
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = folder + QLatin1Char('/') + QStringLiteral("%1 %2 (%3).VORN").arg(base, stamp).arg(n);
    }
    if (!QFile::copy(templatePath, target))
        return QString();
    // Templates beside the program may be read-only; the copy is the user's.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return target;
}

bool exampleProjectShown()
{
    return QSettings().value(QStringLiteral("Beta/exampleShown"), false).toBool();
}

void markExampleProjectShown()
{
    QSettings settings;
    settings.setValue(QStringLiteral("Beta/exampleShown"), true);
    settings.sync();
}

} // namespace Vorn
