#pragma once

#include <QString>
#include <QStringList>

namespace Vorn {

class Canvas2DView;
class Document;
class GeneralSceneDescription;

// headlessScaleOption: the optional "--scale N" of the drawing modes. 0 with
// the scale (given or not); 64 after printing the usage text (no value) or
// "--scale must be a positive number".
int headlessScaleOption(const QStringList &arguments, const char *usage, double *scale, bool *given);

// scanDwg: the drawing at `inputPath` read by the import worker beside the
// program and applied to `document` (fresh and empty) in a new model
// container "Model", at `scale` scene units per drawing unit when `scaleGiven`,
// else at the drawing's own unit. Prints "<label>: scan failed: <why>" and
// returns none on failure; reports the scale used and the entity count.
GeneralSceneDescription *scanDwg(Document *document, const QString &inputPath, double scale, bool scaleGiven,
                                 const QString &label, double *scaleUsed, int *entityCount);

// scanDwgIntoView: as scanDwg (its failure line starts "export-png"), the
// view given the document and the new container before the objects arrive.
bool scanDwgIntoView(Document *document, Canvas2DView *view, const QString &inputPath, double scale, bool scaleGiven,
                     double *scaleUsed, int *entityCount);

// runExportDxf: "--export-dxf": the drawing imported and written back out as
// DXF by the export worker. 0 written, 1 scan failed, 4 export failed.
int runExportDxf(const QString &inputPath, const QString &outputPath, double scale, bool scaleGiven);

// Registers "--export-dxf" with its argument scan (usage and bad scale: 64).
void registerDwgExportModes();

} // namespace Vorn
