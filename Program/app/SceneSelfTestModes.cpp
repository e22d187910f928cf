// The command lines of the headless modes that drive the 3D scene and the
// project store: their arguments read, the usage line and exit code 64 when
// they are incomplete, otherwise the self-test routine's own exit code.

#include "app/SceneSelfTestModes.h"

#include "app/HeadlessModes.h"
#include "devtools/selftests/AltDup3DTest.h"
#include "devtools/selftests/Group3DTest.h"
#include "devtools/selftests/HlrFixture.h"
#include "devtools/selftests/StageDeckTest.h"
#include "devtools/selftests/StoreRoundtrip.h"
#include "devtools/selftests/TiltedPairTest.h"
#include "devtools/selftests/ViewportLineArtDump.h"

#include <cstdio>

namespace Vorn {

namespace {

// sceneModeArgument: the argument `offset` places after the option, or an
// empty text when there is none.
QString sceneModeArgument(const QStringList &arguments, const char *option, int offset)
{
    const qsizetype at = arguments.indexOf(QLatin1String(option));
    if (at < 0 || at + offset >= arguments.size())
        return {};
    return arguments.at(at + offset);
}

int sceneModeUsage(const char *text)
{
    std::fputs(text, stderr);
    return 64;
}

int runViewportLineArtMode(const QStringList &arguments)
{
    const QString input = sceneModeArgument(arguments, "--viewport-lineart-test", 1);
    const QString output = sceneModeArgument(arguments, "--viewport-lineart-test", 2);
    if (input.isEmpty() || output.isEmpty())
        return sceneModeUsage("Usage: MirlowApp --viewport-lineart-test <in.VORN> <out.svg>\n");
    return runViewportLineArtTest(input, output);
}

int runStoreRoundtripMode(const QStringList &arguments)
{
    const QString input = sceneModeArgument(arguments, "--store-roundtrip", 1);
    if (input.isEmpty() || input.startsWith(QLatin1Char('-')))
        return sceneModeUsage("Usage: MirlowApp --store-roundtrip <in.VORN>\n");
    return runStoreRoundtrip(input);
}

int runHlrFixtureMode(const QStringList &arguments)
{
    const QString output = sceneModeArgument(arguments, "--hlr-fixture", 1);
    if (output.isEmpty() || output.startsWith(QLatin1Char('-')))
        return sceneModeUsage("Usage: MirlowApp --hlr-fixture <out.VORN> [meshesDir] [--scene grid|crossing|assembly]\n");
    QString meshes = sceneModeArgument(arguments, "--hlr-fixture", 2);
    if (meshes.startsWith(QLatin1Char('-')))
        meshes.clear();
    QString scene = QStringLiteral("grid");
    if (arguments.indexOf(QLatin1String("--scene")) > 0) {
        scene = sceneModeArgument(arguments, "--scene", 1);
        if (scene.isEmpty() || scene.startsWith(QLatin1Char('-')))
            return sceneModeUsage("--scene needs a value: grid | crossing | assembly\n");
    }
    return runHlrFixture(output, meshes, scene);
}

int runTiltedPairMode(const QStringList &arguments)
{
    QString output = sceneModeArgument(arguments, "--tilted-pair-test", 1);
    if (output.startsWith(QLatin1Char('-')))
        output.clear();
    return runTiltedPairTest(output);
}

} // namespace

void registerSceneSelfTestModes()
{
    registerHeadlessMode(QStringLiteral("--viewport-lineart-test"), &runViewportLineArtMode);
    registerHeadlessMode(QStringLiteral("--group-3d-test"), [](const QStringList &) { return runGroup3DTest(); });
    registerHeadlessMode(QStringLiteral("--store-roundtrip"), &runStoreRoundtripMode);
    registerHeadlessMode(QStringLiteral("--hlr-fixture"), &runHlrFixtureMode);
    registerHeadlessMode(QStringLiteral("--alt-dup-3d-test"), [](const QStringList &) { return runAltDup3DTest(); });
    registerHeadlessMode(QStringLiteral("--tilted-pair-test"), &runTiltedPairMode);
    registerHeadlessMode(QStringLiteral("--stage-deck-test"), [](const QStringList &) { return runStageDeckTest(); });
}

} // namespace Vorn
