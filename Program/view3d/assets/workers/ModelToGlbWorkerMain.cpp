// model_to_glb_worker: converts one model file to GLB through the model
// import library, in a process of its own, so that a damaged file that makes
// the library crash, assert or hang ends this process and never the program
// (see ModelToGlbWorker.h, which starts it).
//   model_to_glb_worker INPUT OUTPUT EXTENSION UNIT_SCALE
// Exit status: 0 the GLB is written to OUTPUT; 3 the library could not read
// the model (or it has no meshes, or the export failed), nothing written;
// 2 wrong arguments or a file that could not be read or written.

#include "view3d/assets/workers/ModelToGlbInProcess.h"

#include <QFile>
#include <QString>

#include <cstdio>

namespace {

constexpr int kModelToGlbWorkerConverted = 0;
constexpr int kModelToGlbWorkerUsage = 2;
constexpr int kModelToGlbWorkerNotConverted = 3;

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fputs("usage: model_to_glb_worker INPUT OUTPUT EXTENSION UNIT_SCALE\n", stderr);
        return kModelToGlbWorkerUsage;
    }
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "model_to_glb_worker: cannot read %s\n", argv[1]);
        return kModelToGlbWorkerUsage;
    }
    const QByteArray bytes = input.readAll();
    input.close();
    bool scaleOk = false;
    double unitScale = QString::fromLatin1(argv[4]).toDouble(&scaleOk);
    if (!scaleOk)
        unitScale = 1.0;
    const QByteArray glb = Vorn::convertModelToGlbInProcess(bytes, QString::fromUtf8(argv[3]), unitScale);
    if (glb.isEmpty())
        return kModelToGlbWorkerNotConverted;
    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly) || output.write(glb) != glb.size()) {
        std::fprintf(stderr, "model_to_glb_worker: cannot write %s\n", argv[2]);
        return kModelToGlbWorkerUsage;
    }
    return kModelToGlbWorkerConverted;
}
