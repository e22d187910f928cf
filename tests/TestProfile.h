#pragma once

// TestProfile: keeps every test away from the user's real settings, data and
// documents, and from what earlier tests of the same process left behind.
// Each test gets a fresh profile folder of its own: before it starts, HOME and
// the XDG configuration, data, cache and state folders point into a new
// folder under a temporary one that lives until the process ends, and the
// default settings store follows them. A program's process-wide objects that
// remember settings are brought back to what a fresh start gives through the
// resets their test areas register (resetBetweenTests). A test that starts a
// child process and reads its files afterwards passes the child a folder of
// its own in VORN_TEST_PROFILE_ROOT, which the child's test uses and leaves in
// place.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace VornTest {

namespace TestProfileDetail {

// The folder that holds the profiles of this process.
inline QString base()
{
    static const QString path = [] {
        if (!qEnvironmentVariableIsEmpty("VORN_TEST_PROFILE_ROOT"))
            return qEnvironmentVariable("VORN_TEST_PROFILE_ROOT");
        static QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/vorn-test-profile-XXXXXX"));
        return temporary.path();
    }();
    return path;
}

// Points HOME, the XDG folders and the default settings store at the profile
// folder given.
inline void usePath(const QString &root)
{
    const char *const folders[][2] = {{"HOME", "/home"},
                                      {"XDG_CONFIG_HOME", "/home/.config"},
                                      {"XDG_DATA_HOME", "/home/.local/share"},
                                      {"XDG_CACHE_HOME", "/home/.cache"},
                                      {"XDG_STATE_HOME", "/home/.local/state"}};
    for (const auto &folder : folders) {
        const QString path = root + QString::fromLatin1(folder[1]);
        QDir().mkpath(path);
        qputenv(folder[0], path.toLocal8Bit());
    }
    // QSettings keeps the folder it found first; tell it the new one.
    const QString config = root + QStringLiteral("/home/.config");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
}

struct Reset
{
    std::function<void()> leave;
    std::function<void()> enter;
};

inline QMap<QString, Reset> &resets()
{
    static QMap<QString, Reset> table;
    return table;
}

inline QString &current()
{
    static QString path;
    return path;
}

// A fresh profile for the next test; none when the current one is still
// unused (the first test of a process, or a child that runs one test).
inline void next(bool fresh)
{
    static int number = 0;
    if (!current().isEmpty() && !fresh)
        return;
    const bool app = QCoreApplication::instance() != nullptr;
    if (app) {
        for (const Reset &reset : resets())
            if (reset.leave)
                reset.leave();
    }
    // A child given its folder keeps it: its parent reads the files there.
    current() = qEnvironmentVariableIsEmpty("VORN_TEST_PROFILE_ROOT") ? base() + QStringLiteral("/%1").arg(++number)
                                                                      : base();
    usePath(current());
    if (app) {
        for (const Reset &reset : resets())
            if (reset.enter)
                reset.enter();
    }
}

// Gives every test its own profile before its fixture is made.
class Listener : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo &) override { next(started++ > 0); }

private:
    int started = 0;
};

inline const bool listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    return true;
}();

} // namespace TestProfileDetail

// The profile folder of the running test (HOME is its "/home"). Call it before
// the application object and any QSettings exist when no test runs yet.
inline QString useTemporaryProfile()
{
    TestProfileDetail::next(false);
    return TestProfileDetail::current();
}

// resetBetweenTests: registers (once per name) how one of the program's
// process-wide objects goes back to a fresh start between two tests, once the
// application object exists. `leave` runs on the old profile, so whatever it
// writes goes away with it (setters back to the built-in values); `enter` runs
// on the new one (reading the settings again).
inline void resetBetweenTests(const QString &name, std::function<void()> leave, std::function<void()> enter = {})
{
    TestProfileDetail::resets().insert(name, {std::move(leave), std::move(enter)});
}

} // namespace VornTest
