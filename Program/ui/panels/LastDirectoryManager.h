#pragma once

#include <QHash>
#include <QString>

namespace Vorn {

// LastDirectoryManager: the process-wide memory of the folders last used by
// the file dialogs, one per key ("OpenProject", "ImportImage", ...), kept in
// "last_dirs.json" in the application configuration folder. A damaged file
// counts as empty.
class LastDirectoryManager
{
public:
    static LastDirectoryManager &instance();

    // The folder stored for the key; empty when none.
    QString directory(const QString &key) const;
    // Stores the folder of the path (the path itself when it is a folder) and
    // saves the file; an empty path is ignored.
    void remember(const QString &key, const QString &path);

    static QString filePath();

    // reload: forgets every folder and reads the file again, as at start-up
    // (the file may have changed place with the configuration folder).
    void reload();

private:
    LastDirectoryManager();
    void load();

    QHash<QString, QString> m_directories;
};

} // namespace Vorn
