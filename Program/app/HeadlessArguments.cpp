#include "app/HeadlessArguments.h"

#include <QTextStream>

namespace Vorn {

QString optionValue(const QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    if (at <= 0 || at + 1 >= args.size())
        return QString();
    return args.at(at + 1);
}

QString optionValueUnlessFlag(const QStringList &args, const QString &name)
{
    const QString value = optionValue(args, name);
    return value.startsWith(QLatin1Char('-')) ? QString() : value;
}

int optionInt(const QStringList &args, const QString &name, int fallback, int minimum)
{
    const qsizetype at = args.indexOf(name);
    if (at <= 0 || at + 1 >= args.size())
        return fallback;
    bool ok = false;
    const int value = args.at(at + 1).toInt(&ok, 10);
    return ok && value >= minimum ? value : fallback;
}

bool checkLine(QTextStream &out, bool &allPassed, bool ok, const char *message)
{
    out << (ok ? "ok   " : "FAIL ") << message << "\n";
    if (!ok)
        allPassed = false;
    return allPassed;
}

bool checkLine(QTextStream &out, bool &allPassed, bool ok, const QString &message)
{
    out << (ok ? "ok   " : "FAIL ") << message << "\n";
    out.flush();
    if (!ok)
        allPassed = false;
    return allPassed;
}

} // namespace Vorn
