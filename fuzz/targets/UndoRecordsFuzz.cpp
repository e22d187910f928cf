// The undo and redo entries stored in a project file: loaded with the
// project, then undone all the way and redone all the way, and saved.

#include "FuzzProject.h"
#include "FuzzTarget.h"

VORN_FUZZ_TARGET(UndoRecords)
{
    Vorn::Document document;
    if (!VornFuzz::loadProject(VornFuzz::inputBytes(data, size), &document, true))
        return 0;
    for (int guard = 0; document.canUndo() && guard < 1000; ++guard)
        document.undo();
    for (int guard = 0; document.canRedo() && guard < 1000; ++guard)
        document.redo();
    (void)VornFuzz::saveProject(&document);
    return 0;
}

#ifdef VORN_FUZZ_ENGINE
VORN_FUZZ_MUTATOR(UndoRecords)
{
    return VornFuzz::mutateProjectRows(data, size, maxSize, seed, {"undo_stack", "redo_stack"});
}
#endif
