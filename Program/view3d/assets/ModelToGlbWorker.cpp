#include "view3d/assets/ModelToGlbWorker.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace Vorn {

namespace {

#ifdef Q_OS_WIN
const char *const kModelToGlbWorkerFileName = "model_to_glb_worker.exe";
#else
const char *const kModelToGlbWorkerFileName = "model_to_glb_worker";
#endif

// The worker's exit status when the library could not read the model (see
// workers/ModelToGlbWorkerMain.cpp); 0 is a written GLB.
constexpr int kModelToGlbWorkerNotConverted = 3;
// Time the system gets to start the worker on a busy machine.
constexpr int kModelToGlbWorkerStartMs = 30000;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kModelToGlbWorkerUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kModelToGlbWorkerUnderSanitizer = true;
#else
constexpr bool kModelToGlbWorkerUnderSanitizer = false;
#endif
#else
constexpr bool kModelToGlbWorkerUnderSanitizer = false;
#endif

QString modelToGlbWorkerFailure(const QString &reason)
{
    return QStringLiteral("The model could not be converted: %1").arg(reason);
}

// A sanitizer build's worker inherits the sanitizer's options. Crashes and
// assertions inside the (uninstrumented) import library are what the worker
// exists to contain: its signals are left to end the worker plainly instead
// of being turned into sanitizer reports, which would fail a sanitizer run
// for a crash the program survives. Faults the instrumentation finds in our
// own code in the worker are still reported.
QProcessEnvironment modelToGlbWorkerEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (kModelToGlbWorkerUnderSanitizer) {
        const QString plain =
            QStringLiteral("handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0");
        const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), options.isEmpty() ? plain : options + QLatin1Char(':') + plain);
    }
    return environment;
}

void modelToGlbWorkerForwardMessages(QProcess &process)
{
    const QByteArray messages = process.readAllStandardError().trimmed();
    if (!messages.isEmpty())
        qDebug().noquote() << QString::fromUtf8(messages);
}

QString modelToGlbWorkerBuiltPath()
{
#ifdef VORN_MODEL_TO_GLB_WORKER_BUILT
    return QStringLiteral(VORN_MODEL_TO_GLB_WORKER_BUILT);
#else
    return {};
#endif
}

} // namespace

bool checkConvertedGlb(const QByteArray &glb, QString *why)
{
    const auto fail = [why](const char *reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return false;
    };
    const qint64 size = glb.size();
    const char *data = glb.constData();
    if (size < 20 || qFromLittleEndian<quint32>(data) != 0x46546C67u)
        return fail("not a glTF binary file");
    if (qFromLittleEndian<quint32>(data + 4) != 2)
        return fail("not glTF version 2");
    if (qFromLittleEndian<quint32>(data + 8) != quint64(size))
        return fail("its length does not match its header");
    qint64 p = 12;
    bool first = true;
    while (p < size) {
        if (size - p < 8)
            return fail("a chunk header is cut off");
        const qint64 length = qFromLittleEndian<quint32>(data + p);
        const quint32 type = qFromLittleEndian<quint32>(data + p + 4);
        if (length > size - p - 8)
            return fail("a chunk reaches past the end of the file");
        if (first) {
            if (type != 0x4E4F534Au)
                return fail("its first chunk is not JSON");
            QJsonParseError error;
            const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromRawData(data + p + 8, length), &error);
            if (error.error != QJsonParseError::NoError || !json.isObject())
                return fail("its JSON chunk is not a JSON object");
            first = false;
        }
        p += 8 + length;
    }
    if (first)
        return fail("it has no JSON chunk");
    return true;
}

ModelToGlbConversion runModelToGlbWorker(const QString &worker, const QByteArray &bytes, const QString &extension,
                                         double unitScale, int timeoutMs)
{
    ModelToGlbConversion conversion;
    if (worker.isEmpty() || !QFileInfo(worker).isFile()) {
        conversion.error = modelToGlbWorkerFailure(
            QStringLiteral("the converter (%1) is missing beside the program.").arg(QLatin1String(kModelToGlbWorkerFileName)));
        return conversion;
    }
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        conversion.error = modelToGlbWorkerFailure(QStringLiteral("no temporary folder for the conversion."));
        return conversion;
    }
    const QString input = folder.filePath(QStringLiteral("model"));
    const QString output = folder.filePath(QStringLiteral("model.glb"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            conversion.error = modelToGlbWorkerFailure(QStringLiteral("its data could not be written for the converter."));
            return conversion;
        }
    }

    QProcess process;
    // A crashing worker leaves no core file behind; the folder goes anyway.
    process.setWorkingDirectory(folder.path());
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([] {
        struct rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
    });
#endif
    process.setProcessEnvironment(modelToGlbWorkerEnvironment());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(worker, {input, output, extension, QString::number(unitScale, 'g', 17)}, QIODevice::ReadOnly);
    if (!process.waitForStarted(kModelToGlbWorkerStartMs)) {
        conversion.error =
            modelToGlbWorkerFailure(QStringLiteral("the converter could not be started (%1).").arg(process.errorString()));
        return conversion;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(-1);
        conversion.error = modelToGlbWorkerFailure(
            QStringLiteral("the model import library did not finish within %1 s.").arg(timeoutMs / 1000.0));
        return conversion;
    }
    modelToGlbWorkerForwardMessages(process);
    if (process.exitStatus() != QProcess::NormalExit || (process.exitCode() != 0
                                                         && process.exitCode() != kModelToGlbWorkerNotConverted)) {
        conversion.error = modelToGlbWorkerFailure(QStringLiteral("the model import library crashed while reading it."));
        return conversion;
    }
    if (process.exitCode() == kModelToGlbWorkerNotConverted)
        return conversion;
    QFile file(output);
    const QByteArray glb = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (QString why; !checkConvertedGlb(glb, &why)) {
        conversion.error = modelToGlbWorkerFailure(QStringLiteral("the converter's result is no valid GLB file (%1).").arg(why));
        return conversion;
    }
    conversion.glb = glb;
    return conversion;
}

QString findModelToGlbWorker()
{
    static const QString path = [] {
        const QString fromEnvironment = qEnvironmentVariable("VORN_MODEL_TO_GLB_WORKER");
        if (!fromEnvironment.isEmpty() && QFileInfo(fromEnvironment).isFile())
            return fromEnvironment;
        if (QCoreApplication::instance()) {
            const QString beside =
                QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QLatin1String(kModelToGlbWorkerFileName));
            if (QFileInfo(beside).isFile())
                return beside;
        }
        const QString built = modelToGlbWorkerBuiltPath();
        if (!built.isEmpty() && QFileInfo(built).isFile())
            return built;
        qWarning("Model conversion: %s was found neither beside the program nor in its build folder",
                 kModelToGlbWorkerFileName);
        return QString();
    }();
    return path;
}

} // namespace Vorn
