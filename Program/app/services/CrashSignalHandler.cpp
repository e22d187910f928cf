#include "app/services/CrashSignalHandler.h"

#include <QString>

#include <atomic>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>
#endif

// The sanitizers' common interface, present only when a runtime is linked.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace Vorn::crash {

namespace {

constexpr int kCrashBreadcrumbSlots = 64;
constexpr int kCrashBreadcrumbText = 480;

// One ring slot. seq is 0 while a writer fills the slot, else the number of the
// breadcrumb it holds (1 upward), so a reader never takes a half-written text.
struct CrashBreadcrumbSlot
{
    std::atomic<quint32> seq{0};
    char level[12] = {};
    char text[kCrashBreadcrumbText] = {};
};

struct CrashHandlerState
{
    CrashBreadcrumbSlot ring[kCrashBreadcrumbSlots];
    std::atomic<quint32> next{0};
    char folder[1024] = {};
    char header[2048] = {};
    std::atomic<bool> installed{false};
    std::atomic<bool> entered{false};
};

CrashHandlerState &crashHandlerState()
{
    static CrashHandlerState state;
    return state;
}

size_t crashCopy(char *out, size_t capacity, const char *text, size_t length)
{
    const size_t n = length < capacity - 1 ? length : capacity - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
    return n;
}

// Calls fn with each breadcrumb slot that holds a complete entry, oldest
// first. Allocates nothing, so the signal handler uses it too.
template <typename Fn>
void crashForEachBreadcrumb(const CrashHandlerState &state, Fn &&fn)
{
    const quint32 end = state.next.load();
    const quint32 begin = end > kCrashBreadcrumbSlots ? end - kCrashBreadcrumbSlots : 0;
    for (quint32 i = begin; i < end; ++i) {
        const CrashBreadcrumbSlot &slot = state.ring[i % kCrashBreadcrumbSlots];
        if (slot.seq.load(std::memory_order_acquire) == i + 1)
            fn(slot);
    }
}

#if defined(Q_OS_UNIX)

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
struct sigaction crashPreviousActions[sizeof(kCrashSignals) / sizeof(kCrashSignals[0])];
char crashAltStack[1 << 16];

// The helpers below run inside the signal handler: no allocation, no locks,
// only async-signal-safe system calls.
void crashWrite(int fd, const char *text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

// Appends the decimal (or hexadecimal) digits of value to out.
char *crashFormatNumber(char *out, unsigned long long value, int base)
{
    char digits[32];
    int n = 0;
    do {
        const int d = int(value % unsigned(base));
        digits[n++] = char(d < 10 ? '0' + d : 'a' + d - 10);
        value /= unsigned(base);
    } while (value != 0 && n < 32);
    while (n > 0)
        *out++ = digits[--n];
    *out = '\0';
    return out;
}

void crashWriteNumber(int fd, unsigned long long value, int base)
{
    char buffer[40];
    crashFormatNumber(buffer, value, base);
    crashWrite(fd, buffer);
}

const char *crashSignalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    default: return "signal";
    }
}

void crashSignalHandler(int sig, siginfo_t *info, void *)
{
    CrashHandlerState &state = crashHandlerState();
    // A second fault while writing (or a crash on another thread at the same
    // time) goes straight to the default action.
    if (!state.entered.exchange(true)) {
        char name[1200];
        char *p = name;
        p += crashCopy(p, 1024, state.folder, std::strlen(state.folder));
        p += crashCopy(p, 16, "/crash-", 7);
        p = crashFormatNumber(p, (unsigned long long)::time(nullptr), 10);
        *p++ = '-';
        p = crashFormatNumber(p, (unsigned long long)::getpid(), 10);
        char finalName[1200];
        std::memcpy(finalName, name, size_t(p - name));
        std::memcpy(finalName + (p - name), ".txt", 5);
        std::memcpy(p, ".txt.part", 10);

        const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            crashWrite(fd, state.header);
            crashWrite(fd, "pid: ");
            crashWriteNumber(fd, (unsigned long long)::getpid(), 10);
            crashWrite(fd, "\ntime: ");
            crashWriteNumber(fd, (unsigned long long)::time(nullptr), 10);
            crashWrite(fd, "\nsignal: ");
            crashWriteNumber(fd, (unsigned long long)sig, 10);
            crashWrite(fd, " (");
            crashWrite(fd, crashSignalName(sig));
            crashWrite(fd, ")\naddress: 0x");
            crashWriteNumber(fd, info ? (unsigned long long)(quintptr)info->si_addr : 0ULL, 16);
            crashWrite(fd, "\n\nstack (innermost first):\n");
            void *frames[64];
            const int count = ::backtrace(frames, 64);
            ::backtrace_symbols_fd(frames, count, fd);
            crashWrite(fd, "\nbreadcrumbs (oldest first):\n");
            crashForEachBreadcrumb(state, [fd](const CrashBreadcrumbSlot &slot) {
                crashWrite(fd, "[");
                crashWrite(fd, slot.level);
                crashWrite(fd, "] ");
                crashWrite(fd, slot.text);
                crashWrite(fd, "\n");
            });
            ::fsync(fd);
            ::close(fd);
            ::rename(name, finalName);
        }
    }
    // SA_RESETHAND put the default action back: raising again ends the
    // process the way it would have ended without us (core dump included).
    ::raise(sig);
}

#endif

} // namespace

bool CrashSignalHandler::sanitizerRuntimeLoaded()
{
    // Every sanitizer runtime (GCC's shared ones, clang's static ones) carries
    // the common interface; a weak reference is null without one.
    return &__sanitizer_print_stack_trace != nullptr;
}

bool CrashSignalHandler::install(const QByteArray &reportsFolder, const QByteArray &header)
{
#if defined(Q_OS_UNIX)
    if (sanitizerRuntimeLoaded())
        return false;
    CrashHandlerState &state = crashHandlerState();
    if (state.installed.load())
        return true;
    crashCopy(state.folder, sizeof(state.folder), reportsFolder.constData(), size_t(reportsFolder.size()));
    crashCopy(state.header, sizeof(state.header), header.constData(), size_t(header.size()));
    state.entered = false;

    // The first stack walk loads the unwinder, which must not happen inside
    // the handler.
    void *warmUp[4];
    ::backtrace(warmUp, 4);

    stack_t altStack{};
    altStack.ss_sp = crashAltStack;
    altStack.ss_size = sizeof(crashAltStack);
    ::sigaltstack(&altStack, nullptr);

    struct sigaction action{};
    action.sa_sigaction = &crashSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i)
        ::sigaction(kCrashSignals[i], &action, &crashPreviousActions[i]);
    state.installed = true;
    return true;
#else
    Q_UNUSED(reportsFolder);
    Q_UNUSED(header);
    return false;
#endif
}

void CrashSignalHandler::uninstall()
{
#if defined(Q_OS_UNIX)
    CrashHandlerState &state = crashHandlerState();
    if (!state.installed.exchange(false))
        return;
    for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i)
        ::sigaction(kCrashSignals[i], &crashPreviousActions[i], nullptr);
#endif
}

void CrashSignalHandler::addBreadcrumb(const char *level, const QByteArray &text)
{
    CrashHandlerState &state = crashHandlerState();
    const quint32 number = state.next.fetch_add(1);
    CrashBreadcrumbSlot &slot = state.ring[number % kCrashBreadcrumbSlots];
    slot.seq.store(0, std::memory_order_release);
    crashCopy(slot.level, sizeof(slot.level), level, std::strlen(level));
    crashCopy(slot.text, sizeof(slot.text), text.constData(), size_t(text.size()));
    slot.seq.store(number + 1, std::memory_order_release);
}

QStringList CrashSignalHandler::breadcrumbs()
{
    QStringList list;
    crashForEachBreadcrumb(crashHandlerState(), [&list](const CrashBreadcrumbSlot &slot) {
        list.append(QStringLiteral("[%1] %2").arg(QString::fromUtf8(slot.level), QString::fromUtf8(slot.text)));
    });
    return list;
}

} // namespace Vorn::crash
