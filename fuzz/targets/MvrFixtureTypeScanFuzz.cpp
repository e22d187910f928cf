// An .mvr file's fixture types as the import's read step finds them: every
// GDTFSpec of the scene resolved in the archive, each entry extracted and
// fingerprinted once, and the ones fixtures use parsed as GDTF files.

#include "FuzzTarget.h"
#include "FuzzSupport.h"
#include "MvrFuzz.h"

#include "io/mvr/import/MvrFixtureTypes.h"

VORN_FUZZ_TARGET(MvrFixtureTypeScan)
{
    VornFuzz::ensureApplication();
    Vorn::MvrArchive archive;
    Vorn::MvrScene scene;
    if (!VornFuzz::openMvrScene(data, size, archive, scene))
        return 0;
    const Vorn::MvrFixtureTypes types = Vorn::scanMvrFixtureTypes(scene, archive);
    VornFuzz::checkNameList(types.missingSpecs);
    for (auto it = types.files.cbegin(); it != types.files.cend(); ++it) {
        const Vorn::MvrFixtureTypeFile &file = it.value();
        // Every file was found by a spec that maps to it, a file used by
        // fixtures was parsed, and a usable one has its key.
        if (file.fileName != it.key() || file.specs.isEmpty() || file.sha1.isEmpty() != file.bytes.isEmpty())
            __builtin_trap();
        for (const QString &spec : file.specs) {
            if (types.specFiles.value(spec) != file.fileName)
                __builtin_trap();
        }
        if (file.usedByFixtures && !file.fixture)
            __builtin_trap();
        if (file.fixture && file.fixture->ok == file.resourceKey.isEmpty())
            __builtin_trap();
    }
    for (const QString &spec : types.missingSpecs) {
        if (!types.specFiles.value(spec).isEmpty())
            __builtin_trap();
    }
    return 0;
}
