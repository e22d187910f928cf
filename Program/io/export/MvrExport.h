#pragma once

#include "io/mvr/MvrRecords.h"
#include "scene/data/UniqueId.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Vorn {

class Document;
class DocumentStore;
class GeneralSceneDescription;
struct MvrArchiveWriter;

// MvrExportOptions: what an MVR export takes. Callers set every field; the
// progress sink gets a caption and a fraction from 0 to 1 on the calling
// thread (empty: no reports).
struct MvrExportOptions
{
    bool selectionOnly = false;
    QList<UniqueId> selectedIds;
    bool visibleOnly = false;
    bool includeScenery = true;
    std::function<void(const QString &caption, double fraction)> progress;
};

// MvrExportCounts: the eleven counts of one export, in the order the result,
// the collector and the dialog's preview share.
struct MvrExportCounts
{
    qint32 fixtures = 0;
    qint32 trusses = 0;
    qint32 hoists = 0;
    qint32 focusPoints = 0;
    qint32 videoScreens = 0;
    qint32 projectors = 0;
    qint32 sceneObjects = 0;
    qint32 groups = 0;
    qint32 fixtureTypes = 0;
    qint32 withoutFixtureType = 0;
    qint32 drawingOnlyLeftOut = 0;

    bool operator==(const MvrExportCounts &) const = default;
};

// MvrExportResult: what exportMvr returns, owned by the caller. `error` is a
// user message when `ok` is false; the warnings, notes and details say what
// MVR could not carry.
struct MvrExportResult
{
    bool ok = false;
    QString error;
    QStringList warnings;
    QStringList notes;
    QStringList details;
    MvrExportCounts counts;
    qint32 objects = 0;
    qint32 skipped = 0;
};

// MvrCollectResult: the scene record of one export followed by its counts
// and texts.
struct MvrCollectResult
{
    MvrScene scene;
    MvrExportCounts counts;
    QStringList warnings;
    QStringList notes;
    QStringList details;
    qint32 objects = 0;
    qint32 skipped = 0;
};

// MvrPreviewCounts: the counts of one scope for the four combinations of the
// visible-only (bit 1) and scenery (bit 0) options.
struct MvrPreviewCounts
{
    MvrExportCounts variants[4];
};

// exportMvr: writes the drawing's model container (or the selection) as an
// MVR file at `path`. Only reads the drawing; a failure leaves nothing at
// the path and says why in `error`.
[[nodiscard]] MvrExportResult exportMvr(Document *document, GeneralSceneDescription *scene, DocumentStore *store,
                                        const QString &path, const MvrExportOptions &options);

// collectMvrExport: the scene record and texts of an export, with the
// fixture types and models added to the writer; touches no file.
[[nodiscard]] MvrCollectResult collectMvrExport(Document *document, GeneralSceneDescription *scene,
                                                DocumentStore *store, const MvrExportOptions &options,
                                                MvrArchiveWriter &writer);

// mvrExportCounts: the counts of one collection without a store (nothing is
// read or written); mvrExportPreview: the counts of the four option
// combinations of the options' scope in one walk. Zero without a document
// or scene.
[[nodiscard]] MvrExportCounts mvrExportCounts(Document *document, GeneralSceneDescription *scene,
                                              const MvrExportOptions &options);
[[nodiscard]] MvrPreviewCounts mvrExportPreview(Document *document, GeneralSceneDescription *scene,
                                                const MvrExportOptions &options);

} // namespace Vorn
