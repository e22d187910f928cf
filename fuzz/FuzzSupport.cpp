#include "FuzzSupport.h"

#include "FuzzTarget.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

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
