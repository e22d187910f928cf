#include "app/MvrExportMode.h"

#include "app/HeadlessModes.h"
#include "app/MvrFileImport.h"
#include "devtools/selftests/SelfTestOutput.h"
#include "io/export/MvrExport.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/LinkAttributes.h"
#include "store/DocumentStore.h"

#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <memory>

namespace Vorn {

GeneralSceneDescription *findOrCreateModelContainer(Document *document)
{
    if (!document)
        return nullptr;
    for (const std::unique_ptr<DocumentObject> &object : document->objects()) {
        auto *container = qobject_cast<GeneralSceneDescription *>(object.get());
        if (container && container->paperSetupAttribute().targetId().isNull()) {
            document->setActiveContainer(container);
            return container;
        }
    }
    auto owned = std::make_unique<GeneralSceneDescription>();
    GeneralSceneDescription *model = owned.get();
    model->labelAttribute().set(QStringLiteral("Model"));
    document->addObject(std::move(owned));
    for (const std::unique_ptr<DocumentObject> &object : document->objects())
        if (object.get() != model && model->acceptsChild(object.get()))
            model->addChild(object.get());
    document->setActiveContainer(model);
    return model;
}

int runExportMvr(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--export-mvr"));
    if (at < 0 || at + 2 >= arguments.size() || arguments.at(at + 1).startsWith(u'-')
        || arguments.at(at + 2).startsWith(u'-')) {
        std::fputs("Usage: MirlowApp --export-mvr <in.VORN|in.mvr> <out.mvr>\n", stderr);
        std::fflush(stderr);
        return 64;
    }
    const QString input = arguments.at(at + 1);
    const QString output = arguments.at(at + 2);
    if (!QFileInfo::exists(input)) {
        printErrorLine(QStringLiteral("export-mvr: no such file %1").arg(input));
        return 1;
    }
    Document document;
    DocumentStore store;
    GeneralSceneDescription *model = nullptr;
    if (input.endsWith(QStringLiteral(".mvr"), Qt::CaseInsensitive)) {
        // An MVR file is imported into a scratch document first; its embedded
        // files stay in the store's memory.
        model = findOrCreateModelContainer(&document);
        MvrFileImportResult imported;
        importMvrFile(&imported, &document, &store, input, QString(), QStringLiteral("export-mvr"), true);
        if (!imported.ok)
            return 1;
    } else {
        if (!store.open(input) || !store.load(&document, true, true)) {
            printErrorLine(QStringLiteral("export-mvr: cannot load %1: %2").arg(input, store.lastError()));
            return 1;
        }
        model = findOrCreateModelContainer(&document);
    }

    auto lastCaption = std::make_shared<QString>();
    MvrExportOptions options;
    options.selectionOnly = false;
    options.visibleOnly = false;
    options.includeScenery = true;
    options.progress = [lastCaption](const QString &caption, double fraction) {
        if (caption == *lastCaption)
            return;
        *lastCaption = caption;
        printErrorLine(QStringLiteral("export-mvr: %1 (%2%)").arg(caption).arg(qint64(std::round(fraction * 100))));
    };
    const MvrExportResult result = exportMvr(&document, model, &store, output, options);
    for (const QString &warning : result.warnings)
        printErrorLine(QStringLiteral("export-mvr: warning: %1").arg(warning));
    for (const QString &note : result.notes)
        printErrorLine(QStringLiteral("export-mvr: note: %1").arg(note));
    for (const QString &detail : result.details)
        printErrorLine(QStringLiteral("export-mvr:   %1").arg(detail));
    if (!result.ok) {
        printErrorLine(QStringLiteral("export-mvr: FAILED: %1").arg(result.error));
        return 4;
    }
    const MvrExportCounts &c = result.counts;
    printErrorLine(QStringLiteral("export-mvr: %1 -> %2: %3 object(s) (%4 skipped): %5 fixtures, %6 trusses, %7 "
                                     "hoists, %8 focus points, %9 video screens, %10 projectors, %11 scene objects, "
                                     "%12 groups, %13 fixture types, %14 without GDTF, %15 2D-only left out")
                          .arg(QFileInfo(input).fileName(), output)
                          .arg(result.objects)
                          .arg(result.skipped)
                          .arg(c.fixtures)
                          .arg(c.trusses)
                          .arg(c.hoists)
                          .arg(c.focusPoints)
                          .arg(c.videoScreens)
                          .arg(c.projectors)
                          .arg(c.sceneObjects)
                          .arg(c.groups)
                          .arg(c.fixtureTypes)
                          .arg(c.withoutFixtureType)
                          .arg(c.drawingOnlyLeftOut));
    return 0;
}

void registerMvrExportMode()
{
    registerHeadlessMode(QStringLiteral("--export-mvr"), &runExportMvr);
}

} // namespace Vorn
