// The headless modes that seed a library database with the generic truss and
// speaker entries: the path read, the usage line and exit code 64 without
// one, 1 with the store's reason when nothing could be written, otherwise 0
// and the number of entries written.

#include "app/LibraryModes.h"

#include "app/HeadlessModes.h"
#include "library/GenericLibraryCatalogs.h"
#include "library/UserLibraryStore.h"
#include "render2d/SymbolPainting.h"

#include <cstdio>

namespace Vorn {

namespace {

QString libraryModeArgument(const QStringList &arguments, const char *option)
{
    const qsizetype at = arguments.indexOf(QLatin1String(option));
    if (at < 0 || at + 1 >= arguments.size() || arguments.at(at + 1).startsWith(QLatin1Char('-')))
        return {};
    return arguments.at(at + 1);
}

// Runs the seeding function on the store at the path; the truss entries then
// get their plan thumbnails, as the main window's command draws them.
int libraryModeSeed(const QStringList &arguments, const char *option, const char *what,
                    int (*install)(UserLibraryStore *), bool trussThumbnails)
{
    const QString path = libraryModeArgument(arguments, option);
    if (path.isEmpty()) {
        std::fprintf(stderr, "Usage: MirlowApp %s <catalog.db>\n", option);
        return 64;
    }
    UserLibraryStore store;
    const int written = store.open(path) ? install(&store) : -1;
    if (written < 0) {
        std::fprintf(stderr, "Could not seed the generic %s library:\n%s\n", what, qPrintable(store.lastError()));
        return 1;
    }
    if (trussThumbnails)
        renderGenericTrussThumbnails(&store, 256);
    std::printf("Seeded %d generic %s library entries.\n", written, what);
    std::fflush(stdout);
    return 0;
}

} // namespace

void registerLibraryModes()
{
    registerHeadlessMode(QStringLiteral("--export-generic-truss"), [](const QStringList &arguments) {
        return libraryModeSeed(arguments, "--export-generic-truss", "truss", &installGenericTrussCatalog, true);
    });
    registerHeadlessMode(QStringLiteral("--export-generic-speakers"), [](const QStringList &arguments) {
        return libraryModeSeed(arguments, "--export-generic-speakers", "speaker", &installGenericSpeakerCatalog, false);
    });
}

} // namespace Vorn
