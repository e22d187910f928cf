#pragma once

#include "io/ImportOutcome.h"
#include "io/ImportReport.h"

#include <QString>

namespace Vorn {

class Document;
class DocumentStore;

// MvrFileImportResult: how an MVR file's import into a document went.
struct MvrFileImportResult
{
    bool ok = false;
    // The file was read, but nothing of it reached the document.
    bool nothingImported = false;
    QString error;
    ImportReport report;
    ImportOutcome outcome;
};

// importMvrFile: reads the MVR file at path through the MVR import, takes the
// review's defaults (with "existing" set to mode when mode is not empty) and
// applies it to the document, its embedded files kept in the store. With
// printReport the report goes to standard error, each line starting with the
// label.
void importMvrFile(MvrFileImportResult *result, Document *document, DocumentStore *store, const QString &path,
                   const QString &mode, const QString &label, bool printReport);

// printMvrImportReport: the import's format, counts, warnings and outcome on
// standard error, each line starting with "<label>: ".
void printMvrImportReport(const QString &label, const MvrFileImportResult &result);

} // namespace Vorn
