#include "app/FixtureImportWiring.h"

#include "io/GdtfImportSource.h"
#include "io/SvgImport.h"
#include "io/gdtf/fixture/GdtfArchiveLoader.h"
#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "io/gdtf/fixture/GdtfFixtureObjects.h"
#include "io/gdtf/fixture/GdtfLibraryServices.h"
#include "io/svg/SvgDocument.h"
#include "scene/data/Asset.h"
#include "scene/data/LightingDevice.h"

namespace Vorn {

void installFixtureServices()
{
    installGdtfLibraryServices();

    // One SVG user unit of a fixture symbol is a millimetre: ten scene units.
    setFixtureSvgImport([](Document *document, const QByteArray &svg, const QString &title) -> Asset * {
        const SvgDocument parsed = parseSvg(svg);
        if (!parsed.ok || parsed.shapes.isEmpty())
            return nullptr;
        return importSvg(document, parsed, title, 10.0, 1.0, false).asset;
    });

    GdtfImportServices services;
    services.loadArchive = [](const QByteArray &archive) {
        return GdtfImporter::loadArchive(archive, nullptr, true);
    };
    services.addFixtureToLibrary = [](Document *document, const QByteArray &archive, const QString &itemId,
                                      DocumentAssetStore *store, const GdtfImporter::GdtfFixture &fixture) {
        return Vorn::addFixtureToLibrary(document, archive, itemId, store, &fixture);
    };
    // A document never saved has no asset store, so the device is built
    // without its stored mesh parts; its symbol, joints and DMX data come
    // with it all the same.
    services.buildFixtureInDocument = [](Document *document, const GdtfImporter::GdtfFixture &fixture,
                                         const QPointF &at) -> DocumentObject * {
        return Vorn::buildFixtureInDocument(document, fixture, at, nullptr, false, nullptr, nullptr, -1).device;
    };
    installGdtfImportServices(services);
}

} // namespace Vorn
