#include "app/DrawingImportWiring.h"

#include "io/DwgImportSource.h"

namespace Vorn {

void installDrawingImportServices()
{
    installDwgDrawingApply([](const DwgImporter::WorkerResult &drawing, Document *document, double scale,
                              DocumentAssetStore *store, bool compress) {
        DwgImporter importer;
        return importer.apply(drawing, document, scale, store, compress);
    });
}

} // namespace Vorn
