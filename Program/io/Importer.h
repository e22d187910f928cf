#pragma once

#include "io/ImportContext.h"
#include "io/ImportOption.h"
#include "io/ImportOutcome.h"
#include "io/ImportReport.h"

#include <QList>
#include <QString>

namespace Vorn {

// Importer: brings one file of one format into a document, in two halves.
// `read` inspects the file without touching the document (on a pool thread
// unless `readsOnGuiThread`); after the user reviewed the report and chose
// options, `apply` changes the document on the GUI thread in undo steps of
// its own. One importer serves exactly one import: what read found stays in
// its members for apply. Callers drive it in this order: read, prepareReview,
// options, apply; the last three only after a read whose report is ok.
class Importer
{
public:
    virtual ~Importer() = default;

    // The caption, name filter and last-folder key of its file dialog.
    virtual QString title() const = 0;
    virtual QString fileFilter() const = 0;
    virtual QString settingsKey() const = 0;

    // Never throws: failures come back as a report without `ok`.
    virtual ImportReport read(const QString &path, const ImportContext &context) = 0;
    // May add to the report once the document is known; the default does nothing.
    virtual void prepareReview(ImportReport &report, const ImportContext &context);
    virtual QList<ImportOption> options(const ImportReport &report) const = 0;
    virtual ImportOutcome apply(const ImportReport &report, const ImportOptionValues &values,
                                const ImportContext &context) = 0;

    virtual bool readsOnGuiThread() const = 0;
    // The format keeps data in the project file, so it needs a saved document.
    virtual bool needsSavedDocument() const = 0;
};

} // namespace Vorn
