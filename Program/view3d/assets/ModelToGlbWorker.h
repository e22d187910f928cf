#pragma once

#include <QByteArray>
#include <QString>

namespace Vorn {

// ModelToGlbConversion: the outcome of one conversion to GLB. `glb` holds the
// converted model, or is empty when it was not converted. `error` is empty
// when the conversion ran to its end (converted, or the model import library
// simply could not read the model); otherwise it is a message for the user
// ("The model could not be converted: ...") saying why the converter itself
// failed: it crashed or asserted, did not finish in time, could not be
// started, or wrote something that is no valid GLB file.
struct ModelToGlbConversion
{
    QByteArray glb;
    QString error;
};

// kModelToGlbWorkerTimeoutMs: how long one conversion may run before its
// worker is killed (two minutes, as for Qt's asset converter).
inline constexpr int kModelToGlbWorkerTimeoutMs = 120000;

// runModelToGlbWorker: converts the bytes by running `worker` (the
// model_to_glb_worker executable) as a child process with an argument list:
// the bytes go to a file in a temporary folder of their own, the worker
// writes the GLB beside it, and the GLB is read back and checked as any GLB
// from outside would be (a whole glTF 2 binary file whose JSON chunk comes
// first and is a JSON object). Whatever the worker does (crash, assertion,
// hang past timeoutMs, garbage) ends as an `error`, never in this process.
// The worker's own messages (its debug line) are passed on as debug output.
// Callable from any thread; conversions run in parallel, one child each.
[[nodiscard]] ModelToGlbConversion runModelToGlbWorker(const QString &worker, const QByteArray &bytes,
                                                       const QString &extension, double unitScale, int timeoutMs);

// findModelToGlbWorker: the worker's path, looked up once per process:
// $VORN_MODEL_TO_GLB_WORKER when it names an existing file, else the worker
// beside the application, else the one in the build folder it was built in
// (tests, benchmarks and fuzz targets run from other folders). Empty when
// none exists.
[[nodiscard]] QString findModelToGlbWorker();

// checkConvertedGlb: whether bytes are one whole glTF 2 binary file: the
// header's magic, version 2 and total length, chunks that fill the file
// exactly, the first of them a JSON chunk holding a JSON object. False with
// the reason otherwise.
[[nodiscard]] bool checkConvertedGlb(const QByteArray &glb, QString *why);

} // namespace Vorn
