#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <memory>

class QMimeData;

namespace Vorn {
class Document;
class DocumentObject;
class SceneObject;
}

// The object clipboard: selected scene objects travel as one compact UTF-8 JSON
// document under a private MIME type and come back as new objects with new ids,
// their rig connections re-created among the pasted ones. The data outlives the
// document it came from; only the rig connections and the same-document test
// refer back to identities of the source; the object types, design layers and
// departments the objects refer to travel as records and are found by name (or
// made) in the document pasted into. GUI thread only.
//
// { "objects": [object records with "srcId"], "rigConnections": [...],
//   "organisation": [type, layer and department records with "srcId"],
//   "anchorX", "anchorY": top-left of the copied bounds, "sourceDoc": identity }
namespace Vorn::Clipboard {

enum class PasteMode : int {
    Offset = 0,  // shifted by pasteOffset in x and y
    InPlace = 1, // where they were copied
    AtPoint = 2, // the pasted bounds centred on a point
};

// The displacement of an ordinary paste, in scene units, in x and in y.
inline constexpr double pasteOffset = 250.0;

// mimeType: "application/x-mirlowapp-objects".
QString mimeType();

// hasObjects: the system clipboard holds data of the object MIME type. False
// without a GUI application.
bool hasObjects();

// copyObjects: puts the scene objects of the list on the system clipboard; a
// list without scene objects (or no GUI application) leaves it unchanged.
void copyObjects(const QList<DocumentObject *> &objects);

// paste: pastes the system clipboard into the document (see pasteMimeData).
QList<SceneObject *> paste(Document *document, PasteMode mode, QPointF point, bool *fromOtherDocument = nullptr,
                           QString *error = nullptr);

// objectsToMimeData: the clipboard payload of the scene objects of the list;
// null when the list holds none.
std::unique_ptr<QMimeData> objectsToMimeData(const QList<DocumentObject *> &objects);

// pasteMimeData: creates the objects of a clipboard payload in the document as
// one "Paste" step (or inside the caller's open transaction) and returns the new
// top-level objects in clipboard order. `point` is read by AtPoint.
// `fromOtherDocument`, when given, is false only when the payload names this
// very document as its source. Every failure (no document, no payload of the
// MIME type, text that is not a JSON object, no objects) returns an empty list,
// changes nothing and, when `error` is given, says why; a record of an unknown
// type is skipped, reported in `error`, and the others still paste.
QList<SceneObject *> pasteMimeData(Document *document, const QMimeData *data, PasteMode mode, QPointF point,
                                   bool *fromOtherDocument = nullptr, QString *error = nullptr);

} // namespace Vorn::Clipboard
