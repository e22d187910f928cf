// An .mvr file's 3D models as the import's read step finds them: every model
// file the scene uses (symbol definitions flattened, cycles and deep nesting
// refused) resolved in the archive, extracted once, checked and converted to
// GLB; then the placements each object would get.

#include "FuzzTarget.h"
#include "FuzzSupport.h"
#include "MvrFuzz.h"

#include "io/mvr/import/MvrModels.h"

namespace {

void mvrModelScanFuzzWalk(const std::vector<Vorn::MvrObject> &objects, const Vorn::MvrModelScan &scan)
{
    for (const Vorn::MvrObject &object : objects) {
        for (const Vorn::MvrModelPlacement &placement : Vorn::mvrModelPlacements(object.geometries, scan)) {
            // A placement names a model of the scan or nothing at all.
            if (!placement.entryName.isEmpty() && !scan.models.contains(placement.entryName))
                __builtin_trap();
        }
        mvrModelScanFuzzWalk(object.children, scan);
    }
}

} // namespace

VORN_FUZZ_TARGET(MvrModelScan)
{
    VornFuzz::ensureApplication();
    Vorn::MvrArchive archive;
    Vorn::MvrScene scene;
    if (!VornFuzz::openMvrScene(data, size, archive, scene))
        return 0;
    const Vorn::MvrModelScan scan = Vorn::collectMvrModels(scene, archive);
    for (const QStringList *list : {&scan.missingFiles, &scan.externalRefs, &scan.draco, &scan.failed, &scan.mirrored})
        VornFuzz::checkNameList(*list);
    for (auto it = scan.models.cbegin(); it != scan.models.cend(); ++it) {
        // A model is usable or says why not, never both.
        if (it.value().name != it.key() || it.value().glb.isEmpty() == it.value().note.isEmpty())
            __builtin_trap();
    }
    for (const Vorn::MvrLayer &layer : scene.layers)
        mvrModelScanFuzzWalk(layer.objects, scan);
    return 0;
}
