#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace Vorn {

// HeadlessMode: one command-line mode of the program, in the fixed order in
// which modes are tried: its option, how it is recognised, where its usage
// text goes and the text itself (empty for modes that take no arguments).
struct HeadlessMode
{
    // AfterPath: the option's first occurrence is past the program path.
    // Present: the option occurs anywhere in the argument list.
    enum class Rule { AfterPath, Present };
    enum class UsageStream { None, Stdout, Stderr };

    const char *option;
    Rule rule;
    UsageStream usageStream;
    const char *usage;
};

using HeadlessModeRunner = std::function<int(const QStringList &arguments)>;

// Every mode of the program, in dispatch order.
const QList<HeadlessMode> &headlessModes();
// Attaches the work of a mode; each subsystem registers its own modes as they
// are built. Unknown options are refused.
bool registerHeadlessMode(const QString &option, HeadlessModeRunner runner);
bool isHeadlessModeRegistered(const QString &option);
// The first mode the argument list names (table order decides), or null.
const HeadlessMode *namedHeadlessMode(const QStringList &arguments);
// Runs the named mode and gives its exit code; false when no mode is named.
// A mode whose work is not in this build says so and fails; none falls back to
// the interactive start.
bool runHeadlessMode(const QStringList &arguments, int *exitCode);

} // namespace Vorn
