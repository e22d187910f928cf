// The headless 3D pictures of a project: its scene baked once in a hidden 3D
// viewport (again before each picture in hidden-line mode), photographed from
// named views, a direction, all 26 views or an orbit. Result lines go to
// standard output, usage and option errors to standard error.

#include "app/Png3dExportMode.h"

#include "app/HeadlessModes.h"
#include "app/MvrExportMode.h"
#include "app/PictureExportSupport.h"
#include "devtools/selftests/SelfTestOutput.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "store/DocumentStore.h"
#include "view3d/host/Viewport3D.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vorn {

namespace {

const char *const kPng3dUsage = "Usage: MirlowApp --export-png-3d <in.VORN> <png> [--size WxH] [--view <name>|all]\n"
                                "       [--render-mode shaded|hidden-line] [--stroke-bias <su>]\n";

void png3dError(const char *text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

// The value after an option whose first occurrence is past the program.
bool png3dValue(const QStringList &arguments, const char *option, QString *value)
{
    const qsizetype at = arguments.indexOf(QLatin1String(option));
    if (at <= 0 || at + 1 >= arguments.size())
        return false;
    *value = arguments.at(at + 1);
    return true;
}

int png3dExportModeRun(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QLatin1String("--export-png-3d"));
    if (at + 2 >= arguments.size() || arguments.at(at + 1).startsWith(QLatin1Char('-'))
        || arguments.at(at + 2).startsWith(QLatin1Char('-'))) {
        png3dError(kPng3dUsage);
        return 64;
    }
    QSize size(1280, 960);
    QString value;
    if (arguments.indexOf(QLatin1String("--size")) > 0) {
        if (!png3dValue(arguments, "--size", &value)) {
            png3dError(kPng3dUsage);
            return 64;
        }
        if (!parsePictureSize(value, &size)) {
            png3dError("--size must be WxH (e.g. 1280x960)\n");
            return 64;
        }
    }
    QString view = QStringLiteral("iso");
    if (png3dValue(arguments, "--view", &value))
        view = value;
    Export3dOptions options;
    if (png3dValue(arguments, "--render-mode", &value))
        options.renderMode = value == QLatin1String("shaded") ? 0 : value == QLatin1String("hidden-line") ? 1 : -1;
    if (png3dValue(arguments, "--stroke-bias", &value))
        options.strokeBias = value.toDouble();
    options.white = arguments.contains(QLatin1String("--white"));
    if (png3dValue(arguments, "--orbit", &value))
        options.orbitFrames = value.toInt();
    if (png3dValue(arguments, "--orbit-pitch", &value))
        options.orbitPitch = value.toDouble();
    return runExportPng3d(arguments.at(at + 1), arguments.at(at + 2), size, view, options);
}

} // namespace

const QList<NamedViewDirection> &namedViewDirections()
{
    static const QList<NamedViewDirection> views = {
        {"top", 0, 1, 0},
        {"bottom", 0, -1, 0},
        {"front", 0, 0, 1},
        {"back", 0, 0, -1},
        {"right", 1, 0, 0},
        {"left", -1, 0, 0},
        {"top-front", 0, 1, 1},
        {"top-back", 0, 1, -1},
        {"top-right", 1, 1, 0},
        {"top-left", -1, 1, 0},
        {"bottom-front", 0, -1, 1},
        {"bottom-back", 0, -1, -1},
        {"bottom-right", 1, -1, 0},
        {"bottom-left", -1, -1, 0},
        {"front-right", 1, 0, 1},
        {"front-left", -1, 0, 1},
        {"back-right", 1, 0, -1},
        {"back-left", -1, 0, -1},
        {"iso", 1, 1, 1},
        {"top-front-left", -1, 1, 1},
        {"top-back-right", 1, 1, -1},
        {"top-back-left", -1, 1, -1},
        {"bottom-front-right", 1, -1, 1},
        {"bottom-front-left", -1, -1, 1},
        {"bottom-back-right", 1, -1, -1},
        {"bottom-back-left", -1, -1, -1},
    };
    return views;
}

std::optional<QPair<double, double>> viewAnglesForName(const QString &name)
{
    int x = 0, y = 0, z = 0;
    bool known = false;
    for (const NamedViewDirection &view : namedViewDirections()) {
        if (name == QLatin1String(view.name)) {
            x = view.x;
            y = view.y;
            z = view.z;
            known = true;
            break;
        }
    }
    if (!known) {
        const QStringList parts = name.split(QLatin1Char(','));
        if (parts.size() != 3)
            return std::nullopt;
        bool ok[3] = {};
        x = parts.at(0).toInt(&ok[0], 10);
        y = parts.at(1).toInt(&ok[1], 10);
        z = parts.at(2).toInt(&ok[2], 10);
        if (!ok[0] || !ok[1] || !ok[2] || (x == 0 && y == 0 && z == 0))
            return std::nullopt;
    }
    constexpr double degrees = 180.0 / 3.14159265358979323846;
    const double yaw = std::atan2(double(x), double(z)) * degrees;
    const double pitch = -std::atan2(double(y), std::sqrt(double(x) * x + double(z) * z)) * degrees;
    return QPair<double, double>(yaw, std::clamp(pitch, -89.99, 89.99));
}

int grabViewportToPng(Viewport3D *viewport, double yaw, double pitch, const QSize &size, const QString &imagePath,
                      const QString &inputName, const QString &label, const QColor &background)
{
    const double distance = std::clamp(2.4 * std::max<double>(viewport->sceneRadius(), 1.0), Viewport3D::kMinDistance,
                                       Viewport3D::kMaxDistance);
    viewport->setCameraState(yaw, pitch, distance, viewport->sceneCenter());
    QCoreApplication::processEvents();
    if (viewport->currentRenderMode() == 1)
        viewport->forceRebuildNow();
    CaptureCamera camera;
    camera.yaw = yaw;
    camera.pitch = pitch;
    camera.dist = distance;
    camera.target = viewport->sceneCenter();
    const QImage grab = viewport->grabHeadless(size, &camera);
    if (grab.isNull()) {
        printLine(QStringLiteral("export-png-3d: framebuffer grab returned an empty image"));
        return 3;
    }
    if (!composePictureAndSave(grab, size, background, imagePath)) {
        printLine(QStringLiteral("export-png-3d: failed to save %1").arg(imagePath));
        return 3;
    }
    printLine(QStringLiteral("export-png-3d: %1 -> %2 (view=%3)").arg(inputName, imagePath, label));
    return 0;
}

int runExportPng3d(const QString &inputPath, const QString &outputPath, const QSize &size, const QString &view,
                   const Export3dOptions &options)
{
    const ThemeSettingScope themeScope(options.white);
    const QColor background = switchExportTheme(options.white);
    Document document;
    DocumentStore store;
    if (!store.open(inputPath) || !store.load(&document, true, true)) {
        printLine(QStringLiteral("export-png-3d: failed to load %1: %2").arg(inputPath, store.lastError()));
        return 1;
    }
    GeneralSceneDescription *model = findOrCreateModelContainer(&document);
    Canvas2DView canvas;
    canvas.setDocument(&document);
    canvas.setCanvas(model);
    int result = 0;
    {
        Viewport3D viewport;
        viewport.setAttribute(Qt::WA_DontShowOnScreen);
        viewport.resize(size);
        viewport.setGridVisible(false);
        // Pictures of the scene only: no navigation cluster or scale bar, the
        // background composed in the theme's colour.
        viewport.setCaptureMode(true);
        if (viewport.effectsEnabled())
            viewport.setEffectsEnabled(false);
        Viewport3D::setSynchronousConversion(true);
        viewport.setDocumentStore(&store);
        viewport.setCanvasView(&canvas);
        viewport.setDocument(&document);
        if (options.renderMode >= 0)
            viewport.setRenderMode(options.renderMode);
        if (options.strokeBias >= 0.0)
            viewport.setStrokeBias(options.strokeBias);
        QCoreApplication::processEvents();
        viewport.forceRebuildNow();
        const QString inputName = QFileInfo(inputPath).fileName();
        if (!(viewport.sceneRadius() > 0.0f)) {
            printLine(QStringLiteral("export-png-3d: scene is empty (nothing bakes to 3D)"));
            result = 2;
        } else if (!pictureOpenGlAvailable()) {
            // Qt Quick 3D draws nothing without it: no blank pictures.
            printLine(QStringLiteral("export-png-3d: no OpenGL on this display: the 3D view cannot draw"));
            result = 3;
        } else if (options.orbitFrames > 0) {
            if (!QFileInfo(outputPath).isDir())
                (void)QDir().mkpath(outputPath);
            for (int i = 0; i < options.orbitFrames; ++i) {
                const QString image =
                    QStringLiteral("%1/frame_%2.png").arg(outputPath).arg(i, 4, 10, QLatin1Char('0'));
                result = std::max(result, grabViewportToPng(&viewport, i * 360.0 / options.orbitFrames,
                                                            options.orbitPitch, size, image, inputName,
                                                            QStringLiteral("orbit_%1").arg(i), background));
            }
            printLine(QStringLiteral("export-png-3d: orbit %1 frames -> %2").arg(options.orbitFrames).arg(outputPath));
        } else if (view == QLatin1String("all")) {
            const QFileInfo out(outputPath);
            const QString base = out.absolutePath() + QLatin1Char('/') + out.completeBaseName();
            const QString suffix = out.suffix().isEmpty() ? QStringLiteral("png") : out.suffix();
            for (const NamedViewDirection &named : namedViewDirections()) {
                const QString name = QString::fromLatin1(named.name);
                const auto angles = viewAnglesForName(name);
                result = std::max(result, grabViewportToPng(&viewport, angles->first, angles->second, size,
                                                            QStringLiteral("%1_%2.%3").arg(base, name, suffix),
                                                            inputName, name, background));
            }
        } else {
            const QString name = view.isEmpty() ? QStringLiteral("iso") : view;
            const auto angles = viewAnglesForName(name);
            if (!angles) {
                printLine(QStringLiteral("export-png-3d: unknown view '%1'").arg(name));
                result = 3;
            } else {
                result = grabViewportToPng(&viewport, angles->first, angles->second, size, outputPath, inputName, name,
                                           background);
            }
        }
        canvas.setDocument(nullptr);
    }
    return result;
}

void registerPng3dExportMode()
{
    registerHeadlessMode(QStringLiteral("--export-png-3d"), &png3dExportModeRun);
}

} // namespace Vorn
