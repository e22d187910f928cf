#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace Vorn::Dxf {

// ChildRun: what a child program left behind.
struct ChildRun
{
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;           // -1 when it ended by a signal
    std::string out;             // its whole standard output
    std::string err;             // its whole standard error
    std::string startError;      // why it could not be started
};

// runChild: starts `program` with `arguments` (argv[1..]), collects its
// standard output and error until it exits, and kills it at `deadline`.
// Its pid is kept in currentChild() while it runs, so that a watchdog can
// end it too.
ChildRun runChild(const std::string &program, const std::vector<std::string> &arguments,
                  std::chrono::steady_clock::time_point deadline);

// killCurrentChild: ends the child runChild is waiting for, if any.
void killCurrentChild();

// findInPath: the full path of an executable found in $PATH, or empty.
std::string findInPath(const std::string &name);

} // namespace Vorn::Dxf
