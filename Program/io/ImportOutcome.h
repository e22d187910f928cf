#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace Vorn {

class DocumentObject;

// ImportAssetRow: one asset an import stored in the project file.
struct ImportAssetRow
{
    QString id;
    QString description;
};

// ImportOutcome: what the apply step of an importer did, and what the caller
// should select, frame, reveal and tell the user.
struct ImportOutcome
{
    bool ok = false;
    QString error;
    // The top-level objects created; the document owns them.
    QList<DocumentObject *> objects;
    // Frame the result: `bounds` when it has width and height, else the
    // selection of the created objects.
    bool zoomToResult = true;
    QRectF bounds;
    // The document's assets changed: the library lists them again and shows
    // the item, when one is named.
    bool refreshLibrary = false;
    QString librarySourceId;
    QString libraryItemId;
    QList<ImportAssetRow> assets;
    // What could not be imported as it was: the "Import Notes" box.
    QList<QString> notes;
    // One line for the status bar.
    QString summary;
    // A longer result text: the status bar's fallback and the head of the
    // notes box.
    QString message;
    // The notes box's detailed text.
    QList<QString> details;
};

} // namespace Vorn
