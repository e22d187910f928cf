#pragma once

// Helpers of the DXF and DWG worker tests: start the workers as the
// program starts them (a child process, the file on the command line, JSON
// on standard output) and ask ezdxf, through the system's Python, for the
// oracle's view of the same files.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace WorkerTest {

inline QString importWorker() { return QStringLiteral(VORN_WORKER_DIR "/dwg_import_worker.exe"); }
inline QString exportWorker() { return QStringLiteral(VORN_WORKER_DIR "/dwg_export_worker.exe"); }
inline QString testDir() { return QStringLiteral(VORN_DXF_TEST_DIR); }
inline QString dwgDir() { return QDir::cleanPath(QStringLiteral(VORN_DWG_TESTDATA_DIR)); }
inline QString python() { return QStringLiteral("/usr/bin/python3"); }

struct WorkerRun
{
    bool started = false;
    bool finished = false;    // within the time allowed
    bool crashed = false;     // ended by a signal
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject envelope;
    bool json = false;        // standard output parsed as a JSON object
    qint64 ms = 0;
};

inline WorkerRun run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
               int timeoutMs, const QByteArray &input = {})
{
    WorkerRun result;
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    result.started = process.waitForStarted(10000);
    if (!result.started)
        return result;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.ms = clock.elapsed();
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(result.out, &error);
    result.json = document.isObject();
    result.envelope = document.object();
    return result;
}

// importFile: the import worker on one drawing; `sourceKinds` asks it to
// name the DXF kind of every record ("dxfType").
inline WorkerRun importFile(const QString &file, bool sourceKinds = false,
                      const QProcessEnvironment &extra = QProcessEnvironment(), int timeoutMs = 120000)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (sourceKinds)
        environment.insert(QStringLiteral("VORN_DWG_WORKER_SOURCE_KINDS"), QStringLiteral("1"));
    for (const QString &key : extra.keys())
        environment.insert(key, extra.value(key));
    return run(importWorker(), {file}, environment, timeoutMs);
}

// pythonScript: runs a script of this folder (or code with -c) with the
// system Python, which has ezdxf.
inline WorkerRun pythonRun(const QStringList &arguments, const QByteArray &input = {}, int timeoutMs = 600000)
{
    return run(python(), arguments, QProcessEnvironment::systemEnvironment(), timeoutMs, input);
}

inline bool ezdxfAvailable()
{
    const WorkerRun probe = pythonRun({QStringLiteral("-c"), QStringLiteral("import ezdxf")}, {}, 60000);
    return probe.finished && probe.exitCode == 0;
}

// kindCounts: records by the DXF kind they came from ("dxfType"), or by
// their own type when they do not name one.
inline QMap<QString, int> kindCounts(const QJsonArray &records)
{
    QMap<QString, int> counts;
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        const QString kind = record.value(QStringLiteral("dxfType")).toString(record.value(QStringLiteral("type")).toString());
        ++counts[kind];
    }
    return counts;
}

inline QMap<QString, int> countsFromJson(const QJsonObject &object)
{
    QMap<QString, int> counts;
    for (auto it = object.begin(); it != object.end(); ++it)
        counts[it.key()] = it.value().toInt();
    return counts;
}

inline QString describe(const QMap<QString, int> &counts)
{
    QStringList parts;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        parts << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    return parts.join(QStringLiteral(", "));
}

// Kinds the drawing import has no counterpart for: the worker names them in
// a warning instead of a record.
inline bool isSkippedKind(const QString &kind)
{
    static const QStringList kinds = {
        QStringLiteral("3DSOLID"), QStringLiteral("BODY"), QStringLiteral("REGION"), QStringLiteral("SURFACE"),
        QStringLiteral("MESH"), QStringLiteral("LIGHT"), QStringLiteral("OLE2FRAME"), QStringLiteral("OLEFRAME"),
        QStringLiteral("SHAPE"), QStringLiteral("TOLERANCE"), QStringLiteral("HELIX"), QStringLiteral("ACAD_PROXY_ENTITY"),
    };
    return kinds.contains(kind);
}

inline QMap<QString, int> withoutSkipped(QMap<QString, int> counts)
{
    for (auto it = counts.begin(); it != counts.end();) {
        if (isSkippedKind(it.key()))
            it = counts.erase(it);
        else
            ++it;
    }
    return counts;
}

// dwgReaderInstalled: the DWG reader's package is set up beside the workers.
inline bool dwgReaderInstalled()
{
    return QFileInfo::exists(QStringLiteral(VORN_WORKER_DIR "/dwg_reader/node_modules/@mlightcad/libredwg-web/package.json"));
}

// makeDrawings: the ezdxf-made test drawings (make_drawings.py) in `dir`.
inline bool makeDrawings(const QString &dir)
{
    const WorkerRun made = pythonRun({testDir() + QStringLiteral("/make_drawings.py"), dir}, {}, 120000);
    return made.finished && made.exitCode == 0;
}

} // namespace WorkerTest
