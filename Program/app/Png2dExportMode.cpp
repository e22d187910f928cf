// The headless 2D picture of a project: the project loaded into a canvas view
// that is never shown, its renderables drawn by the Qt Quick canvas scene in
// a hidden widget, grabbed and saved. Result lines go to standard output,
// the usage text to standard error.

#include "app/Png2dExportMode.h"

#include "app/HeadlessModes.h"
#include "app/MvrExportMode.h"
#include "app/PictureExportSupport.h"
#include "devtools/selftests/SelfTestOutput.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "store/DocumentStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace Vorn {

namespace {

int png2dExportModeRun(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QLatin1String("--export-png-2d"));
    if (at + 2 >= arguments.size()) {
        std::fputs("Usage: MirlowApp --export-png-2d <in.VORN> <png> [--size WxH] [--with-grid] [--white] [--rhi]\n",
                   stderr);
        std::fflush(stderr);
        return 64;
    }
    QSize size(1280, 960);
    const qsizetype sizeAt = arguments.indexOf(QLatin1String("--size"));
    if (sizeAt > 0 && sizeAt + 1 < arguments.size() && !parsePictureSize(arguments.at(sizeAt + 1), &size))
        size = QSize(1280, 960);
    double padding = 0.05;
    const qsizetype paddingAt = arguments.indexOf(QLatin1String("--padding"));
    if (paddingAt > 0 && paddingAt + 1 < arguments.size())
        padding = arguments.at(paddingAt + 1).toDouble();
    return runExportPng2d(arguments.at(at + 1), arguments.at(at + 2), size,
                          arguments.contains(QLatin1String("--with-grid")), arguments.contains(QLatin1String("--white")),
                          arguments.contains(QLatin1String("--rhi")), padding);
}

} // namespace

int runExportPng2d(const QString &inputPath, const QString &outputPath, const QSize &size, bool grid, bool white,
                   bool rhi, double padding)
{
    const ThemeSettingScope themeScope(white);
    const QColor themed = switchExportTheme(white);
    const QColor background = white ? QColor(255, 255, 255) : themed;
    Document document;
    DocumentStore store;
    if (!store.open(inputPath) || !store.load(&document, true, true)) {
        printLine(QStringLiteral("export-png-2d: failed to load %1: %2").arg(inputPath, store.lastError()));
        return 1;
    }
    GeneralSceneDescription *model = findOrCreateModelContainer(&document);
    Canvas2DView view;
    view.setDocument(&document);
    view.setDocumentStore(&store);
    view.setCanvas(model);
    QCoreApplication::processEvents();
    const int objects = int(document.objects().size());
    const auto finish = [&view](int code) {
        view.setDocument(nullptr);
        return code;
    };
    if (rhi) {
        // The canvas widget's own frame cannot be read back from its window
        // in this build; the Qt Quick scene draws the same renderables.
        printLine(QStringLiteral("export-png-2d: --rhi is not available in this build"));
        return finish(3);
    }
    const QRectF frame = exportFrameRect(view.renderer, size, padding);
    if (frame.isEmpty()) {
        printLine(QStringLiteral("export-png-2d: scene is empty (no renderable content)"));
        return finish(2);
    }
    QImage grab;
    if (!pictureOpenGlAvailable()) {
        // Without OpenGL the canvas scene would come out blank: the same
        // renderables are painted by the 2D renderer in software instead.
        printLine(QStringLiteral("export-png-2d: no OpenGL on this display, drawn in software"));
        grab = view.renderer.renderToImage(frame, size, background);
    } else {
        int sceneStatus = 0;
        QuickGrabStatus status = QuickGrabStatus::Ok;
        {
            const GridVisibilityScope gridScope(grid);
            status = grabQuickCanvas(&view, frame, size, background, true, &grab, &sceneStatus);
        }
        switch (status) {
        case QuickGrabStatus::SceneNotReady:
            printLine(QStringLiteral("export-png-2d: Canvas.qml failed to load (status=%1)").arg(sceneStatus));
            return finish(3);
        case QuickGrabStatus::ItemMissing:
            printLine(QStringLiteral("export-png-2d: SceneCanvas item not found"));
            return finish(3);
        case QuickGrabStatus::EmptyGrab:
            printLine(QStringLiteral("export-png-2d: framebuffer grab returned an empty image"));
            return finish(3);
        case QuickGrabStatus::Ok:
            break;
        }
    }
    if (!composePictureAndSave(grab, size, background, outputPath)) {
        printLine(QStringLiteral("export-png-2d: failed to save %1").arg(outputPath));
        return finish(3);
    }
    printLine(QStringLiteral("export-png-2d: %1 -> %2 (%3 objects, scale=1)")
                  .arg(QFileInfo(inputPath).fileName(), outputPath)
                  .arg(objects));
    return finish(0);
}

void registerPng2dExportMode()
{
    registerHeadlessMode(QStringLiteral("--export-png-2d"), &png2dExportModeRun);
}

} // namespace Vorn
