#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Vorn {

class Document;
class DocumentAssetStore;

// DwgImporter: drives the DWG and DXF import through the import worker
// (dwg_import_worker.exe beside the application), which reads the drawing
// and prints one JSON envelope. runWorker runs on the import thread and only
// reads; the caller keeps its result for the apply step on the GUI thread.
// Constructed on the stack for one call; it holds no state.
class DwgImporter : public QObject
{
    Q_OBJECT

public:
    // WorkerResult: one worker run. Everything after `ok` and `error` is
    // filled only when `ok` is true.
    struct WorkerResult
    {
        bool ok = false;
        QString error;
        QStringList warnings;
        QString dwgVersion;
        int insunits = 0;
        int layerCount = 0;
        int assetCount = 0;
        int entityCount = 0;
        QByteArray json;
        QString debugJsonPath;
        QString baseName;
        QString directory;
    };

    // The waits of a run: for the worker to start, and for it to finish.
    struct WorkerLimits
    {
        int startMs = 5000;
        int finishMs = 120000;
    };

    using QObject::QObject;

    // runWorker: runs the worker at `workerPath` on `inputPath` and blocks
    // until it has finished (at most about 125 s) or failed; the result says
    // which, with a message for the user. With VORN_DWG_IMPORT_DEBUG set
    // (even empty) the worker gets --verbose and the envelope is also
    // written, indented, to "<input file name>.import_debug.json" in the
    // temporary folder.
    [[nodiscard]] WorkerResult runWorker(const QString &inputPath, const QString &workerPath);
    // The same with other waits (callers that must give up sooner).
    [[nodiscard]] WorkerResult runWorker(const QString &inputPath, const QString &workerPath, const WorkerLimits &limits);

    // apply: on the GUI thread, turns a successful run's drawing into the
    // document in one undo step "Import DWG": layers become object types,
    // block records assets, model-space entities scene objects on the design
    // layer named after the file, at `scale` scene units per drawing unit,
    // and paper-space layouts sheets with their viewports. With `compress`
    // the fills of wipeouts lying over outlines are folded onto them. In
    // debug mode the apply's times join the worker's in the side file.
    // Returns notes for the user (inserts refused because their block would
    // contain itself, viewports the sheets show otherwise than drawn).
    QStringList apply(const WorkerResult &drawing, Document *document, double scale, DocumentAssetStore *assetStore,
                      bool compress);
};

} // namespace Vorn
