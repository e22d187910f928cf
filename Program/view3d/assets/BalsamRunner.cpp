#include "view3d/assets/BalsamRunner.h"

#include "view3d/assets/ModelImporterCheck.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QSaveFile>

#include <QtQuick3DAssetImport/private/qssgassetimportmanager_p.h>

namespace Vorn {

namespace {

// The converter's file name and the folders searched after $VORN_BALSAM_PATH.
#ifdef Q_OS_WIN
const char *const kBalsamRunnerFileName = "balsam.exe";
#else
const char *const kBalsamRunnerFileName = "balsam";
#endif

QStringList balsamRunnerSearchFolders()
{
    QStringList folders;
#ifdef Q_OS_WIN
    folders << QStringLiteral("C:/Qt/6.11.1/mingw_64/bin");
#endif
    folders << QLibraryInfo::path(QLibraryInfo::BinariesPath);
#ifndef Q_OS_WIN
    // Debian keeps Qt's tools here, outside Qt's binaries folder.
    folders << QStringLiteral("/usr/lib/qt6/bin");
#endif
    folders << (QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
    return folders;
}

QMutex &balsamRunnerImportMutex()
{
    static QMutex mutex;
    return mutex;
}

QString balsamRunnerExtension(const QString &extension)
{
    QString out;
    for (QChar c : extension.toLower()) {
        const bool asciiAlnum = c.unicode() < 128 && ((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                                                      || (c >= QLatin1Char('0') && c <= QLatin1Char('9')));
        if (asciiAlnum || (c.unicode() >= 128 && c.isLetterOrNumber()))
            out.append(c);
    }
    return out.isEmpty() ? QStringLiteral("glb") : out;
}

// Steps shared by both runners: bytes, folder and input file. Returns the
// input file's absolute path, or empty with result.error set.
QString balsamRunnerPrepare(const QByteArray &bytes, const QString &extension, const QString &outputFolder,
                            BalsamResult &result)
{
    if (bytes.isEmpty()) {
        result.error = QStringLiteral("empty model bytes");
        return {};
    }
    // What the importer would trust unchecked is checked first.
    if (QString why; !checkModelBeforeImporter(bytes, extension, &why)) {
        result.error = why;
        qWarning() << "[import3d]" << why << "- the model is not converted";
        return {};
    }
    const QString absolute = QFileInfo(outputFolder).absoluteFilePath();
    if (!QFileInfo(absolute).isDir() && !QDir().mkpath(absolute)) {
        result.error = QStringLiteral("could not create output dir %1").arg(outputFolder);
        return {};
    }
    const QString input = QDir(absolute).absoluteFilePath(QStringLiteral("source.") + balsamRunnerExtension(extension));
    QSaveFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        result.error = QStringLiteral("could not write %1").arg(input);
        return {};
    }
    return input;
}

void balsamRunnerCollect(const QString &outputFolder, const QString &input, const char *tag, const char *suffix,
                         const QElapsedTimer &timer, BalsamResult &result)
{
    const QDir folder(QFileInfo(outputFolder).absoluteFilePath());
    const QFileInfoList qml = folder.entryInfoList({QStringLiteral("*.qml")}, QDir::Files, QDir::Name);
    if (qml.isEmpty()) {
        result.error = QStringLiteral("no .qml generated in %1").arg(folder.absolutePath());
        qWarning() << tag << result.error;
        return;
    }
    result.qmlPath = qml.first().absoluteFilePath();
    const QDir meshes(folder.absoluteFilePath(QStringLiteral("meshes")));
    if (meshes.exists()) {
        for (const QString &name : meshes.entryList({QStringLiteral("*.mesh")}, QDir::Files, QDir::Name))
            result.meshFiles.append(QStringLiteral("meshes/") + name);
    }
    result.ok = true;
    qInfo().nospace() << tag << " converted " << input << " -> " << qml.first().fileName() << " ("
                      << result.meshFiles.size() << " part mesh(es)) in " << timer.elapsed() << suffix;
}

} // namespace

BalsamResult convertModelInProcess(const QByteArray &bytes, const QString &extension, const QString &outputFolder)
{
    BalsamResult result;
    const QString input = balsamRunnerPrepare(bytes, extension, outputFolder, result);
    if (input.isEmpty())
        return result;
    QElapsedTimer timer;
    timer.start();
    QString importError;
    QSSGAssetImportManager::ImportState state;
    {
        QMutexLocker lock(&balsamRunnerImportMutex());
        QSSGAssetImportManager manager;
        state = manager.importFile(input, QDir(QFileInfo(outputFolder).absoluteFilePath()), &importError);
    }
    if (state != QSSGAssetImportManager::ImportState::Success) {
        result.error = QStringLiteral("in-process convert failed: %1").arg(importError);
        qWarning() << "[import3d]" << result.error << "for" << input;
        return result;
    }
    balsamRunnerCollect(outputFolder, input, "[import3d]", "ms (in-process)", timer, result);
    return result;
}

BalsamResult runBalsamProcess(const QByteArray &bytes, const QString &extension, const QString &outputFolder)
{
    BalsamResult result;
    const QString program = findBalsamExecutable();
    if (program.isEmpty()) {
        result.error = QStringLiteral("balsam executable not found");
        return result;
    }
    const QString input = balsamRunnerPrepare(bytes, extension, outputFolder, result);
    if (input.isEmpty())
        return result;
    QElapsedTimer timer;
    timer.start();
    const QString absolute = QFileInfo(outputFolder).absoluteFilePath();
    QProcess process;
    process.setWorkingDirectory(absolute);
    // The converter is a Qt GUI program; it needs no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--outputPath"), absolute, input}, QIODevice::ReadWrite);
    if (!process.waitForStarted(5000)) {
        result.error = QStringLiteral("balsam failed to start: %1").arg(process.errorString());
        qWarning() << "[balsam]" << result.error;
        return result;
    }
    const bool finished = process.waitForFinished(120000);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const int code = finished ? process.exitCode() : 0;
        result.error = QStringLiteral("balsam convert failed (exit %1): %2")
                           .arg(code)
                           .arg(QString::fromUtf8(process.readAllStandardError()).trimmed());
        qWarning() << "[balsam]" << result.error << "for" << input;
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        return result;
    }
    balsamRunnerCollect(outputFolder, input, "[balsam]", "ms", timer, result);
    return result;
}

BalsamResult convertModelApart(const QByteArray &bytes, const QString &extension, const QString &outputFolder)
{
    return findBalsamExecutable().isEmpty() ? convertModelInProcess(bytes, extension, outputFolder)
                                            : runBalsamProcess(bytes, extension, outputFolder);
}

QString findBalsamExecutable()
{
    static const QString path = [] {
        const QString fromEnvironment = qEnvironmentVariable("VORN_BALSAM_PATH");
        if (!fromEnvironment.isEmpty() && QFileInfo::exists(fromEnvironment))
            return fromEnvironment;
        const QStringList folders = balsamRunnerSearchFolders();
        for (const QString &folder : folders) {
            if (folder.isEmpty())
                continue;
            const QString candidate = QDir(folder).absoluteFilePath(QLatin1String(kBalsamRunnerFileName));
            if (QFileInfo::exists(candidate))
                return candidate;
        }
        qWarning().noquote() << "[balsam] executable not found (looked in $VORN_BALSAM_PATH," << folders.join(QStringLiteral(", "))
                             << ") — imported 3D models will not render on this branch";
        return QString();
    }();
    return path;
}

} // namespace Vorn
