#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>

namespace Vorn {

// SymbolItem: one drawable piece of a flattened symbol, in symbol space: a
// shape with its resolved stroke and fill, or a text raster drawn as a
// textured rectangle. Placement and the placing actor's block colour are
// applied when renderables are written, so one flattening serves every actor.
struct SymbolItem
{
    enum FillKind : int { None = 0, Solid = 1, Gradient = 2, Texture = 3 };

    QTransform transform;     // the piece's placement in symbol space
    QPainterPath path;        // a shape's outline in its own frame; empty for text
    int fillKind = None;
    QColor fillColor;         // also the fallback of a gradient or texture
    double fillOpacity = 1.0;
    QImage fillImage;         // the gradient raster
    QString textureId;
    bool strokeEnabled = false;
    QColor strokeColor;
    bool strokeUsesBlockColor = false; // takes the placed actor's "BlockColor"
    double strokeWidth = 1.0;          // pixels, at least 1
    int strokeDash = 0;
    bool isImage = false;     // a text raster
    QImage image;             // RGBA8888
    QRectF imageRect{0.0, 0.0, 0.0, 0.0}; // what the raster covers, in the text's frame
    bool imageOpaque = false;
};

// A flattened asset: built once and never changed, read by many providers.
using SymbolItemList = std::shared_ptr<const QList<SymbolItem>>;

} // namespace Vorn
