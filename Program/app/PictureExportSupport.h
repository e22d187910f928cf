#pragma once

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVariant>

class QImage;

namespace Vorn {

class Canvas2DView;
class Scene2DRenderer;

// ThemeSettingScope: while active, keeps the stored "theme/name" and writes
// it back (or removes the key when it was absent) when the scope ends, so a
// --white run leaves the user's theme as it found it. Inactive: does nothing.
class ThemeSettingScope
{
public:
    explicit ThemeSettingScope(bool active);
    ~ThemeSettingScope();
    ThemeSettingScope(const ThemeSettingScope &) = delete;
    ThemeSettingScope &operator=(const ThemeSettingScope &) = delete;

private:
    bool active = false;
    QVariant saved;
};

// switchExportTheme: "Light" when white, else "Dark"; returns the theme's
// window colour made opaque (the 3D pictures' background; the 2D ones use
// plain white for a white picture).
QColor switchExportTheme(bool white);

// exportFrameRect: the world rectangle a headless picture shows: the
// renderer's content bounds padded by the fraction on each side, then widened
// or heightened about its centre to the target's aspect; empty when the
// content has no area.
QRectF exportFrameRect(const Scene2DRenderer &renderer, const QSize &target, double padding);

// composePictureAndSave: the grab scaled over a target-sized RGB image filled
// with the background, saved as PNG; false when saving failed.
bool composePictureAndSave(const QImage &grab, const QSize &target, const QColor &background, const QString &path);

// parsePictureSize: "WxH" in decimal digits; false when the text does not
// match. A number beyond a 32-bit integer gives 0.
bool parsePictureSize(const QString &text, QSize *size);

// GridVisibilityScope: sets the application grid switch for a grab and puts
// the earlier value back when it ends.
class GridVisibilityScope
{
public:
    explicit GridVisibilityScope(bool visible);
    ~GridVisibilityScope();
    GridVisibilityScope(const GridVisibilityScope &) = delete;
    GridVisibilityScope &operator=(const GridVisibilityScope &) = delete;

private:
    bool before = false;
};

// pictureOpenGlAvailable: whether this display offers OpenGL, which the Qt
// Quick canvas scene and the 3D view draw through (without it Qt Quick falls
// back to software and draws neither; the offscreen platform without an X
// server has none).
bool pictureOpenGlAvailable();

// grabQuickCanvas: the Qt Quick canvas scene ("qrc:/vorn_quick/Canvas.qml")
// of a canvas view's renderer in a hidden widget of the target size, the
// camera fitted to the frame, grabbed twice (the second grab is the picture).
// With grid the view's grid shapes are drawn under the scene.
enum class QuickGrabStatus { Ok, SceneNotReady, ItemMissing, EmptyGrab };
QuickGrabStatus grabQuickCanvas(Canvas2DView *view, const QRectF &frame, const QSize &target, const QColor &background,
                                bool grid, QImage *picture, int *sceneStatus);

} // namespace Vorn
