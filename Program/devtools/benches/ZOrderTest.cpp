#include "devtools/benches/ZOrderTest.h"

#include "devtools/benches/ImageDiff.h"
#include "devtools/benches/ZOrderScene.h"
#include "render2d/RhiWindow.h"
#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/CanvasRenderWindow.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <QThread>

#include <QtGui/private/qrhi_p.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace Vorn {

namespace {

// ZOrderFrameTotals: the renderer's rebuild figures summed over the frames
// painted since the last reset.
struct ZOrderFrameTotals
{
    qint32 fullRebuilds = 0;
    qint32 partialRebuilds = 0;
    qint32 objectsRebaked = 0;
    qint32 partialScanned = 0;
    qint64 tileRebuildNs = 0;
};

// zOrderTestForceFull: VORN_ZORDER_FORCE_FULL, read once per process.
bool zOrderTestForceFull()
{
    static const bool forced = qEnvironmentVariableIntValue("VORN_ZORDER_FORCE_FULL") != 0;
    return forced;
}

// zOrderTestApi: the backend as the number the rendering-hardware widgets of
// later Qt versions give it (Null 0, OpenGL 1, Metal 2, Vulkan 3,
// Direct3D 11 4, Direct3D 12 5), so lines stay comparable across builds.
int zOrderTestApi(const QRhi *rhi)
{
    if (!rhi)
        return 0;
    switch (rhi->backend()) {
    case QRhi::OpenGLES2:
        return 1;
    case QRhi::Metal:
        return 2;
    case QRhi::Vulkan:
        return 3;
    case QRhi::D3D11:
        return 4;
    default:
        return 0;
    }
}

// zOrderTestWaitForFirstFrame: pumps events until the canvas window has drawn
// once; false when it cannot (no OpenGL, never exposed) within ten seconds.
bool zOrderTestWaitForFirstFrame(RhiWindow *window)
{
    QElapsedTimer clock;
    clock.start();
    while (window->framesRendered() == 0 && clock.elapsed() < 10000) {
        QCoreApplication::processEvents();
        if (window->framesRendered() == 0)
            QThread::msleep(5);
    }
    return window->framesRendered() > 0;
}

QString zOrderTestBaselineSuffix(const ImageDiff &diff)
{
    if (!diff.comparable)
        return QStringLiteral("  baseline=MISSING");
    if (diff.significantPixels > 0)
        return QStringLiteral("  baseline=DIFF %1 significant px (%2 total, max %3)")
            .arg(diff.significantPixels)
            .arg(diff.differingPixels)
            .arg(diff.maxChannelDifference);
    return QStringLiteral("  baseline=OK (%1px noise, max %2)")
        .arg(diff.differingPixels)
        .arg(diff.maxChannelDifference);
}

// ZOrderRun: one run of the test: the document, its view, the scene and what
// the run has counted so far. The view goes before the document.
class ZOrderRun
{
public:
    ZOrderRun(const QString &outDir, const QString &scene, const QString &baselineDir, QSize size)
        : m_outDir(outDir), m_label(scene), m_baselineDir(baselineDir), m_size(size)
    {
    }
    ~ZOrderRun()
    {
        if (m_view) {
            m_view->setDocument(nullptr);
            m_view.reset();
        }
        m_scene.reset();
        m_document.reset();
    }

    int run();

private:
    bool showView();
    void openStats();
    void runStep(int k, const ZOrderStep &step);
    QImage picture(const ZOrderView &view);
    void record(int k, const QString &stepName, const ZOrderView &view);
    void selfCheck(const ZOrderView &view);
    void onFramePainted();

    QString m_outDir;
    QString m_label;
    QString m_baselineDir;
    QSize m_size;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<Canvas2DView> m_view;
    std::unique_ptr<ZOrderScene> m_scene;
    QFile m_statsFile;
    QTextStream m_stats;
    bool m_statsWritable = false;
    ZOrderFrameTotals m_totals;
    qint64 m_selfCheckSignificant = 0;
    qint64 m_baselineSignificant = 0;
    qint32 m_missingBaselines = 0;
};

bool ZOrderRun::showView()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        std::fprintf(stderr, "zorder: the canvas draws into a window and there is no display (platform \"%s\"); "
                             "run it on a desktop or under Xvfb\n",
                     qPrintable(platform));
        return false;
    }
    m_document = std::make_unique<Document>();
    auto owned = std::make_unique<GeneralSceneDescription>();
    owned->labelAttribute().set(QStringLiteral("Model"));
    auto *model = static_cast<GeneralSceneDescription *>(m_document->addObject(std::move(owned)));
    m_document->setActiveContainer(model);

    // Shown on screen: the canvas renders through a native OpenGL window,
    // which a widget kept off screen never exposes.
    m_view = std::make_unique<Canvas2DView>();
    m_view->setDocument(m_document.get());
    m_view->setCanvas(model);
    m_view->resize(m_size);
    m_view->show();
    QCoreApplication::processEvents();
    RhiWindow *window = m_view->renderWindow();
    if (!window || !zOrderTestWaitForFirstFrame(window)) {
        std::fprintf(stderr, "zorder: the canvas could not draw on this display (no OpenGL window)\n");
        return false;
    }
    std::printf("zorder %s rhi api: %d\n", qPrintable(m_label), zOrderTestApi(window->rhi()));
    std::fflush(stdout);
    return true;
}

void ZOrderRun::openStats()
{
    m_statsFile.setFileName(QDir(m_outDir).filePath(m_label + QStringLiteral("_stats.csv")));
    m_statsWritable = m_statsFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    if (!m_statsWritable) {
        std::fputs("zorder: cannot write stats csv\n", stderr);
        std::fflush(stderr);
        return;
    }
    m_stats.setDevice(&m_statsFile);
    m_stats << "step,name,view,full_rebuilds,partial_rebuilds,objects_rebaked,partial_scanned,tile_rebuild_ms,"
               "baseline_diff_px,baseline_max_ch\n";
}

void ZOrderRun::onFramePainted()
{
    const Scene2DRenderer::FrameStats &frame = m_view->renderer.frameStats;
    m_totals.fullRebuilds += frame.fullRebuild;
    m_totals.partialRebuilds += frame.partialRebuild;
    m_totals.objectsRebaked += frame.rebuiltObjects;
    m_totals.partialScanned += frame.visitedObjects;
    m_totals.tileRebuildNs += frame.tileRebuildNs;
}

QImage ZOrderRun::picture(const ZOrderView &view)
{
    m_view->zoomToRect(view.rect, 0.0);
    QImage kept;
    // Frames after an edit or a zoom may leave tiles for later ones; the
    // fourth picture has them all.
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::processEvents();
        kept = m_view->renderWindow()->grabFramebuffer();
    }
    return kept;
}

void ZOrderRun::record(int k, const QString &stepName, const ZOrderView &view)
{
    const QImage image = picture(view);
    const ZOrderFrameTotals totals = std::exchange(m_totals, ZOrderFrameTotals());
    const QString fileName = QStringLiteral("%1_%2_%3_%4.png")
                                 .arg(m_label)
                                 .arg(k, 2, 10, QLatin1Char('0'))
                                 .arg(stepName, view.name);
    (void)image.save(QDir(m_outDir).filePath(fileName), "PNG");

    QString suffix;
    QString diffPixels = QStringLiteral("NA");
    QString maxChannel = QStringLiteral("NA");
    if (!m_baselineDir.isEmpty()) {
        const ImageDiff diff = compareImages(image, QImage(QDir(m_baselineDir).filePath(fileName)));
        if (diff.comparable) {
            m_baselineSignificant += diff.significantPixels;
            diffPixels = QString::number(diff.differingPixels);
            maxChannel = QString::number(diff.maxChannelDifference);
        } else {
            ++m_missingBaselines;
        }
        suffix = zOrderTestBaselineSuffix(diff);
    }
    const double tileMs = double(totals.tileRebuildNs) / 1.0e6;
    if (m_statsWritable) {
        m_stats << k << ',' << stepName << ',' << view.name << ',' << totals.fullRebuilds << ','
                << totals.partialRebuilds << ',' << totals.objectsRebaked << ',' << totals.partialScanned << ','
                << QString::number(tileMs, 'f', 2) << ',' << diffPixels << ',' << maxChannel << '\n';
    }
    std::printf("zorder %s %02d %-26s %-4s full=%d partial=%d rebaked=%d scanned=%d tile=%.1fms%s\n",
                qPrintable(m_label), k, qPrintable(stepName), qPrintable(view.name), totals.fullRebuilds,
                totals.partialRebuilds, totals.objectsRebaked, totals.partialScanned, tileMs, qPrintable(suffix));
    std::fflush(stdout);
}

void ZOrderRun::runStep(int k, const ZOrderStep &step)
{
    m_totals = ZOrderFrameTotals();
    if (k > 0) {
        // Undo and redo replay the transactions of earlier steps.
        const bool replay =
            step.name.startsWith(QLatin1String("undo")) || step.name.startsWith(QLatin1String("redo"));
        if (replay) {
            step.action();
        } else {
            m_document->openTransaction(step.name);
            step.action();
            m_document->commitTransaction();
        }
        if (zOrderTestForceFull())
            m_view->renderer.markFullRebuild();
    }
    QCoreApplication::processEvents();
    for (const ZOrderView &view : m_scene->views())
        record(k, step.name, view);
}

void ZOrderRun::selfCheck(const ZOrderView &view)
{
    const QImage incremental = picture(view);
    const QImage control = picture(view);
    m_view->renderer.markFullRebuild();
    const QImage rebuilt = picture(view);
    const ImageDiff controlDiff = compareImages(incremental, control);
    const ImageDiff rebuildDiff = compareImages(incremental, rebuilt);
    m_selfCheckSignificant += rebuildDiff.comparable ? rebuildDiff.significantPixels : 1;
    (void)rebuilt.save(
        QDir(m_outDir).filePath(QStringLiteral("%1_final_fullrebuild_%2.png").arg(m_label, view.name)), "PNG");
    std::printf("zorder %s SELFCHECK %s control %lld px (max %d); incremental vs full rebuild: %lld px, %lld "
                "significant (max %d)\n",
                qPrintable(m_label), qPrintable(view.name), qlonglong(controlDiff.differingPixels),
                controlDiff.maxChannelDifference, qlonglong(rebuildDiff.differingPixels),
                qlonglong(rebuildDiff.significantPixels), rebuildDiff.maxChannelDifference);
    std::fflush(stdout);
}

int ZOrderRun::run()
{
    (void)QDir().mkpath(m_outDir);
    if (!showView())
        return 1;
    m_scene = std::make_unique<ZOrderScene>(*m_document, m_label);
    m_scene->build();
    QCoreApplication::processEvents();
    const QList<ZOrderStep> steps = m_scene->steps();
    openStats();
    QObject::connect(m_view.get(), &Canvas2DView::framePainted, m_view.get(),
                     [this](qlonglong) { onFramePainted(); });

    for (int k = 0; k < steps.size(); ++k)
        runStep(k, steps.at(k));
    for (const ZOrderView &view : m_scene->views())
        selfCheck(view);

    QString suffix;
    if (!m_baselineDir.isEmpty())
        suffix = QStringLiteral(", baseline %1 significant px, missing %2")
                     .arg(m_baselineSignificant)
                     .arg(m_missingBaselines);
    std::printf("zorder %s RESULT: selfcheck %lld significant px%s\n", qPrintable(m_label),
                qlonglong(m_selfCheckSignificant), qPrintable(suffix));
    std::fflush(stdout);
    if (m_statsWritable) {
        m_stats.flush();
        m_statsFile.close();
    }
    const bool passed = m_selfCheckSignificant == 0 && m_baselineSignificant == 0 && m_missingBaselines == 0;
    // A run whose statistics were lost is not a pass either.
    return passed && m_statsWritable ? 0 : 1;
}

} // namespace

int runZOrderTest(const QString &outDir, const QString &scene, const QString &baselineDir, QSize size)
{
    ZOrderRun run(outDir, scene, baselineDir, size);
    return run.run();
}

} // namespace Vorn
