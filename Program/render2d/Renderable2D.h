#pragma once

#include "render2d/ProjectedGeometry.h"
#include "render2d/Tessellation.h"
#include "scene/data/UniqueId.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

class QRhiBuffer;
class QRhiShaderResourceBindings;
class QRhiTexture;
class QTextDocument;

namespace Vorn {

// uniteBounds: grows acc by r, where a 0 x 0 acc means "nothing yet" (so
// the origin is not pulled in).
inline void uniteBounds(QRectF &acc, const QRectF &r)
{
    acc = acc.width() == 0.0 && acc.height() == 0.0 ? r : acc.united(r);
}

// rectUnitedWithPoint: the smallest rectangle holding both the rectangle and
// the point; an empty rectangle still counts with its position.
inline QRectF rectUnitedWithPoint(const QRectF &rect, const QPointF &point)
{
    const double left = std::min(point.x(), rect.x());
    const double top = std::min(point.y(), rect.y());
    const double right = std::max(point.x(), rect.x() + rect.width());
    const double bottom = std::max(point.y(), rect.y() + rect.height());
    return QRectF(left, top, right - left, bottom - top);
}

// Reserved tile keys. Ordinary keys pack a column and a row (see
// GridCoordinates.h); these two can never come out of that packing for a
// tile the renderer builds, because the lowest column is only produced for
// coordinates that do not fit.
inline constexpr qint64 kTileOversized = std::numeric_limits<qint64>::min();          // 0x8000000000000000
inline constexpr qint64 kTileNotPlaced = std::numeric_limits<qint64>::min() + 1;      // 0x8000000000000001

// Renderable2D: one drawable item of a 2D scene (an outline with fill and
// stroke, an image, or a text document), owned by the Scene2DRenderer that
// made it. Callers keep only its id and look the record up again: a pointer
// is valid until that id is removed or the renderer is cleared.
//
// View providers write the fields from `path` to `zoomCallbackAlways` and then
// call Scene2DRenderer::renderableChanged; everything from `stencilFill` on is
// the renderer's cache and bookkeeping. Never copied: it owns GPU objects.
class Renderable2D
{
public:
    using ProjectedGeometry = Vorn::ProjectedGeometry;

    enum StrokeDash : qint32 { Solid = 0, Dashed = 1, Dotted = 2, DashDot = 3, DashDotDot = 4 };

    // Slice: where a fill or stroke is drawn from: a range of its tile's own
    // baked buffer (inTile) or of the matching arena.
    struct Slice
    {
        qint32 offset = -1;
        qint32 count = 0;
        bool inTile = false;
    };

    explicit Renderable2D(const UniqueId &id);
    ~Renderable2D();
    Renderable2D(const Renderable2D &) = delete;
    Renderable2D &operator=(const Renderable2D &) = delete;

    // setPath: new outline; bounds follow it and a fill centre is dropped.
    bool setPath(const QPainterPath &newPath);
    // setCenter: close the fill through this point; bounds grow to hold it.
    bool setCenter(const QPointF &point);
    // clearCenter: stop closing through a point; bounds are not shrunk.
    void clearCenter();
    // setImage: texture of a textured fill, kept as straight-alpha RGBA8888.
    void setImage(const QImage &newImage);
    // releaseGpuResources: deletes the record's buffers, texture and bindings
    // at once (never while a pass that uses them is being recorded).
    bool releaseGpuResources();
    // tessellate: rebuilds the cached meshes from the outline and style
    // (defined with the tessellation code).
    bool tessellate();

    bool hasProjectedContent() const { return projected && projected->hasContent(); }
    double effectiveOpacity() const { return opacity * opacityFactor; }
    // isDrawable: shown and not fully transparent.
    bool isDrawable() const { return visible && effectiveOpacity() > 0.0; }

    UniqueId id;
    QPainterPath path;
    QRectF bounds{0.0, 0.0, 0.0, 0.0};
    UniqueId ownerId;
    qint32 fillMode = 0; // 0 none, 1 solid, 3 textured; others draw no fill
    QColor fillColor;
    double fillOpacity = 1.0;
    QImage image;
    bool hasImageQuad = false;
    QPointF imageQuad[4]; // top left, top right, bottom left, bottom right
    bool imagePick = false;
    QTextDocument *textDocument = nullptr; // borrowed from the view provider
    bool vectorText = false;
    QTransform textTransform;
    QColor textColor;
    QColor textBackground;
    bool hasCenter = false;
    QPointF center;
    bool strokeEnabled = false;
    QColor strokeColor;
    double strokeWidth = 1.0; // logical pixels, constant on screen
    qint32 strokeDash = Solid;
    std::shared_ptr<ProjectedGeometry> projected;
    bool inInk = false;
    double z = 0.0;
    qint64 zBand = 0;
    quint64 sequence = 0;
    double opacity = 1.0;
    bool visible = true;
    bool selected = false; // the provider's selection state (the highlight itself is setSelectionHighlight)
    bool selectionOutlineHidden = false;
    double opacityFactor = 1.0;
    bool hasSnapCenter = false;
    QPointF snapCenter;
    bool hasSnapPoints = false;
    QList<QPointF> snapPoints;
    bool noSnap = false;
    bool noPick = false;
    // noView3D: the record is chrome of the plan only (leaders): the 3D view's
    // mirror of the canvas leaves it out.
    bool noView3D = false;
    bool picksAsOwner = false;
    // snapWeight: multiplies the opacity when the snap engine scores the
    // record's points (a provider lowers it for points that should pull less).
    double snapWeight = 1.0;
    // strokeWidthSet: the object sets its own stroke width, so hit tests
    // widen their tolerance by half of it.
    bool strokeWidthSet = false;
    std::function<void(double)> zoomCallback;
    bool zoomCallbackPending = false;
    bool zoomCallbackAlways = false;

    StencilFillGeometry stencilFill;
    StrokeGeometry strokeMesh;
    FillGeometry solidFill;
    float coverQuad[4][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    bool geometryDirty = true;
    QRhiBuffer *stencilVertexBuffer = nullptr;
    QRhiBuffer *stencilIndexBuffer = nullptr;
    QRhiBuffer *strokeVertexBuffer = nullptr;
    QRhiBuffer *strokeIndexBuffer = nullptr;
    QRhiBuffer *imageQuadBuffer = nullptr;
    bool gpuDirty = true;
    qint32 stencilIndexCount = 0;
    qint32 strokeIndexCount = 0;
    float depth = 0.0f;
    qint32 slot = -1;
    qint64 tileKey = kTileNotPlaced;
    qint32 tileIndex = -1;
    double zKey = 0.0;
    bool lifted = false;
    Slice fillSlice;
    Slice strokeSlice;
    quint64 fillIndexHash = 0;
    qint32 fillArenaOffset = -1;
    qint32 fillArenaCount = 0;
    qint32 strokeArenaOffset = -1;
    qint32 strokeArenaCount = 0;
    QList<quint32> fillArenaIndices;
    QList<quint32> strokeArenaIndices;
    QRhiBuffer *coverBuffer = nullptr;
    QRhiTexture *texture = nullptr;
    QRhiShaderResourceBindings *textureBindings = nullptr;
    bool textureDirty = true;
    quint64 bindingsGeneration = 0;
};

} // namespace Vorn
