#pragma once

// TestProfile: keeps every test process (and the child processes it starts)
// away from the user's real settings, data and documents. The first call
// points HOME and the XDG configuration, data, cache and state folders at a
// fresh temporary folder that lives until the process ends; call it before the
// application object and before any QSettings exists. A test that starts a
// child process and reads its files afterwards passes the child a folder of
// its own in VORN_TEST_PROFILE_ROOT, which the child uses and leaves in place.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace VornTest {

inline QString useTemporaryProfile()
{
    static const QString base = [] {
        if (!qEnvironmentVariableIsEmpty("VORN_TEST_PROFILE_ROOT"))
            return qEnvironmentVariable("VORN_TEST_PROFILE_ROOT");
        static QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/vorn-test-profile-XXXXXX"));
        return temporary.path();
    }();
    static const bool prepared = [] {
        const char *const folders[][2] = {{"HOME", "/home"},
                                          {"XDG_CONFIG_HOME", "/home/.config"},
                                          {"XDG_DATA_HOME", "/home/.local/share"},
                                          {"XDG_CACHE_HOME", "/home/.cache"},
                                          {"XDG_STATE_HOME", "/home/.local/state"}};
        for (const auto &folder : folders) {
            const QString path = base + QString::fromLatin1(folder[1]);
            QDir().mkpath(path);
            qputenv(folder[0], path.toLocal8Bit());
        }
        return true;
    }();
    Q_UNUSED(prepared);
    return base;
}

} // namespace VornTest
