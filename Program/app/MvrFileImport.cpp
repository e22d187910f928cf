#include "app/MvrFileImport.h"

#include "devtools/selftests/SelfTestOutput.h"
#include "io/mvr/import/MvrImportSource.h"
#include "scene/data/Document.h"
#include "store/DocumentStore.h"

namespace Vorn {

void importMvrFile(MvrFileImportResult *result, Document *document, DocumentStore *store, const QString &path,
                   const QString &mode, const QString &label, bool printReport)
{
    *result = MvrFileImportResult();
    MvrImportSource importer;
    ImportContext context;
    context.document = document;
    context.assetStore = store ? &store->assetStore() : nullptr;
    result->report = importer.read(path, context);
    if (result->report.ok) {
        importer.prepareReview(result->report, context);
        ImportOptionValues values = defaultImportOptionValues(importer.options(result->report));
        if (!mode.isEmpty())
            values.insert(QStringLiteral("existing"), mode);
        result->outcome = importer.apply(result->report, values, context);
        result->ok = result->outcome.ok && !result->outcome.objects.isEmpty();
        result->nothingImported = result->outcome.ok && result->outcome.objects.isEmpty();
        result->error = result->outcome.error;
        if (!result->outcome.ok && result->error.isEmpty())
            result->error = QStringLiteral("apply failed");
    } else {
        result->nothingImported = result->report.nothingToImport;
        result->error = result->report.error.isEmpty() ? QStringLiteral("scan failed") : result->report.error;
    }
    if (printReport)
        printMvrImportReport(label, *result);
}

void printMvrImportReport(const QString &label, const MvrFileImportResult &result)
{
    const ImportReport &report = result.report;
    if (!report.format.isEmpty())
        printErrorLine(QStringLiteral("%1: format %2").arg(label, report.format));
    for (const ImportCountRow &row : report.contents) {
        if (row.skipped > 0)
            printErrorLine(QStringLiteral("%1:   %2: %3 (%4 skipped)").arg(label, row.label).arg(row.count).arg(row.skipped));
        else
            printErrorLine(QStringLiteral("%1:   %2: %3").arg(label, row.label).arg(row.count));
    }
    for (const QString &warning : report.warnings)
        printErrorLine(QStringLiteral("%1: warning: %2").arg(label, warning));
    if (!result.ok) {
        printErrorLine(QStringLiteral("%1: %2: %3")
                           .arg(label, result.nothingImported ? QStringLiteral("nothing imported")
                                                              : QStringLiteral("FAILED"),
                                result.error));
        return;
    }
    const ImportOutcome &outcome = result.outcome;
    for (const QString &note : outcome.notes)
        printErrorLine(QStringLiteral("%1: post-warning: %2").arg(label, note));
    if (!outcome.summary.isEmpty())
        printErrorLine(QStringLiteral("%1: summary: %2").arg(label, outcome.summary));
    for (const QString &detail : outcome.details)
        printErrorLine(QStringLiteral("%1:   %2").arg(label, detail));
    if (!outcome.message.isEmpty())
        printErrorLine(QStringLiteral("%1: status: %2").arg(label, outcome.message));
    printErrorLine(QStringLiteral("%1: %2 top-level object(s) created, %3 asset blob(s) stored")
                       .arg(label)
                       .arg(outcome.objects.size())
                       .arg(outcome.assets.size()));
}

} // namespace Vorn
