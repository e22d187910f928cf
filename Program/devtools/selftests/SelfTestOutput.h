#pragma once

#include <QString>

namespace Vorn {

// printLine: the text and a line feed on standard output, flushed.
void printLine(const QString &text);

// printErrorLine: the text and a line feed on standard error, through one
// stream kept for the whole process, flushed.
void printErrorLine(const QString &text);

// printCheck: "  [PASS] description" or "  [FAIL] description" on standard
// output; a failure raises the counter by one.
void printCheck(int &failures, bool ok, const QString &description);

// printSelfTestResult: the result line of a self-test ("name: OK" or
// "name: N FAILURE(S)"); returns the exit code, 0 or 1.
int printSelfTestResult(const QString &name, int failures);

} // namespace Vorn
