#include "app/services/Watchdog.h"

#include "app/services/CrashReporting.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#if defined(Q_OS_LINUX)
#include <csignal>
#include <ctime>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <semaphore.h>
#include <ucontext.h>
#endif

namespace Vorn::hang {

constexpr int kWatchdogMaxFrames = 64;

// WalkJob: the buffer the stuck thread's signal handler fills with its own
// stack, innermost frame first; shared by the watcher and the handler.
struct WalkJob
{
    std::atomic<int> frameCount{0};
    void *frames[kWatchdogMaxFrames] = {};
#if defined(Q_OS_LINUX)
    sem_t done;
    WalkJob() { sem_init(&done, 0, 0); }
    ~WalkJob() { sem_destroy(&done); }
#endif
};

namespace {

constexpr int kWatchdogReportCap = 5;
constexpr int kWatchdogWalkTimeoutMs = 2000;

quint64 watchdogNowMs()
{
#if defined(Q_OS_LINUX)
    // The monotonic clock does not advance while the machine sleeps, so a
    // suspend never looks like a hang.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return quint64(ts.tv_sec) * 1000 + quint64(ts.tv_nsec) / 1000000;
#else
    return quint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count());
#endif
}

bool watchdogDebuggerAttached()
{
#if defined(Q_OS_LINUX)
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = status.readAll();
    const int at = text.indexOf("TracerPid:");
    return at >= 0 && text.mid(at + 10, text.indexOf('\n', at) - at - 10).trimmed() != "0";
#else
    return false;
#endif
}

#if defined(Q_OS_LINUX)

std::atomic<WalkJob *> watchdogActiveJob{nullptr};

int watchdogSampleSignal()
{
    return SIGRTMIN + 5;
}

// Runs on the stuck GUI thread: records its stack from the interrupted
// instruction on, then tells the watcher. Only async-signal-safe calls (the
// stack walker was loaded before the handler was installed).
void watchdogSampleHandler(int, siginfo_t *, void *context)
{
    WalkJob *job = watchdogActiveJob.load();
    if (!job)
        return;
    void *frames[kWatchdogMaxFrames + 8];
    int count = backtrace(frames, kWatchdogMaxFrames + 8);
    int first = count > 1 ? 1 : 0; // this handler
#if defined(__x86_64__)
    const auto interrupted =
        reinterpret_cast<void *>(static_cast<ucontext_t *>(context)->uc_mcontext.gregs[REG_RIP]);
    for (int i = 0; i < count; ++i) {
        if (frames[i] == interrupted) {
            first = i;
            break;
        }
    }
#else
    Q_UNUSED(context);
#endif
    int n = 0;
    for (int i = first; i < count && n < kWatchdogMaxFrames; ++i) {
        job->frames[n] = frames[i];
        job->frameCount.store(++n);
    }
    sem_post(&job->done);
}

// Waits up to ms for the semaphore; false on timeout.
bool watchdogWait(sem_t *semaphore, int ms)
{
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += long(ms % 1000) * 1000000;
    if (deadline.tv_nsec >= 1000000000) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000;
    }
    while (sem_timedwait(semaphore, &deadline) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

#endif

// "0x<address> <module>+0x<offset>", or "0x<address>" outside any module.
// withSymbol adds the function name where the dynamic symbol table has it.
QString watchdogFrameText(void *address, bool withSymbol)
{
    const QString hex = QString::number(quintptr(address), 16);
#if defined(Q_OS_LINUX)
    Dl_info info{};
    if (dladdr(address, &info) && info.dli_fname) {
        QString text = QStringLiteral("0x%1 %2+0x%3")
                           .arg(hex, QFileInfo(QFile::decodeName(info.dli_fname)).fileName(),
                                QString::number(quintptr(address) - quintptr(info.dli_fbase), 16));
        if (withSymbol && info.dli_sname)
            text += QStringLiteral(" (%1)").arg(QString::fromLatin1(info.dli_sname));
        return text;
    }
#else
    Q_UNUSED(withSymbol);
#endif
    return QStringLiteral("0x%1").arg(hex);
}

} // namespace

struct Watchdog::Impl
{
    bool armed = false;
    int thresholdMs = 5000;
    std::atomic<quint64> lastBeatMs{0};
    std::atomic<int> pauseCount{0};
    std::atomic<bool> paused{false};
    bool walkPending = false;
    std::shared_ptr<WalkJob> walkJob;
    QTimer *heartbeatTimer = nullptr;
    std::thread watcher;
    std::mutex stopMutex;
    std::condition_variable stopCondition;
    bool stop = false;
#if defined(Q_OS_LINUX)
    pthread_t mainThread{};
    struct sigaction previousAction{};
#endif

    void beat() { lastBeatMs.store(watchdogNowMs()); }
    void watch();
    void reportHang(quint64 stall, int reportNumber);
};

Watchdog::Watchdog()
    : d(std::make_unique<Impl>())
{
    if (qEnvironmentVariableIsSet("VORN_HANG_WATCHDOG") && qEnvironmentVariableIntValue("VORN_HANG_WATCHDOG") == 0) {
        qInfo("[hang] watchdog disabled (VORN_HANG_WATCHDOG=0).");
        return;
    }
    if (qEnvironmentVariableIsSet("VORN_HANG_THRESHOLD_MS"))
        d->thresholdMs = std::max(1000, qEnvironmentVariableIntValue("VORN_HANG_THRESHOLD_MS"));

#if defined(Q_OS_LINUX)
    d->mainThread = pthread_self();
    // Load the stack walker now: the first call may allocate, which the
    // signal handler must not do.
    void *warmUp[4];
    backtrace(warmUp, 4);
    struct sigaction action{};
    action.sa_sigaction = &watchdogSampleHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    if (sigaction(watchdogSampleSignal(), &action, &d->previousAction) != 0) {
        qWarning("[hang] watchdog not armed — the sampling signal cannot be installed (%s).", std::strerror(errno));
        return;
    }
    d->walkJob = std::make_shared<WalkJob>();
#endif

    d->armed = true;
    d->beat();
    d->heartbeatTimer = new QTimer(QCoreApplication::instance());
    d->heartbeatTimer->setInterval(250);
    d->heartbeatTimer->setTimerType(Qt::CoarseTimer);
    Impl *impl = d.get();
    QObject::connect(d->heartbeatTimer, &QTimer::timeout, d->heartbeatTimer, [impl] { impl->beat(); });
    d->heartbeatTimer->start();
    d->watcher = std::thread([impl] { impl->watch(); });
    qInfo("[hang] watchdog armed (threshold %d ms).", d->thresholdMs);
}

Watchdog::~Watchdog()
{
    if (!d->armed)
        return;
    delete d->heartbeatTimer;
    {
        std::lock_guard<std::mutex> lock(d->stopMutex);
        d->stop = true;
    }
    d->stopCondition.notify_all();
    d->watcher.join();
#if defined(Q_OS_LINUX)
    sigaction(watchdogSampleSignal(), &d->previousAction, nullptr);
#endif
}

void Watchdog::pause()
{
    if (d->pauseCount.fetch_add(1) == 0)
        d->paused = true;
}

void Watchdog::resume()
{
    int count = d->pauseCount.load();
    while (count > 0 && !d->pauseCount.compare_exchange_weak(count, count - 1)) {
    }
    if (count == 1) {
        d->beat();
        d->paused = false;
    }
}

bool Watchdog::isArmed() const
{
    return d->armed;
}

bool Watchdog::isPaused() const
{
    return d->paused.load();
}

int Watchdog::thresholdMs() const
{
    return d->thresholdMs;
}

void Watchdog::Impl::watch()
{
    bool inHang = false;
    int reportsMade = 0;
    quint64 beatAtReport = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(stopMutex);
            if (stopCondition.wait_for(lock, std::chrono::milliseconds(1000), [this] { return stop; }))
                return;
        }
        if (paused.load() || watchdogDebuggerAttached()) {
            beat();
            inHang = false;
            continue;
        }
        const quint64 lastBeat = lastBeatMs.load();
        const quint64 now = watchdogNowMs();
        const quint64 stall = now > lastBeat ? now - lastBeat : 0;
        if (inHang) {
            if (stall < quint64(thresholdMs)) {
                qWarning("[hang] main thread recovered after ~%llu ms.", (unsigned long long)(lastBeat - beatAtReport));
                inHang = false;
            }
            continue;
        }
        if (stall < quint64(thresholdMs))
            continue;
        if (reportsMade == kWatchdogReportCap) {
            qWarning("[hang] main thread unresponsive again (%llu ms) — report cap (%d/run) reached, not reporting.",
                     (unsigned long long)stall, kWatchdogReportCap);
        } else {
            ++reportsMade;
            reportHang(stall, reportsMade);
        }
        beatAtReport = lastBeat;
        inHang = true;
    }
}

void Watchdog::Impl::reportHang(quint64 stall, int reportNumber)
{
    int frameCount = 0;
#if defined(Q_OS_LINUX)
    WalkJob &job = *walkJob;
    bool sample = true;
    if (walkPending) {
        // A late sample from the last hang must finish before a new one starts.
        if (sem_trywait(&job.done) == 0)
            walkPending = false;
        else
            sample = false;
    }
    if (sample) {
        job.frameCount = 0;
        watchdogActiveJob = &job;
        if (pthread_kill(mainThread, watchdogSampleSignal()) == 0) {
            if (!watchdogWait(&job.done, kWatchdogWalkTimeoutMs))
                walkPending = true;
        }
        if (!walkPending)
            watchdogActiveJob = nullptr;
        frameCount = job.frameCount.load();
    }
#endif
    qWarning("[hang] main thread unresponsive for %llu ms — sampled stack (%d frame%s, innermost first)%s:",
             (unsigned long long)stall, frameCount, frameCount == 1 ? "" : "s",
             walkPending ? " [walk timed out — partial]" : "");
    QStringList frames;
    for (int i = 0; i < frameCount; ++i) {
#if defined(Q_OS_LINUX)
        qWarning("[hang]   #%02d %s", i, qPrintable(watchdogFrameText(job.frames[i], false)));
        frames.append(watchdogFrameText(job.frames[i], true));
#endif
    }
    if (frameCount == 0)
        qWarning("[hang]   (stack unavailable)");

    if (crash::isCrashReportingActive()) {
        QJsonObject extra;
        extra.insert(QStringLiteral("stall_ms"), qint32(stall));
        extra.insert(QStringLiteral("hang_report_no"), reportNumber);
        const QString path = crash::captureEvent(
            {QStringLiteral("error"), QStringLiteral("hang"),
             QStringLiteral("Application hang: main thread event loop unresponsive for over %1 s")
                 .arg(thresholdMs / 1000),
             extra, frames});
        if (!path.isEmpty())
            qWarning("[hang] hang event written to %s.", qPrintable(path));
    }
}

} // namespace Vorn::hang
