#pragma once

#include <QStringList>

namespace Vorn {

class Document;
class GeneralSceneDescription;

// runExportMvr: "--export-mvr <in.VORN|in.mvr> <out.mvr>": a project file
// (or an MVR file, through the MVR import) exported as MVR without a window.
// Every line goes to standard error, each starting "export-mvr: ". Exit
// codes: 0 written, 1 input missing or not loadable, 4 the export failed,
// 64 usage.
int runExportMvr(const QStringList &arguments);

// findOrCreateModelContainer: the document's first container that is no
// sheet; without one, a new container "Model" given every object it takes.
// Made the active container either way.
GeneralSceneDescription *findOrCreateModelContainer(Document *document);

void registerMvrExportMode();

} // namespace Vorn
