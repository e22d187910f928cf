#include "app/HeadlessModes.h"

#include <QHash>

#include <cstdio>

namespace Vorn {

namespace {

QHash<QString, HeadlessModeRunner> &headlessModeRunners()
{
    static QHash<QString, HeadlessModeRunner> runners;
    return runners;
}

bool headlessModeNamed(const HeadlessMode &mode, const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QLatin1String(mode.option));
    return mode.rule == HeadlessMode::Rule::Present ? at >= 0 : at > 0;
}

} // namespace

const QList<HeadlessMode> &headlessModes()
{
    using R = HeadlessMode::Rule;
    using S = HeadlessMode::UsageStream;
    static const QList<HeadlessMode> modes = {
    {"--gdtf-to-library", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --gdtf-to-library <file.gdtf | directory> [--out-db <user_assets.db>]\n"},
    {"--refresh-thumbnails", R::AfterPath, S::None,
         nullptr},
    {"--publish-library", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --publish-library <catalog.db> --out <staging-dir> [--catalog-version N]\n"},
    {"--export-starter-styles", R::AfterPath, S::Stdout,
         "Usage: MirlowApp --export-starter-styles <catalog.db>\n"},
    {"--export-generic-truss", R::AfterPath, S::Stdout,
         "Usage: MirlowApp --export-generic-truss <catalog.db>\n"},
    {"--export-generic-speakers", R::AfterPath, S::Stdout,
         "Usage: MirlowApp --export-generic-speakers <catalog.db>\n"},
    {"--nest-lighting-folders", R::AfterPath, S::Stdout,
         "Usage: MirlowApp --nest-lighting-folders <catalog.db>\n"},
    {"--usage-selftest", R::Present, S::None,
         nullptr},
    {"--python-run", R::Present, S::Stderr,
         "usage: --python-run <file.py> [args...]\n"},
    {"--python-selftest", R::Present, S::None,
         nullptr},
    {"--dmx-patch-test", R::Present, S::None,
         nullptr},
    {"--title-block-layout-test", R::Present, S::None,
         nullptr},
    {"--generate-templates", R::AfterPath, S::Stdout,
         "Usage: MirlowApp --generate-templates <out-dir>\n"},
    {"--title-block-sheet-test", R::Present, S::None,
         nullptr},
    {"--gdtf-place-test", R::AfterPath, S::Stdout,
         "Usage: MirlowApp --gdtf-place-test <library-row-id> [--out-db <db>]\n"},
    {"--gdtf-place-transform-test", R::AfterPath, S::Stdout,
         "Usage: MirlowApp --gdtf-place-transform-test <rowId> [--out-db <db>]\n"},
    {"--hlr-fixture", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --hlr-fixture <out.VORN> [meshesDir] [--scene grid|crossing|assembly]\n"},
    {"--mesh-topo-diag", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --mesh-topo-diag <fixture.gdtf> [--dump-dir <dir>]\n"},
    {"--svg-build-vorn", R::AfterPath, S::Stdout,
         "Usage: MirlowApp --svg-build-vorn <in.svg> <out.vorn>\n"},
    {"--gdtf-build-vorn", R::AfterPath, S::Stdout,
         "Usage: MirlowApp --gdtf-build-vorn <in.gdtf> <out.vorn>\n"},
    {"--gdtf-live-2d-test", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --gdtf-live-2d-test <in.gdtf> <out.png> [--size WxH] [--white]\n"},
    {"--viewport-lineart-test", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --viewport-lineart-test <in.VORN> <out.svg>\n"},
    {"--zorder-test", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --zorder-test <outDir> [--scene overlap|dense] [--baseline <dir>] [--size WxH]\n"},
    {"--alt-dup-3d-test", R::Present, S::None,
         nullptr},
    {"--tilted-pair-test", R::Present, S::None,
         nullptr},
    {"--stage-deck-test", R::Present, S::None,
         nullptr},
    {"--group-3d-test", R::Present, S::None,
         nullptr},
    {"--alt-dup-3d-perf", R::AfterPath, S::None,
         nullptr},
    {"--equipment-interaction-perf", R::AfterPath, S::None,
         nullptr},
    {"--export-png", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --export-png <dwg> <png> [--size WxH] [--scale N] [--quick]\n"},
    {"--export-png-3d", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --export-png-3d <in.VORN> <png> [--size WxH] [--view <name>|all]\n"
         "       [--render-mode shaded|hidden-line] [--stroke-bias <su>]\n"},
    {"--export-png-2d", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --export-png-2d <in.VORN> <png> [--size WxH] [--with-grid] [--white] [--rhi]\n"},
    {"--proj-depth-debug", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --proj-depth-debug <png> [--size WxH] [--white] [--crop cx,cy,half]\n"},
    {"--export-dxf", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --export-dxf <in> <out.dxf> [--scale N]\n"},
    {"--scene-manifest", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --scene-manifest <in> <out.json> [--scale N]\n"},
    {"--mvr-roundtrip-test", R::Present, S::None,
         nullptr},
    {"--mvr-import-test", R::Present, S::Stderr,
         "Usage: MirlowApp --mvr-import-test <in.mvr> [--out-db <out.VORN>] [--manifest <out.json>] [--mode update|copies]\n"},
    {"--export-mvr", R::Present, S::Stderr,
         "Usage: MirlowApp --export-mvr <in.VORN|in.mvr> <out.mvr>\n"},
    {"--store-roundtrip", R::AfterPath, S::Stderr,
         "Usage: MirlowApp --store-roundtrip <in.VORN>\n"},
    {"--perf-gen", R::Present, S::Stderr,
         "Usage: MirlowApp --perf-gen <out.VORN> [--count N] [--type <TypeName>] [--threed] [--instancing] [--instancing-mixed] [--hlr] [--gdtf-dir <dir>]\n"},
    {"--perf-gen-rig", R::Present, S::Stderr,
         "Usage: MirlowApp --perf-gen-rig <out.VORN> --gdtf-dir <dir> [--count <background>] [--fixtures <N>]\n"},
    {"--perf-interact", R::Present, S::Stderr,
         "Usage: MirlowApp --perf-interact --doc <test.VORN> --scenario <place|move-leaf|move-composite|drag-leaves|drag-mixed|truss-drag> [--gdtf-dir <dir>] [--fixture-source <id> --fixture-item <id>] [--hold-seconds N]\n"
         "(the test document must exist -- create one with --perf-gen* )\n"},
    {"--perf-bench", R::Present, S::Stderr,
         "Usage: MirlowApp --perf-bench <out.csv> --doc <test.VORN> [--config <name>] [--seconds N] [--warmup N] [--max-frames N] [--view3d] [--hidden-line]\n"
         "(the test document must exist -- create one with --perf-gen)\n"},
    {"--perf-transform", R::Present, S::Stderr,
         "Usage: MirlowApp --perf-transform <out.csv> {--doc <test.VORN> | --gen-count N} [--select-count K] [--config <name>] [--repeats N] [--stride N] [--delta SU] [--live]\n"
         "  --gen-count N     build a synthetic N-object fixture in-memory (no file needed)\n"
         "  --select-count K  move exactly K scattered objects; run the same K at two --gen-count sizes to prove per-move cost is flat (O(affected))\n"
         "(with --doc the test document must exist -- create one with --perf-gen)\n"},
    {"--perf-lifecycle", R::Present, S::Stderr,
         "Usage: MirlowApp --perf-lifecycle <out.csv> --doc <test.VORN> [--config <name>] [--repeats N] [--warmup N]\n"
         "(the test document must exist -- create one with --perf-gen)\n"},
    };
    return modes;
}

bool registerHeadlessMode(const QString &option, HeadlessModeRunner runner)
{
    for (const HeadlessMode &mode : headlessModes()) {
        if (option == QLatin1String(mode.option)) {
            headlessModeRunners().insert(option, std::move(runner));
            return true;
        }
    }
    return false;
}

bool isHeadlessModeRegistered(const QString &option)
{
    return headlessModeRunners().contains(option);
}

const HeadlessMode *namedHeadlessMode(const QStringList &arguments)
{
    for (const HeadlessMode &mode : headlessModes()) {
        if (headlessModeNamed(mode, arguments))
            return &mode;
    }
    return nullptr;
}

bool runHeadlessMode(const QStringList &arguments, int *exitCode)
{
    const HeadlessMode *mode = namedHeadlessMode(arguments);
    if (!mode)
        return false;
    const HeadlessModeRunner runner = headlessModeRunners().value(QLatin1String(mode->option));
    if (!runner) {
        std::fprintf(stderr, "MirlowApp: %s is not available in this build.\n", mode->option);
        *exitCode = 1;
        return true;
    }
    *exitCode = runner(arguments);
    return true;
}

} // namespace Vorn
