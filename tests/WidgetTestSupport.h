#pragma once

// Helpers shared by the test areas that show widgets: one QApplication for the
// process over a profile of each test's own (organisation and application
// "MirlowApp", as the program sets them), with the theme back at "Light", the
// one a new profile starts in, before every test; theme switching, grabs read
// at chosen pixels,
// acting on a modal dialog while the code under test runs it, and running a
// disabled test of this same binary as a child process.

#include "TestProfile.h"
#include "ui/kit/ThemeManager.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>

// VORN_ASSERT_SOON(condition) and VORN_EXPECT_SOON(condition) let events run
// until the condition holds and fail the test, naming it, when it does not
// within 5 s (the _WITHIN forms take the milliseconds first). Under gtest,
// QTest's QTRY_ macros would only return from the test, silently.
#define VORN_SOON(ms, ...) QTest::qWaitFor([&] { return bool(__VA_ARGS__); }, ms)
#define VORN_ASSERT_SOON_WITHIN(ms, ...) ASSERT_TRUE(VORN_SOON(ms, __VA_ARGS__)) << #__VA_ARGS__
#define VORN_EXPECT_SOON_WITHIN(ms, ...) EXPECT_TRUE(VORN_SOON(ms, __VA_ARGS__)) << #__VA_ARGS__
#define VORN_ASSERT_SOON(...) VORN_ASSERT_SOON_WITHIN(5000, __VA_ARGS__)
#define VORN_EXPECT_SOON(...) VORN_EXPECT_SOON_WITHIN(5000, __VA_ARGS__)

namespace VornTest {

inline QApplication *app()
{
    if (!QCoreApplication::instance()) {
        useTemporaryProfile();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication::setOrganizationName(QStringLiteral("MirlowApp"));
        QCoreApplication::setApplicationName(QStringLiteral("MirlowApp"));
        static int argc = 1;
        static char name[] = "vorn-test";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives until the process ends
        // The theme is the process's: no test may hand its own to the next.
        resetBetweenTests(QStringLiteral("theme"), [] {
            Vorn::ThemeManager *manager = Vorn::ThemeManager::instance();
            manager->setModeTint(false);
            manager->setTheme("Light");
        });
    }
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

inline Vorn::ThemeManager *theme(std::string_view name)
{
    app();
    Vorn::ThemeManager *manager = Vorn::ThemeManager::instance();
    manager->setModeTint(false);
    manager->setTheme(name);
    return manager;
}

// Shows the widget as a real window and waits until it is on screen.
inline bool showAndWait(QWidget &widget)
{
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

// The colour of one logical pixel of a grab (device pixel ratio taken care of).
inline QColor pixel(const QImage &image, int x, int y)
{
    const double dpr = image.devicePixelRatio();
    return image.pixelColor(int(x * dpr), int(y * dpr));
}

inline QColor grabPixel(QWidget &widget, int x, int y)
{
    return pixel(widget.grab().toImage(), x, y);
}

// a over b, as an opaque colour.
inline QColor over(const QColor &a, const QColor &b)
{
    const double t = a.alphaF();
    return QColor(int(a.red() * t + b.red() * (1 - t) + 0.5), int(a.green() * t + b.green() * (1 - t) + 0.5),
                  int(a.blue() * t + b.blue() * (1 - t) + 0.5));
}

// Equal in red, green and blue within tolerance.
inline bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Calls act with the first modal widget of class T (any widget for QWidget)
// that appears within timeoutMs (polled from the event loop the code under
// test runs); *seen tells whether one came. A modal of another class, such as
// the dialog that opens the awaited message box over itself, is passed over.
// The watch ends by itself after that modal or the timeout; a test that has
// seen that nothing came ends it with endWatch.
template <typename T>
QPointer<QTimer> whenModalOf(std::function<void(T *)> act, bool *seen, int timeoutMs = 5000)
{
    *seen = false;
    auto *poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, act, seen, timeoutMs] {
        auto *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (modal && modal->isVisible()) {
            poll->stop();
            *seen = true;
            act(modal);
        } else if (clock->elapsed() > timeoutMs) {
            poll->stop();
        } else {
            return;
        }
        poll->deleteLater();
    });
    poll->start(20);
    return poll;
}

inline QPointer<QTimer> whenModal(std::function<void(QWidget *)> act, bool *seen, int timeoutMs = 5000)
{
    return whenModalOf<QWidget>(std::move(act), seen, timeoutMs);
}

inline void endWatch(const QPointer<QTimer> &watch)
{
    delete watch.data();
}

// Delivers what is already posted: queued calls and timers of no delay, a
// widget's pending repaint. What the last step set off in this turn of the
// event loop has then happened.
inline void handlePostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Ends the watch once what is already posted has run (a dialog opened from a
// queued call comes up and is answered meanwhile): *seen is then final.
inline void finishWatch(const QPointer<QTimer> &watch)
{
    handlePostedEvents();
    endWatch(watch);
}

// No modal widget came from what already happened (see finishWatch) and none
// is up. Ends the watch.
inline bool noModalCame(const QPointer<QTimer> &watch, const bool &seen)
{
    finishWatch(watch);
    return !seen && !QApplication::activeModalWidget();
}

struct ChildRun
{
    QString out;
    QString err;
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
};

// Runs one disabled test of this binary ("Suite.DISABLED_Name") in a child
// process with the given environment entries ("NAME=value" sets, "-NAME"
// removes) on the profile folder given (left in place, so the caller can read
// the child's files).
inline ChildRun runThisTestBinary(const QString &test, const QStringList &environment, const QString &profile)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : environment) {
        if (entry.startsWith(QLatin1Char('-')))
            env.remove(entry.mid(1));
        else
            env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    }
    env.insert(QStringLiteral("VORN_TEST_PROFILE_ROOT"), profile);
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
    ChildRun run;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
    }
    run.out = QString::fromUtf8(child.readAllStandardOutput());
    run.err = QString::fromUtf8(child.readAllStandardError());
    run.exitCode = child.exitCode();
    run.exitStatus = child.exitStatus();
    return run;
}

} // namespace VornTest

// Lets EXPECT_* print colours readably.
inline void PrintTo(const QColor &colour, std::ostream *os)
{
    *os << colour.name(QColor::HexArgb).toStdString();
}
