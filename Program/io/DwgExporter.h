#pragma once

#include "io/DxfExportRecords.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace Vorn {

class DocumentAssetStore;
class GeneralSceneDescription;

// DwgExporter: drives the DXF export through the export worker
// (dwg_export_worker.exe beside the application). The objects of one scene
// container become a JSON payload of drawing records (drawing units, Y up,
// radians), which the worker turns into the DXF file; texture images are
// written beside it. Constructed on the stack for one call; it holds no state.
class DwgExporter : public QObject
{
    Q_OBJECT

public:
    // ExportResult: `ok` only when the worker ran and exited with 0; the
    // counts keep their values when a later step fails.
    struct ExportResult
    {
        bool ok = false;
        QString error;
        QStringList warnings;
        int written = 0;  // entity records put into the payload
        int skipped = 0;  // objects whose type has no DXF record
    };
    using ImageExportState = DxfImageExportState;

    using QObject::QObject;

    // exportToDxf: writes `scene`'s objects to `outputPath` at `unitScale`
    // scene units (0.1 mm) per drawing unit and blocks until the worker at
    // `workerPath` has finished (at most about 125 s). Without `assetStore`
    // no texture image can be written.
    [[nodiscard]] ExportResult exportToDxf(GeneralSceneDescription *scene, const QString &outputPath, double unitScale,
                                           const QString &workerPath, DocumentAssetStore *assetStore);
};

} // namespace Vorn
