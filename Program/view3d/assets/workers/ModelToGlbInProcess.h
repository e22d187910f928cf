#pragma once

#include <QByteArray>
#include <QString>

namespace Vorn {

// convertModelToGlbInProcess: the conversion through the model import
// library itself, in the calling process: the bytes read with the extension
// (any case) as format hint, node transforms baked into the vertices,
// positions multiplied by unitScale when it is above 0 and not 1, exported as
// one GLB whose JSON is plain ASCII. Empty when the library cannot read the
// model, the model has no meshes or the export fails.
// The library can crash or assert on a damaged file, ending the process: only
// the conversion worker (model_to_glb_worker) calls this; the program reaches
// it through convertModelToGlb, which runs the worker as a child process.
[[nodiscard]] QByteArray convertModelToGlbInProcess(const QByteArray &bytes, const QString &extension,
                                                    double unitScale);

} // namespace Vorn
