#include "devtools/selftests/SelfTestOutput.h"

#include <QTextStream>

#include <cstdio>

namespace Vorn {

void printLine(const QString &text)
{
    QTextStream out(stdout);
    out << text << '\n';
    out.flush();
}

void printErrorLine(const QString &text)
{
    static QTextStream err(stderr);
    err << text << '\n';
    err.flush();
}

void printCheck(int &failures, bool ok, const QString &description)
{
    printLine(QStringLiteral("  [%1] %2").arg(ok ? QStringLiteral("PASS") : QStringLiteral("FAIL"), description));
    if (!ok)
        ++failures;
}

int printSelfTestResult(const QString &name, int failures)
{
    if (failures == 0)
        printLine(name + QStringLiteral(": OK"));
    else
        printLine(QStringLiteral("%1: %2 FAILURE(S)").arg(name).arg(failures));
    return failures == 0 ? 0 : 1;
}

} // namespace Vorn
