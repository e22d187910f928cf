#pragma once

#include "view3d/assets/Model3DImporter.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

namespace Vorn {

class Document;
class DocumentAssetStore;

// convertModelToGlb: a model in any format the model import library reads
// (OBJ, 3DS, PLY, STL, Collada, glTF 1 and 2, FBX; the extension is the
// format hint) as one GLB, node transforms baked into the vertices and
// positions multiplied by unitScale when it is above 0 and not 1. Empty on
// any failure, silently. All calls in the process are serialised; callable
// from any thread.
[[nodiscard]] QByteArray convertModelToGlb(const QByteArray &bytes, const QString &extension, double unitScale);

// importModelBlob: stores a model file as a raw asset of the document (as
// GLB wherever the conversion succeeds; GLB and glTF without a scale as they
// are) and places it at the position in one "Import 3D Model" step. GUI
// thread only. The asset is stored outside the undo step.
[[nodiscard]] Model3DImporter::PlaceResult importModelBlob(Document *document, DocumentAssetStore *store,
                                                           const QByteArray &bytes, const QString &extension,
                                                           const QPointF &position, const QString &displayName,
                                                           double unitScale);

} // namespace Vorn
