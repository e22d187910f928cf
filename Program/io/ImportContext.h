#pragma once

#include <QPointF>
#include <QString>

#include <functional>

namespace Vorn {

class Document;
class DocumentAssetStore;
class LibraryOrganisation;

// ImportContext: what the read, review and apply steps of an importer are
// given. Built afresh for each step from the window of the moment; the
// pointers refer to GUI-thread objects, which a pooled read must not touch.
struct ImportContext
{
    Document *document = nullptr;
    // The asset store of the document's project file; null while the
    // document has never been saved.
    DocumentAssetStore *assetStore = nullptr;
    // The library organisation held by that project file; null without one.
    LibraryOrganisation *organisation = nullptr;
    // Where placed objects go, in scene units: the drop point, else the
    // design view's centre, else (0, 0).
    QPointF placeAt;
    // The application's folder, where the worker programs live.
    QString appDir;
    // Progress of a long apply (caption, fraction 0..1, force a repaint now);
    // empty during read and review.
    std::function<void(const QString &caption, double fraction, bool force)> progress;
};

} // namespace Vorn
