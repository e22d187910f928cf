// The command lines of the headless modes that drive the 3D scene, the 2D
// canvas's stacking order and the project store: their arguments read, the usage line and exit code 64 when
// they are incomplete, otherwise the self-test routine's own exit code.

#include "app/SceneSelfTestModes.h"

#include "app/HeadlessArguments.h"
#include "app/HeadlessModes.h"
#include "devtools/benches/ZOrderTest.h"
#include "devtools/selftests/AltDup3DTest.h"
#include "devtools/selftests/Group3DTest.h"
#include "devtools/selftests/HlrFixture.h"
#include "devtools/selftests/StageDeckTest.h"
#include "devtools/selftests/StoreRoundtrip.h"
#include "devtools/selftests/TiltedPairTest.h"
#include "devtools/selftests/ViewportLineArtDump.h"

#include <QRegularExpression>
#include <QSize>

#include <cstdio>
#include <cstdlib>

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

// zOrderSize: "WxH" as a pixel size (a number too large for an int counts as
// 0); anything else gives the default 1600 x 1000.
QSize zOrderSize(const QString &value)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)x(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(value);
    if (!match.hasMatch())
        return QSize(1600, 1000);
    bool ok = false;
    int width = match.captured(1).toInt(&ok, 10);
    if (!ok)
        width = 0;
    int height = match.captured(2).toInt(&ok, 10);
    if (!ok)
        height = 0;
    return QSize(width, height);
}

// runZOrderMode: the stacking-order test ends the process itself once its
// output is flushed, skipping the application's teardown.
int runZOrderMode(const QStringList &arguments)
{
    const QString output = sceneModeArgument(arguments, "--zorder-test", 1);
    if (output.isEmpty() || output.startsWith(QLatin1String("--")))
        return sceneModeUsage(
            "Usage: MirlowApp --zorder-test <outDir> [--scene overlap|dense] [--baseline <dir>] [--size WxH]\n");
    QString scene = optionValue(arguments, QStringLiteral("--scene"));
    if (scene.isEmpty())
        scene = QStringLiteral("overlap");
    const QSize size = zOrderSize(optionValue(arguments, QStringLiteral("--size")));
    const QString baseline = optionValue(arguments, QStringLiteral("--baseline"));
    const int code = runZOrderTest(output, scene, baseline, size);
    std::fflush(nullptr);
    std::_Exit(code);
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
    registerHeadlessMode(QStringLiteral("--zorder-test"), &runZOrderMode);
}

} // namespace Vorn
