#pragma once

#include <memory>

namespace Vorn::hang {

// Watchdog: notices when the GUI thread stops running its event loop for
// longer than a threshold (5000 ms, VORN_HANG_THRESHOLD_MS, never below 1000),
// logs where that thread is stuck (a sampled call stack), writes a hang event
// report when crash reporting is active, and logs the recovery. A heartbeat
// timer on the GUI thread stamps the time every 250 ms; a watcher thread looks
// once a second. To sample the stuck thread, the watcher sends it a signal
// whose handler records the stack into a buffer prepared beforehand. At most
// five hangs are reported per run, one per hang however long it lasts.
// Legitimately long work on the GUI thread pauses the watchdog around itself.
// VORN_HANG_WATCHDOG=0 switches it off. Construct and destroy on the GUI thread.
class Watchdog
{
public:
    Watchdog();
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    // Nested pauses count; the last resume stamps a fresh heartbeat so the
    // paused time never counts as a stall. A resume without a pause does nothing.
    void pause();
    void resume();

    bool isArmed() const;
    bool isPaused() const;
    int thresholdMs() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace Vorn::hang
