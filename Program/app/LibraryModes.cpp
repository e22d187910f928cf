// The headless modes that build library databases: the starter data-tag
// styles, the generic truss and speaker entries, and nesting every fixture
// under one "Lighting" folder. Each reads the database path after its option
// (usage line and 64 without one), opens the store ("FAIL: open" and 1 when
// it cannot), prints one line on standard output and exits 0, or 1 at the
// first failure, keeping what was written before it.

#include "app/LibraryModes.h"

#include "app/HeadlessModes.h"
#include "library/GenericLibraryCatalogs.h"
#include "library/LibraryAssetJson.h"
#include "library/UserLibraryStore.h"
#include "render2d/SymbolPainting.h"
#include "scene/data/Asset.h"
#include "scene/data/DataTagStyles.h"
#include "scene/data/Document.h"

#include <QTextStream>

#include <functional>

namespace Vorn {

namespace {

QString libraryModeArgument(const QStringList &arguments, const char *option)
{
    const qsizetype at = arguments.indexOf(QLatin1String(option));
    if (at < 1 || at + 1 >= arguments.size() || arguments.at(at + 1).startsWith(QLatin1Char('-')))
        return {};
    return arguments.at(at + 1);
}

// Checks the path and opens the store on it, then runs the mode's work.
int libraryModeRun(const QStringList &arguments, const char *option,
                   const std::function<int(UserLibraryStore &, const QString &, QTextStream &)> &work)
{
    QTextStream out(stdout);
    const QString path = libraryModeArgument(arguments, option);
    if (path.isEmpty()) {
        out << "Usage: MirlowApp " << option << " <catalog.db>\n";
        return 64;
    }
    UserLibraryStore store;
    if (!store.open(path)) {
        out << "FAIL: open " << path << ": " << store.lastError() << "\n";
        return 1;
    }
    return work(store, path, out);
}

int libraryModeStarterStyles(UserLibraryStore &store, const QString &path, QTextStream &out)
{
    Document scratch; // never saved
    int written = 0;
    for (Asset *style : ensureDefaultDataTagStyles(&scratch)) {
        if (!style)
            continue;
        if (!store.exportAsset(style->id().toString(), style->name(), serializeLibraryAsset(style), {},
                               QStringLiteral("data-tag-style"), QString(), {}, {})) {
            out << "FAIL: write " << style->name() << ": " << store.lastError() << "\n";
            return 1;
        }
        ++written;
    }
    out << "OK: wrote " << written << " data-tag styles to " << path << "\n";
    return 0;
}

int libraryModeNestLighting(UserLibraryStore &store, const QString &path, QTextStream &out)
{
    const QString lighting = QStringLiteral("Lighting");
    QStringList folders;
    int rootFixtures = 0;
    for (const UserLibraryStore::AssetRow &row : store.listAssets()) {
        if (row.type != QLatin1String("Lighting Device") && store.modelFormat(row.id) != QLatin1String("gdtf"))
            continue;
        if (!row.folderPath.isEmpty()) {
            const QString first = row.folderPath.section(QLatin1Char('/'), 0, 0);
            if (first != lighting && !folders.contains(first))
                folders.append(first);
            continue;
        }
        if (!store.moveAsset(row.id, lighting)) {
            out << "FAIL: move " << row.id << ": " << store.lastError() << "\n";
            return 1;
        }
        ++rootFixtures;
    }
    (void)store.createFolder(lighting);
    for (const QString &folder : std::as_const(folders)) {
        if (!store.renameFolder(folder, lighting + QLatin1Char('/') + folder)) {
            out << "FAIL: rename " << folder << ": " << store.lastError() << "\n";
            return 1;
        }
    }
    out << "OK: nested " << folders.size() << " folder(s) and " << rootFixtures << " root fixture(s) under \"Lighting\" in "
        << path << "\n";
    return 0;
}

} // namespace

void registerLibraryModes()
{
    registerHeadlessMode(QStringLiteral("--export-starter-styles"), [](const QStringList &arguments) {
        return libraryModeRun(arguments, "--export-starter-styles", &libraryModeStarterStyles);
    });
    registerHeadlessMode(QStringLiteral("--export-generic-truss"), [](const QStringList &arguments) {
        return libraryModeRun(arguments, "--export-generic-truss",
                              [](UserLibraryStore &store, const QString &path, QTextStream &out) {
                                  const int rows = installGenericTrussCatalog(&store);
                                  if (rows < 0) {
                                      out << "FAIL: write: " << store.lastError() << "\n";
                                      return 1;
                                  }
                                  const int thumbnails = renderGenericTrussThumbnails(&store, 256);
                                  out << "OK: wrote " << rows << " generic truss rows (" << thumbnails
                                      << " thumbnails) to " << path << "\n";
                                  return 0;
                              });
    });
    registerHeadlessMode(QStringLiteral("--export-generic-speakers"), [](const QStringList &arguments) {
        return libraryModeRun(arguments, "--export-generic-speakers",
                              [](UserLibraryStore &store, const QString &path, QTextStream &out) {
                                  const int rows = installGenericSpeakerCatalog(&store);
                                  if (rows < 0) {
                                      out << "FAIL: write: " << store.lastError() << "\n";
                                      return 1;
                                  }
                                  out << "OK: wrote " << rows << " generic speaker rows to " << path << "\n";
                                  return 0;
                              });
    });
    registerHeadlessMode(QStringLiteral("--nest-lighting-folders"), [](const QStringList &arguments) {
        return libraryModeRun(arguments, "--nest-lighting-folders", &libraryModeNestLighting);
    });
}

} // namespace Vorn
