// The drawing import's apply step: the JSON drawing the import worker prints
// (layers, blocks, model-space entities, paper-space layouts and viewports)
// turned into document objects in one undo step, then undone and redone. The
// worker is a separate program, so its output is outside input here. An odd
// input length also folds wipeouts onto outlines, as the compressed import
// does.

#include "FuzzProject.h"
#include "FuzzTarget.h"

#include "io/DwgImporter.h"

VORN_FUZZ_TARGET(DwgApply)
{
    VornFuzz::ensureApplication();
    VornFuzz::registerProjectTypes();
    Vorn::DwgImporter::WorkerResult drawing;
    drawing.ok = true;
    drawing.baseName = QStringLiteral("fuzz");
    drawing.directory = VornFuzz::scratchPath(QStringLiteral("dwg-apply"));
    drawing.json = VornFuzz::inputBytes(data, size);
    Vorn::Document document;
    Vorn::DwgImporter importer;
    (void)importer.apply(drawing, &document, 10.0, nullptr, (size & 1) != 0);
    if (document.undoText().isEmpty())
        __builtin_trap(); // the apply is always one undo step
    document.undo();
    document.redo();
    return 0;
}
