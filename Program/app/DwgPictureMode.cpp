// The headless picture of a DWG or DXF drawing: imported through the worker
// straight into a canvas view that is never shown, then painted in software
// or through the Qt Quick canvas scene. Result lines go to standard output,
// usage and option errors to standard error.

#include "app/DwgPictureMode.h"

#include "app/DwgExportMode.h"
#include "app/HeadlessModes.h"
#include "app/PictureExportSupport.h"
#include "devtools/selftests/SelfTestOutput.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace Vorn {

namespace {

constexpr int kDwgPictureUsage = 64;
const char *const kDwgPictureUsageText = "Usage: MirlowApp --export-png <dwg> <png> [--size WxH] [--scale N] [--quick]\n";

void dwgPictureError(const char *text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

int dwgPictureModeRun(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QLatin1String("--export-png"));
    const QStringList rest = arguments.mid(at + 1);
    if (rest.size() < 2 || rest.at(0).startsWith(QLatin1Char('-')) || rest.at(1).startsWith(QLatin1Char('-'))) {
        dwgPictureError(kDwgPictureUsageText);
        return kDwgPictureUsage;
    }
    QSize size(1920, 1080);
    const qsizetype sizeAt = arguments.indexOf(QLatin1String("--size"));
    if (sizeAt > 0) {
        if (sizeAt + 1 >= arguments.size()) {
            dwgPictureError(kDwgPictureUsageText);
            return kDwgPictureUsage;
        }
        if (!parsePictureSize(arguments.at(sizeAt + 1), &size)) {
            dwgPictureError("--size must be WxH (e.g. 1920x1080)\n");
            return kDwgPictureUsage;
        }
    }
    double scale = 0.0;
    bool scaleGiven = false;
    if (const int refused = headlessScaleOption(arguments, kDwgPictureUsageText, &scale, &scaleGiven))
        return refused;
    if (arguments.contains(QLatin1String("--quick")))
        return runExportPngQuick(rest.at(0), rest.at(1), size, scale, scaleGiven);
    return runExportPng(rest.at(0), rest.at(1), size, scale, scaleGiven);
}

QString dwgPictureResult(const QString &prefix, const QString &input, const QString &output, int entities, double scale)
{
    return QStringLiteral("%1: %2 -> %3 (%4 entities, scale=%5)")
        .arg(prefix, QFileInfo(input).fileName(), output)
        .arg(entities)
        .arg(QString::number(scale, 'g', 6));
}

// DwgPictureScene: the drawing scanned into a hidden canvas view and the
// frame of its picture; `code` is 0 when there is something to draw, else the
// exit code (its line printed).
struct DwgPictureScene
{
    Document document;
    Canvas2DView view;
    double scale = 0.0;
    int entities = 0;
    QRectF frame;
    int code = 0;

    DwgPictureScene(const QString &inputPath, const QSize &size, double userScale, bool scaleGiven)
    {
        if (!scanDwgIntoView(&document, &view, inputPath, userScale, scaleGiven, &scale, &entities)) {
            code = 1;
            return;
        }
        QCoreApplication::processEvents();
        frame = exportFrameRect(view.renderer, size, 0.05);
        if (frame.isEmpty()) {
            printLine(QStringLiteral("export-png: scene is empty (no renderable entities)"));
            code = 2;
        }
    }
    ~DwgPictureScene() { view.setDocument(nullptr); }
};

} // namespace

int runExportPng(const QString &inputPath, const QString &outputPath, const QSize &size, double scale,
                 bool scaleGiven)
{
    DwgPictureScene scene(inputPath, size, scale, scaleGiven);
    if (scene.code != 0)
        return scene.code;
    const QColor background = switchExportTheme(false);
    const QImage picture = scene.view.renderer.renderToImage(scene.frame, size, background);
    if (picture.isNull() || !picture.save(outputPath, "PNG", -1)) {
        printLine(QStringLiteral("export-png: failed to save %1").arg(outputPath));
        return 3;
    }
    printLine(dwgPictureResult(QStringLiteral("export-png"), inputPath, outputPath, scene.entities, scene.scale));
    return 0;
}

int runExportPngQuick(const QString &inputPath, const QString &outputPath, const QSize &size, double scale,
                      bool scaleGiven)
{
    DwgPictureScene scene(inputPath, size, scale, scaleGiven);
    if (scene.code != 0)
        return scene.code;
    if (!pictureOpenGlAvailable()) {
        printLine(QStringLiteral("export-png: no OpenGL on this display: the Qt Quick canvas cannot draw"));
        return 3;
    }
    const QColor background = switchExportTheme(false);
    QImage grab;
    int sceneStatus = 0;
    switch (grabQuickCanvas(&scene.view, scene.frame, size, background, false, &grab, &sceneStatus)) {
    case QuickGrabStatus::SceneNotReady:
        printLine(QStringLiteral("export-png: Canvas.qml failed to load (status=%1)").arg(sceneStatus));
        return 3;
    case QuickGrabStatus::ItemMissing:
        printLine(QStringLiteral("export-png: SceneCanvas item not found in Canvas.qml"));
        return 3;
    case QuickGrabStatus::EmptyGrab:
        printLine(QStringLiteral("export-png: Quick framebuffer grab returned an empty image"));
        return 3;
    case QuickGrabStatus::Ok:
        break;
    }
    if (!composePictureAndSave(grab, size, background, outputPath)) {
        printLine(QStringLiteral("export-png: failed to save %1").arg(outputPath));
        return 3;
    }
    printLine(dwgPictureResult(QStringLiteral("export-png (quick)"), inputPath, outputPath, scene.entities,
                               scene.scale));
    return 0;
}

void registerDwgPictureMode()
{
    registerHeadlessMode(QStringLiteral("--export-png"), &dwgPictureModeRun);
}

} // namespace Vorn
