#include "FuzzSupport.h"

#include "FuzzTarget.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace VornFuzz {

std::vector<Target> &targets()
{
    static std::vector<Target> all;
    return all;
}

namespace {

QTemporaryDir &fuzzSupportScratch()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vorn-fuzz-XXXXXX"));
    return folder;
}

// Readers say what they refuse (a warning per damaged input); printed for
// every input, that is most of a fuzzer's time and its whole log.
void fuzzSupportQuiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    const QByteArray root = fuzzSupportScratch().path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setOrganizationName(QStringLiteral("MirlowApp"));
    QCoreApplication::setApplicationName(QStringLiteral("MirlowApp"));
    static int argc = 1;
    static char name[] = "vorn-fuzz";
    static char *argv[] = {name, nullptr};
    qInstallMessageHandler(&fuzzSupportQuiet);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    // Kept to the end of the process: inputs run until the engine exits.
    new QApplication(argc, argv);
}

QString scratchPath(const QString &name)
{
    return fuzzSupportScratch().filePath(name);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace VornFuzz
