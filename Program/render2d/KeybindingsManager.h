#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

namespace Vorn {

// KeybindingsManager: the keyboard shortcuts of the application's named
// commands (tools and arrangement commands), asked by action id. Starts from
// the built-in default table and applies the user's keybindings.json on top;
// writes the default table there only when no file exists, so a file the user
// edited is never replaced by less than it holds. Created on first use and
// read on the GUI thread; the bindings do not change after construction.
class KeybindingsManager
{
public:
    struct Entry
    {
        QString id;
        QList<QKeySequence> sequences;
    };
    struct Group
    {
        QString name;
        QList<Entry> entries;
    };

    // LoadReport: what a load made of a file. `read` is false when the file
    // could not be opened or its top level is not a JSON object (the hash is
    // then unchanged); `problems` lists every entry that was skipped or kept
    // at its default because it could not be understood.
    struct LoadReport
    {
        bool read = false;
        QStringList problems;
    };

    // Builds the defaults and applies the file at path: loads it when it
    // exists, else writes the default table there.
    explicit KeybindingsManager(const QString &path);

    static KeybindingsManager &instance();
    static const QList<Group> &defaultTable();
    // filePath: AppConfigLocation + "/keybindings.json".
    static QString filePath();

    [[nodiscard]] QList<QKeySequence> shortcuts(const QString &id) const { return m_bindings.value(id); }
    [[nodiscard]] bool hasId(const QString &id) const { return m_bindings.contains(id); }

    // load: applies a file over the current bindings. Entries that hold an
    // empty list remove the id's shortcut; entries that cannot be understood
    // keep what the id had. Problems are reported with one warning per load.
    LoadReport load(const QString &path);
    // save: writes the default table (never the current bindings) as indented
    // JSON; false when the folder or the file cannot be written.
    [[nodiscard]] static bool save(const QString &path);

private:
    void fillDefaults();

    QHash<QString, QList<QKeySequence>> m_bindings;
};

} // namespace Vorn
