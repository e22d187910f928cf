// The headless SVG build: one SVG becomes a project file holding the imported
// asset and its actor. Every line goes to standard output; 0 saved, 1 the
// first failure (the project file may stay, without the built content), 64
// incomplete arguments.

#include "app/SvgBuildMode.h"

#include "app/HeadlessModes.h"
#include "io/SvgImport.h"
#include "io/svg/SvgDocument.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "store/DocumentStore.h"

#include <QFile>

#include <cstdio>

namespace Vorn {

namespace {

void svgBuildModePrint(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

int runSvgBuildMode(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QLatin1String("--svg-build-vorn"));
    const QString input = at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    const QString output = at >= 0 && at + 2 < arguments.size() ? arguments.at(at + 2) : QString();
    if (input.isEmpty() || output.isEmpty()) {
        svgBuildModePrint(QStringLiteral("Usage: MirlowApp --svg-build-vorn <in.svg> <out.vorn>\n"));
        return 64;
    }
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) {
        svgBuildModePrint(QStringLiteral("FAIL: cannot read %1\n").arg(input));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    Document document;
    DocumentStore store;
    if (!store.open(output)) {
        svgBuildModePrint(QStringLiteral("FAIL: open %1: %2\n").arg(output, store.lastError()));
        return 1;
    }
    const SvgDocument svg = parseSvg(bytes);
    document.openTransaction(QStringLiteral("Import SVG"));
    const SvgImportResult result =
        importSvg(&document, svg, QStringLiteral("SVG Test"), 2.6458333333333335, 10.0, true);
    document.commitTransaction();
    const int children = result.asset ? int(result.asset->childObjectsAttribute().size()) : result.objectCount;
    if (!result.actor) {
        svgBuildModePrint(QStringLiteral("FAIL: build produced no Actor (objectCount=%1)\n").arg(children));
        return 1;
    }
    svgBuildModePrint(QStringLiteral("Built Actor with %1 native children.\n").arg(children));
    if (!store.save(&document)) {
        svgBuildModePrint(QStringLiteral("FAIL: save: %1\n").arg(store.lastError()));
        return 1;
    }
    store.close();
    svgBuildModePrint(QStringLiteral("OK: saved %1\n").arg(output));
    return 0;
}

} // namespace

void registerSvgBuildMode()
{
    registerHeadlessMode(QStringLiteral("--svg-build-vorn"), &runSvgBuildMode);
}

} // namespace Vorn
