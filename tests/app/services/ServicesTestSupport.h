#pragma once

// Helpers of the application services tests: one QApplication for the process
// over a profile of each test's own (settings, data and documents never touch
// the user's own), and a fresh configuration folder within a test where it
// matters.

#include "ProgramStateResets.h"
#include "WidgetTestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace ServicesTest {

using VornTest::app;

inline const bool servicesTestResetsRegistered = [] {
    VornTest::resetGridBetweenTests();
    return true;
}();

// Empties the application configuration folder (config.ini and its siblings).
inline QString freshConfigFolder()
{
    app();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace ServicesTest
