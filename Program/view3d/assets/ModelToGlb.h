#pragma once

#include "view3d/assets/Model3DImporter.h"
#include "view3d/assets/ModelToGlbWorker.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

namespace Vorn {

class Document;
class DocumentAssetStore;

// tryConvertModelToGlb: a model in any format the model import library reads
// (OBJ, 3DS, PLY, STL, Collada, glTF 1 and 2, FBX; the extension is the
// format hint) as one GLB, node transforms baked into the vertices and
// positions multiplied by unitScale when it is above 0 and not 1. The library
// runs in a child process (runModelToGlbWorker), since a damaged file can
// make it crash or assert: such a failure comes back as the result's error,
// and the program goes on. A model the library merely cannot read gives an
// empty GLB and no error. Callable from any thread; calls run in parallel.
[[nodiscard]] ModelToGlbConversion tryConvertModelToGlb(const QByteArray &bytes, const QString &extension,
                                                        double unitScale);

// convertModelToGlb: the GLB of tryConvertModelToGlb; empty on any failure
// (a failure of the converter itself is logged as a warning).
[[nodiscard]] QByteArray convertModelToGlb(const QByteArray &bytes, const QString &extension, double unitScale);

// importModelBlob: stores a model file as a raw asset of the document (as
// GLB wherever the conversion succeeds; GLB and glTF without a scale as they
// are) and places it at the position in one "Import 3D Model" step. A model
// that the converter failed on (crash, assertion, time-out) is refused with
// the converter's message and nothing is stored. GUI thread only. The asset
// is stored outside the undo step.
[[nodiscard]] Model3DImporter::PlaceResult importModelBlob(Document *document, DocumentAssetStore *store,
                                                           const QByteArray &bytes, const QString &extension,
                                                           const QPointF &position, const QString &displayName,
                                                           double unitScale);

} // namespace Vorn
