#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace Vorn {

// The argument helpers and check lines shared by the headless command-line
// modes. Options are matched exactly and with case in Qt's argument list
// (index 0 is the program).

// The argument after the first occurrence of name, when that occurrence is not
// the program itself and something follows; else empty.
QString optionValue(const QStringList &args, const QString &name);
// As optionValue, but empty also when the value begins with "-".
QString optionValueUnlessFlag(const QStringList &args, const QString &name);
// The value parsed as a base-10 32-bit integer; fallback when it is missing,
// does not parse or is below minimum.
int optionInt(const QStringList &args, const QString &name, int fallback, int minimum);

// checkLine: "ok   " or "FAIL " and the message on the mode's stream; a failure
// clears allPassed for good. Returns the flag. The QString form also flushes.
bool checkLine(QTextStream &out, bool &allPassed, bool ok, const char *message);
bool checkLine(QTextStream &out, bool &allPassed, bool ok, const QString &message);

} // namespace Vorn
