#include "render2d/SymbolFlattening.h"

#include "render2d/FillGradient.h"
#include "render2d/ObjectOutline.h"
#include "render2d/PlacementTransform2D.h"
#include "render2d/SymbolOutline.h"
#include "render2d/TextDocumentSetup.h"
#include "render2d/ViewProviderStyle.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/TextObject.h"
#include "scene/data/TextSizeScale.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr int kFlattenMaxImageSide = 4096;
constexpr double kFlattenMaxPixelsPerFont = 192.0;

SymbolItem flattenShape(const SceneObject2D &object, const QTransform &parentTransform, const QColor &blockColor,
                        bool inheritBlockColor, QPainterPath path)
{
    const StrokeFillAttributes &style = object.strokeFill();
    const auto *type = qobject_cast<const ObjectType *>(object.objectTypeLink().target());
    SymbolItem item;
    item.path = std::move(path);
    item.transform = localTransform2D(&object) * parentTransform;
    if (type && style.useClassStrokeColor.get()) {
        item.strokeColor = QColor::fromRgba(QRgb(type->strokeColourAttribute().get()));
    } else if (style.strokeInherited.get()) {
        if (inheritBlockColor)
            item.strokeUsesBlockColor = true;
        else
            item.strokeColor = blockColor;
    } else {
        item.strokeColor = QColor::fromRgba(QRgb(style.strokeColor.get()));
    }
    item.strokeEnabled = style.strokeWidth.get() > 0.0;
    item.strokeWidth = strokeWidthPixels(style.strokeWidth.get());
    item.strokeDash = strokeDashOf(style.strokeStyle.get());
    if (!isClosedShapeObject(&object))
        return item;
    item.fillOpacity = style.fillOpacity.get();
    item.fillColor = type && style.useClassFillColor.get() && style.fillType.get() == 0
                         ? QColor::fromRgba(QRgb(type->fillColourAttribute().get()))
                         : QColor::fromRgba(QRgb(style.fillColor.get()));
    if (style.fillType.get() == 2) {
        const FillGradient gradient = fillGradientFromJson(style.fillGradient.get());
        if (!gradient.stops.isEmpty()) {
            QImage raster = renderGradientImage(gradient);
            if (!raster.isNull()) {
                item.fillKind = SymbolItem::Gradient;
                item.fillImage = std::move(raster);
            }
        }
    } else if (style.fillType.get() == 1 && !style.fillTextureId.get().isEmpty()) {
        item.fillKind = SymbolItem::Texture;
        item.textureId = style.fillTextureId.get();
    }
    if (item.fillKind == SymbolItem::None)
        item.fillKind = SymbolItem::Solid;
    return item;
}

void flattenText(const TextObject &text, const QTransform &parentTransform, QList<SymbolItem> &items)
{
    SymbolItem item;
    item.image = rasterizeSymbolText(text, item.imageRect);
    if (item.image.isNull() || !(item.imageRect.width() > 0.0) || !(item.imageRect.height() > 0.0))
        return;
    item.transform = localTransform2D(&text) * parentTransform;
    item.isImage = true;
    item.fillOpacity = 1.0;
    const StrokeFillAttributes &style = text.strokeFill();
    item.imageOpaque = style.isClosed.get() && style.fillType.get() == 0
                       && qAlpha(QRgb(style.fillColor.get())) > 0 && style.fillOpacity.get() > 0.0;
    items.append(std::move(item));
}

} // namespace

void flattenSymbolChildren(const std::vector<DocumentObject *> &children, const QTransform &parentTransform,
                           QList<SymbolItem> &items, const QColor &blockColor, bool inheritBlockColor, int level)
{
    if (level >= kSymbolMaxLevels)
        return;
    for (DocumentObject *child : children) {
        if (!child)
            continue;
        if (auto *actor = qobject_cast<Actor *>(child)) {
            auto *asset = qobject_cast<Asset *>(actor->assetDefLink().target());
            if (!asset)
                continue;
            const bool byBlock = actor->blockColorInheritedAttribute().get();
            const QColor own = QColor::fromRgba(QRgb(actor->blockColorAttribute().get()));
            const bool inherit = inheritBlockColor && byBlock;
            const QColor colour = byBlock ? blockColor : own;
            flattenSymbolChildren(asset->childObjectsAttribute().targets(), localTransform2D(actor) * parentTransform,
                                  items, colour, inherit, level + 1);
        } else if (auto *group = qobject_cast<SceneGroup *>(child)) {
            // Members are placed within their group (their own placements are
            // local): the group's placement is applied here, once.
            flattenSymbolChildren(group->childrenLinks().targets(), localTransform2D(group) * parentTransform, items,
                                  blockColor, inheritBlockColor, level + 1);
        } else if (auto *text = qobject_cast<TextObject *>(child)) {
            flattenText(*text, parentTransform, items);
        } else if (auto *shape = qobject_cast<SceneObject2D *>(child)) {
            QPainterPath path = objectOutlinePath(shape);
            if (!path.isEmpty())
                items.append(flattenShape(*shape, parentTransform, blockColor, inheritBlockColor, std::move(path)));
        }
    }
}

QList<SymbolItem> flattenSymbol(const DocumentObject *asset)
{
    QList<SymbolItem> items;
    if (const auto *a = qobject_cast<const Asset *>(asset))
        flattenSymbolChildren(a->childObjectsAttribute().targets(), QTransform(), items, QColor(), true, 0);
    return items;
}

QImage rasterizeSymbolText(const TextObject &text, QRectF &rect)
{
    rect = QRectF();
    const double size = textFontSize(text);
    const double s = textPointScale(&text);
    QTextDocument document;
    document.setDocumentMargin(0.0);
    document.setDefaultFont(textDefaultFont(text, size));
    QTextOption option = document.defaultTextOption();
    option.setAlignment(textAlignment(text));
    document.setDefaultTextOption(option);
    document.setHtml(text.richTextAttribute().get());
    const double width = text.widthAttribute().get();
    document.setTextWidth(width > 0.0 ? width / s : -1.0);
    QTextCursor whole(&document);
    whole.select(QTextCursor::Document);
    whole.mergeCharFormat(textWholeFormat(text));
    applyTextFragmentPixelSizes(&document, size);

    const double textHeight = document.size().height() * s;
    const double naturalWidth = document.size().width() * s;
    const double boxWidth = width > 0.0 ? width : naturalWidth;
    if (!(boxWidth > 0.0))
        return {};
    const int anchor = std::clamp(int(text.verticalAnchorAttribute().get()), 0, 2);
    const double factor = anchor * 0.5;
    const double height = text.heightAttribute().get();
    const glm::dvec3 &topLeft = text.topLeftAttribute().get();
    double top = topLeft.y;
    double shift = 0.0;
    double boxHeight = height;
    if (height > 0.0) {
        shift = factor * (height - textHeight);
    } else {
        if (!(textHeight > 0.0))
            return {};
        boxHeight = textHeight;
        top -= factor * textHeight;
    }
    rect = QRectF(topLeft.x, top, std::max(1.0, boxWidth), std::max(1.0, boxHeight));

    double v = 1.0 / s;
    const double fontHeight = size * kTextLayoutUnitsPerSize * s;
    if (fontHeight > 0.0)
        v = std::min(v, kFlattenMaxPixelsPerFont / fontHeight);
    if (rect.width() * v > kFlattenMaxImageSide)
        v = std::min(v, kFlattenMaxImageSide / rect.width());
    if (rect.height() * v > kFlattenMaxImageSide)
        v = std::min(v, kFlattenMaxImageSide / rect.height());
    const int imageWidth = std::clamp(int(std::ceil(rect.width() * v)), 1, kFlattenMaxImageSide);
    const int imageHeight = std::clamp(int(std::ceil(rect.height() * v)), 1, kFlattenMaxImageSide);

    QImage image(imageWidth, imageHeight, QImage::Format_RGBA8888_Premultiplied);
    QColor background = QColor::fromRgba(QRgb(text.strokeFill().fillColor.get()));
    background.setAlphaF(std::clamp(background.alphaF() * float(text.strokeFill().fillOpacity.get()), 0.0f, 1.0f));
    const bool filled = text.strokeFill().isClosed.get() && text.strokeFill().fillType.get() == 0
                        && background.alpha() > 0;
    image.fill(filled ? background : QColor(Qt::transparent));
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.scale(v, v);
        if (shift != 0.0)
            painter.translate(0.0, shift);
        painter.scale(s, s);
        QAbstractTextDocumentLayout::PaintContext context;
        const QColor textColour = QColor::fromRgba(QRgb(text.textColorAttribute().get()));
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            context.palette.setColor(group, QPalette::Text, textColour);
        document.documentLayout()->draw(&painter, context);
    }
    return image.convertToFormat(QImage::Format_RGBA8888);
}

} // namespace Vorn
