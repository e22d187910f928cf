#pragma once

#include <QLoggingCategory>
#include <QString>

namespace Vorn {

class Importer;
struct ImportContext;
struct ImportOutcome;
struct ImportReport;

// The import trace: a fixed block of info lines in the category "vorn.import"
// at three moments of every import the main window runs: when it starts
// ("[import] source"), when the read's report reaches the GUI thread
// ("[import] parsed") and when apply returned ("[import] created"). A record
// for diagnosis only: it changes nothing and Qt's logging rules switch it off.
const QLoggingCategory &importTraceCategory();

void traceImportSource(const QString &path, const Importer &importer, const ImportContext &context);
void traceImportParsed(const QString &path, const ImportReport &report);
void traceImportCreated(const QString &path, const ImportOutcome &outcome);

} // namespace Vorn
