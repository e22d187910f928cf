#include "app/PictureExportSupport.h"

#include "app/services/GridSettings.h"
#include "render2d/QuickCanvasItem.h"
#include "render2d/QuickCanvasViewHooks.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "ui/kit/ThemeManager.h"

#include <QCoreApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWidget>
#include <QRegularExpression>
#include <QSettings>
#include <QSurfaceFormat>
#include <QUrl>

#include <memory>

namespace Vorn {

namespace {

const QString &pictureExportThemeKey()
{
    static const QString key = QStringLiteral("theme/name");
    return key;
}

// The grid of a canvas view for the Qt Quick scene of a picture: only the
// grid is asked for; a picture has no tool, selection or input.
class PictureExportGridHooks : public QObject, public QuickCanvasViewHooks
{
public:
    explicit PictureExportGridHooks(Canvas2DView *view) : view(view) {}
    void setViewCamera(const Camera2D &camera) override { view->camera = camera; }
    [[nodiscard]] QList<ChromeShape> buildGridShapes() override { return view->buildGridShapes(); }
    [[nodiscard]] QList<ChromeShape> buildOverlayShapes() override { return {}; }
    [[nodiscard]] QTransform activeToolPreviewTransform() const override { return {}; }
    [[nodiscard]] QList<DocumentObject *> selectedObjects() const override { return {}; }
    void publishInputHints() override {}
    bool forwardWheelToTool(QWheelEvent *) override { return false; }

private:
    Canvas2DView *view;
};

} // namespace

ThemeSettingScope::ThemeSettingScope(bool active) : active(active)
{
    if (active)
        saved = QSettings().value(pictureExportThemeKey());
}

ThemeSettingScope::~ThemeSettingScope()
{
    if (!active)
        return;
    QSettings settings;
    if (saved.isValid())
        settings.setValue(pictureExportThemeKey(), saved);
    else
        settings.remove(pictureExportThemeKey());
}

QColor switchExportTheme(bool white)
{
    ThemeManager *theme = ThemeManager::instance();
    theme->setTheme(white ? "Light" : "Dark");
    QColor background = theme->palette.windowBackground;
    background.setAlpha(255);
    return background;
}

QRectF exportFrameRect(const Scene2DRenderer &renderer, const QSize &target, double padding)
{
    const QRectF bounds = renderer.sceneBounds();
    if (!(bounds.width() > 0.0) || !(bounds.height() > 0.0) || target.width() <= 0 || target.height() <= 0)
        return {};
    const double x = bounds.x() - padding * bounds.width();
    const double y = bounds.y() - padding * bounds.height();
    const double w = bounds.width() * (1.0 + 2.0 * padding);
    const double h = bounds.height() * (1.0 + 2.0 * padding);
    const double aspect = double(target.width()) / double(target.height());
    if (w / h > aspect) {
        const double dh = (w / aspect - h) / 2.0;
        return {x, y - dh, w, h + 2.0 * dh};
    }
    const double dw = (aspect * h - w) / 2.0;
    return {x - dw, y, w + 2.0 * dw, h};
}

bool composePictureAndSave(const QImage &grab, const QSize &target, const QColor &background, const QString &path)
{
    QImage picture(target, QImage::Format_RGB32);
    if (picture.isNull())
        return false;
    picture.fill(background);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(0, 0, target.width(), target.height()), grab, QRectF(grab.rect()));
    }
    return picture.save(path, "PNG", -1);
}

bool parsePictureSize(const QString &text, QSize *size)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)x(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    *size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return true;
}

GridVisibilityScope::GridVisibilityScope(bool visible) : before(GridSettings::instance()->visible())
{
    GridSettings::instance()->setVisible(visible);
}

GridVisibilityScope::~GridVisibilityScope()
{
    GridSettings::instance()->setVisible(before);
}

bool pictureOpenGlAvailable()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    return surface.isValid() && context.create() && context.makeCurrent(&surface);
}

QuickGrabStatus grabQuickCanvas(Canvas2DView *view, const QRectF &frame, const QSize &target, const QColor &background,
                                bool grid, QImage *picture, int *sceneStatus)
{
    registerQuickCanvasItem();
    auto widget = std::make_unique<QQuickWidget>();
    QSurfaceFormat format = widget->format();
    format.setSamples(4);
    widget->setFormat(format);
    widget->setResizeMode(QQuickWidget::SizeRootObjectToView);
    widget->setClearColor(background);
    widget->resize(target);
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->setSource(QUrl(QStringLiteral("qrc:/vorn_quick/Canvas.qml")));
    if (widget->status() != QQuickWidget::Ready) {
        *sceneStatus = int(widget->status());
        return QuickGrabStatus::SceneNotReady;
    }
    QQuickItem *root = widget->rootObject();
    auto *item = root ? root->findChild<QuickCanvasItem *>(QStringLiteral("sceneCanvas")) : nullptr;
    if (!item)
        return QuickGrabStatus::ItemMissing;
    PictureExportGridHooks hooks(view);
    item->setRenderer(&view->renderer);
    item->eventTarget = &hooks;
    item->markSceneDirty();
    widget->show();
    QCoreApplication::processEvents();

    Camera2D camera;
    camera.center = QPointF(0, 0);
    camera.zoom = 1.0;
    camera.rotation = 0.0;
    camera.viewportWidth = target.width();
    camera.viewportHeight = target.height();
    camera.fitRect(frame, 0.0);
    item->setCamera(camera);
    if (grid) {
        item->rebuildGrid();
        item->markSceneDirty();
    }
    item->update();
    QCoreApplication::processEvents();

    (void)widget->grabFramebuffer();
    QCoreApplication::processEvents();
    item->update();
    *picture = widget->grabFramebuffer();
    item->eventTarget = nullptr;
    item->setRenderer(nullptr);
    return picture->isNull() ? QuickGrabStatus::EmptyGrab : QuickGrabStatus::Ok;
}

} // namespace Vorn
