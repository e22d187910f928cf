#include "io/DwgImporter.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QProcess>
#include <QProcessEnvironment>

namespace Vorn {

DwgImporter::WorkerResult DwgImporter::runWorker(const QString &inputPath, const QString &workerPath)
{
    return runWorker(inputPath, workerPath, WorkerLimits());
}

DwgImporter::WorkerResult DwgImporter::runWorker(const QString &inputPath, const QString &workerPath,
                                                 const WorkerLimits &limits)
{
    WorkerResult result;
    QElapsedTimer clock;
    clock.start();
    const bool debug = qEnvironmentVariableIsSet("VORN_DWG_IMPORT_DEBUG");

    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList arguments{inputPath};
    if (debug)
        arguments << QStringLiteral("--verbose");
    process.start(workerPath, arguments, QIODevice::ReadWrite);
    qDebug() << "[DwgImporter] Worker process started";
    if (!process.waitForStarted(limits.startMs)) {
        result.error = QStringLiteral("Worker process failed to start: ") + process.errorString();
        return result;
    }
    if (!process.waitForFinished(limits.finishMs)) {
        process.kill();
        process.waitForFinished(5000);
        result.error = QStringLiteral("Worker process timed out (%1 s).").arg(limits.finishMs / 1000);
        return result;
    }
    qDebug() << "[DwgImporter] Worker finished in" << clock.elapsed() << "ms";

    const QByteArray standardError = process.readAllStandardError();
    if (!standardError.isEmpty())
        qDebug().noquote() << QString::fromLocal8Bit(standardError).trimmed();
    const QByteArray output = process.readAllStandardOutput();
    qDebug() << "[DwgImporter] JSON output:" << output.size() << "bytes";

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(output, &parseError);
    if (document.isNull()) {
        result.error = QStringLiteral("Failed to parse worker output: ") + parseError.errorString();
        if (!standardError.isEmpty())
            result.error += QStringLiteral("\nWorker stderr: ") + QString::fromLocal8Bit(standardError);
        return result;
    }
    const QJsonObject envelope = document.object();   // a top-level array gives an empty object
    if (envelope.contains(QStringLiteral("error"))) {
        result.error = envelope.value(QStringLiteral("error")).toString();
        return result;
    }

    result.ok = true;
    result.json = output;
    const QFileInfo input(inputPath);
    result.baseName = input.completeBaseName();
    result.directory = input.absolutePath();
    if (debug) {
        result.debugJsonPath = QDir(QDir::tempPath()).filePath(input.fileName() + QStringLiteral(".import_debug.json"));
        QFile side(result.debugJsonPath);
        if (side.open(QIODevice::WriteOnly | QIODevice::Truncate))
            side.write(document.toJson(QJsonDocument::Indented));
    }
    result.dwgVersion = envelope.value(QStringLiteral("dwgVersion")).toString();
    const QJsonValue units = envelope.value(QStringLiteral("insunits"));
    const double code = units.toDouble();
    result.insunits = units.isDouble() && code == static_cast<double>(static_cast<int>(code)) ? static_cast<int>(code) : 0;
    result.layerCount = static_cast<int>(envelope.value(QStringLiteral("layers")).toArray().size());
    result.assetCount = static_cast<int>(envelope.value(QStringLiteral("assets")).toArray().size());
    result.entityCount = static_cast<int>(envelope.value(QStringLiteral("entities")).toArray().size());
    for (const QJsonValue &warning : envelope.value(QStringLiteral("warnings")).toArray())
        result.warnings << warning.toVariant().toString();
    return result;
}

} // namespace Vorn
