#include "app/services/AppSettings.h"

#include "app/services/AppPaths.h"
#include "app/services/SettingsArray.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace Vorn {

namespace {

// One persisted field: its "Group/key" and how it reads and writes the record.
struct AppSettingsField
{
    const char *key;
    QVariant (*get)(const AppSettings &);
    void (*set)(AppSettings &, const QVariant &);
};

#define VORN_APP_SETTINGS_FIELD(KEY, MEMBER, CONVERT)                                                          \
    AppSettingsField                                                                                           \
    {                                                                                                          \
        KEY, [](const AppSettings &s) { return QVariant(s.MEMBER); },                                          \
            [](AppSettings &s, const QVariant &v) { s.MEMBER = v.CONVERT(); }                                  \
    }

// In the group order of the file: Snapping, Document, Import, Graphics,
// Disclaimer, Mcp. The recent files and the backend name are handled apart.
const AppSettingsField kAppSettingsFields[] = {
    VORN_APP_SETTINGS_FIELD("Snapping/enabled", snapping.enabled, toBool),
    VORN_APP_SETTINGS_FIELD("Snapping/endpoints", snapping.endpoints, toBool),
    VORN_APP_SETTINGS_FIELD("Snapping/intersections", snapping.intersections, toBool),
    VORN_APP_SETTINGS_FIELD("Snapping/midpoints", snapping.midpoints, toBool),
    VORN_APP_SETTINGS_FIELD("Snapping/onLine", snapping.onLine, toBool),
    VORN_APP_SETTINGS_FIELD("Snapping/endpointStrength", snapping.endpointStrength, toDouble),
    VORN_APP_SETTINGS_FIELD("Snapping/intersectionStrength", snapping.intersectionStrength, toDouble),
    VORN_APP_SETTINGS_FIELD("Snapping/midpointStrength", snapping.midpointStrength, toDouble),
    VORN_APP_SETTINGS_FIELD("Snapping/onLineStrength", snapping.onLineStrength, toDouble),
    VORN_APP_SETTINGS_FIELD("Document/lastFilePath", lastFilePath, toString),
    VORN_APP_SETTINGS_FIELD("Document/autoloadLastFile", autoloadLastFile, toBool),
    VORN_APP_SETTINGS_FIELD("Document/autosaveOnClose", autosaveOnClose, toBool),
    VORN_APP_SETTINGS_FIELD("Document/maxSavedUndoSteps", maxSavedUndoSteps, toInt),
    VORN_APP_SETTINGS_FIELD("Import/compressedDwgImport", compressedDwgImport, toBool),
    VORN_APP_SETTINGS_FIELD("Disclaimer/dismissedVersion", dismissedVersion, toInt),
    VORN_APP_SETTINGS_FIELD("Mcp/serverEnabled", mcpServerEnabled, toBool),
};

#undef VORN_APP_SETTINGS_FIELD

// The list is kept at ten entries; a file edited by hand may hold more, which
// load keeps, but a longer list than this is damage, not history.
constexpr int kRecentFilesReadLimit = 100;

const QString &appSettingsRecentKey()
{
    static const QString key = QStringLiteral("Document/RecentFiles");
    return key;
}

const QString &appSettingsBackendKey()
{
    static const QString key = QStringLiteral("Graphics/rhiBackend");
    return key;
}

std::unique_ptr<QSettings> appSettingsOpen()
{
    return std::make_unique<QSettings>(configIniPath(), QSettings::IniFormat);
}

// What this copy would write, key by key.
QVariantMap appSettingsValues(const AppSettings &settings)
{
    QVariantMap values;
    for (const AppSettingsField &field : kAppSettingsFields)
        values.insert(QString::fromLatin1(field.key), field.get(settings));
    values.insert(appSettingsRecentKey(), settings.recentFiles);
    values.insert(appSettingsBackendKey(), graphicsApiName(settings.rhiBackend));
    return values;
}

QStringList appSettingsReadRecent(QSettings &ini)
{
    QStringList files;
    ini.beginGroup(QStringLiteral("Document"));
    const int size = settingsArrayReadSize(ini, QStringLiteral("RecentFiles"), kRecentFilesReadLimit);
    ini.beginReadArray(QStringLiteral("RecentFiles"));
    for (int i = 0; i < size; ++i) {
        ini.setArrayIndex(i);
        files.append(ini.value(QStringLiteral("path")).toString());
    }
    ini.endArray();
    ini.endGroup();
    return files;
}

void appSettingsWriteRecent(QSettings &ini, const QStringList &files)
{
    ini.beginGroup(QStringLiteral("Document"));
    ini.remove(QStringLiteral("RecentFiles"));
    ini.beginWriteArray(QStringLiteral("RecentFiles"), int(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        ini.setArrayIndex(i);
        ini.setValue(QStringLiteral("path"), files[i]);
    }
    ini.endArray();
    ini.endGroup();
}

// The status of a parse of the file as it is on disk now. QSettings keeps one
// parse per path for the whole process and reports a parse error only to the
// instance that parsed, so asking a new QSettings on the same path says
// nothing once anything has read the file. The bytes are parsed under a path
// of their own instead, by the same INI reader.
QSettings::Status appSettingsFileStatus(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSettings::AccessError;
    const QByteArray bytes = file.readAll();
    QTemporaryDir folder;
    if (!folder.isValid())
        return QSettings::AccessError;
    const QString copy = folder.filePath(QStringLiteral("config.ini"));
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return QSettings::AccessError;
    out.close();
    return QSettings(copy, QSettings::IniFormat).status();
}

QString appSettingsStatusText(QSettings::Status status)
{
    return status == QSettings::AccessError ? QStringLiteral("it cannot be accessed")
                                            : QStringLiteral("its contents are damaged");
}

} // namespace

QString configIniPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/config.ini");
}

void AppSettings::addRecentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString native = QDir::toNativeSeparators(path);
    const Qt::CaseSensitivity cs = pathCaseSensitivity();
    recentFiles.removeIf([&native, cs](const QString &entry) {
        return QDir::toNativeSeparators(entry).compare(native, cs) == 0;
    });
    recentFiles.prepend(native);
    while (recentFiles.size() > 10)
        recentFiles.removeLast();
}

AppSettings loadAppSettings(QString *warning)
{
    AppSettings settings;
    const QString path = configIniPath();
    QString problem;
    const QFileInfo info(path);
    if (!info.exists()) {
        problem = QStringLiteral("AppSettings: %1 does not exist; using the defaults.").arg(path);
    } else if (info.size() == 0) {
        problem = QStringLiteral("AppSettings: %1 is empty; using the defaults.").arg(path);
    } else if (const QSettings::Status status = appSettingsFileStatus(path); status != QSettings::NoError) {
        // Nothing of a damaged file is trusted. It is set aside rather than
        // overwritten, so the next save starts a clean file and the user can
        // still recover what was in it.
        const QString kept = path + QStringLiteral(".damaged");
        QFile::remove(kept);
        const bool moved = QFile::rename(path, kept);
        problem = QStringLiteral("AppSettings: %1 cannot be read (%2); using the defaults.")
                      .arg(path, appSettingsStatusText(status));
        if (moved)
            problem += QStringLiteral(" The unreadable file was kept as %1.").arg(kept);
    }

    {
        auto ini = appSettingsOpen();
        for (const AppSettingsField &field : kAppSettingsFields) {
            const QString key = QString::fromLatin1(field.key);
            field.set(settings, ini->value(key, field.get(settings)));
        }
        settings.recentFiles = appSettingsReadRecent(*ini);
        settings.rhiBackend = parseGraphicsApi(
            ini->value(appSettingsBackendKey(), graphicsApiName(settings.rhiBackend)).toString(), settings.rhiBackend);
        settings.persisted = appSettingsValues(settings);

        if (migrateUntitledDocuments(settings)) {
            ini->setValue(QStringLiteral("Document/lastFilePath"), settings.lastFilePath);
            appSettingsWriteRecent(*ini, settings.recentFiles);
            settings.persisted.insert(QStringLiteral("Document/lastFilePath"), settings.lastFilePath);
            settings.persisted.insert(appSettingsRecentKey(), settings.recentFiles);
        }
    }

    if (!problem.isEmpty()) {
        qWarning("%s", qPrintable(problem));
        if (warning)
            *warning = problem;
    }
    return settings;
}

bool saveAppSettings(const AppSettings &settings, QString *error)
{
    const QVariantMap values = appSettingsValues(settings);
    auto ini = appSettingsOpen();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const auto before = settings.persisted.constFind(it.key());
        if (before != settings.persisted.cend() && before.value() == it.value())
            continue; // unchanged by this copy: whatever the file holds now stays
        if (it.key() == appSettingsRecentKey())
            appSettingsWriteRecent(*ini, settings.recentFiles);
        else
            ini->setValue(it.key(), it.value());
    }
    ini->sync();
    if (ini->status() == QSettings::AccessError) {
        if (error)
            *error = QStringLiteral("The settings file %1 cannot be written.").arg(ini->fileName());
        return false;
    }
    settings.persisted = values;
    return true;
}

bool migrateUntitledDocuments(AppSettings &settings)
{
    const QString oldDir = legacyUntitledDocumentsDir();
    const QString newDir = untitledDocumentsDir();
    if (oldDir.compare(newDir, Qt::CaseInsensitive) == 0)
        return false;

    if (QFileInfo(oldDir).isDir()) {
        QDir().mkpath(newDir);
        const QFileInfoList entries =
            QDir(oldDir).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo &entry : entries) {
            const QString target = newDir + QLatin1Char('/') + entry.fileName();
            if (QFileInfo::exists(target))
                continue;
            if (!QFile::rename(entry.filePath(), target) && QFile::copy(entry.filePath(), target))
                QFile::remove(entry.filePath());
        }
        QDir().rmdir(oldDir);
    }

    const QString prefix = QDir::toNativeSeparators(oldDir) + QDir::separator();
    const Qt::CaseSensitivity cs = pathCaseSensitivity();
    const auto rewrite = [&](QString &value) {
        const QString native = QDir::toNativeSeparators(value);
        if (!native.startsWith(prefix, cs))
            return false;
        const QString candidate = newDir + QLatin1Char('/') + QDir::fromNativeSeparators(native.mid(prefix.size()));
        if (!QFileInfo::exists(candidate) || QFileInfo::exists(value))
            return false;
        value = value == native ? QDir::toNativeSeparators(candidate) : candidate;
        return true;
    };
    bool changed = rewrite(settings.lastFilePath);
    for (QString &entry : settings.recentFiles)
        changed = rewrite(entry) || changed;
    return changed;
}

} // namespace Vorn
