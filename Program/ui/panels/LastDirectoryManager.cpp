#include "ui/panels/LastDirectoryManager.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace Vorn {

LastDirectoryManager &LastDirectoryManager::instance()
{
    static LastDirectoryManager manager;
    return manager;
}

LastDirectoryManager::LastDirectoryManager()
{
    load();
}

QString LastDirectoryManager::filePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/last_dirs.json");
}

void LastDirectoryManager::load()
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            m_directories.insert(it.key(), it.value().toString());
    }
}

void LastDirectoryManager::reload()
{
    m_directories.clear();
    load();
}

QString LastDirectoryManager::directory(const QString &key) const
{
    return m_directories.value(key);
}

void LastDirectoryManager::remember(const QString &key, const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    m_directories.insert(key, info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    QJsonObject object;
    for (auto it = m_directories.cbegin(); it != m_directories.cend(); ++it)
        object.insert(it.key(), it.value());
    QSaveFile file(filePath());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(object).toJson());
        if (!file.commit())
            qWarning("LastDirectoryManager: %s not written", qPrintable(filePath()));
    }
}

} // namespace Vorn
