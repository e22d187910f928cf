#include "render2d/SymbolPainting.h"

#include "ops/SetOrigin.h"
#include "render2d/EquipmentViewProvider.h"
#include "render2d/ObjectOutline.h"
#include "render2d/UserLibraryRows.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/TextObject.h"
#include "scene/data/TextSizeScale.h"
#include "scene/data/TitleBlockLayout.h"
#include "scene/data/TitleBlockSolver.h"
#include "scene/data/TrussProfile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QTextDocument>
#include <QUuid>

#include <algorithm>

namespace Vorn {

namespace {

QColor paintingLightRule(const QColor &colour)
{
    if (colour.lightnessF() > 0.9) {
        QColor dark(34, 34, 34);
        dark.setAlpha(colour.alpha());
        return dark;
    }
    return colour;
}

void paintingItem(SceneObject2D &object, const QTransform &placement, QList<SymbolOutlineShape> &shapes,
                  QList<SymbolTextPath> &texts)
{
    if (auto *text = qobject_cast<TextObject *>(&object)) {
        const QPainterPath glyphs = textOutlinePath(*text);
        if (!glyphs.isEmpty())
            texts.append({placement.map(glyphs),
                          paintingLightRule(QColor::fromRgba(QRgb(text->textColorAttribute().get())))});
        return;
    }
    const QPainterPath outline = objectOutlinePath(&object);
    if (outline.isEmpty())
        return;
    const StrokeFillAttributes &style = object.strokeFill();
    SymbolOutlineShape item;
    item.path = placement.map(outline);
    if (isClosedShapeObject(&object) && style.fillOpacity.get() > 0.0) {
        item.hasFill = true;
        item.fillColor = QColor::fromRgba(QRgb(style.fillColor.get()));
        item.fillColor.setAlphaF(float(std::clamp(style.fillOpacity.get(), 0.0, 1.0)));
    }
    item.strokeColor = paintingLightRule(QColor::fromRgba(QRgb(style.strokeColor.get())));
    item.strokeWidth = style.strokeWidth.get();
    shapes.append(item);
}

QPen paintingPen(const QColor &colour, double width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    return pen;
}

// The transform that centres `bounds` in an S x S square at scale f.
QTransform paintingFit(const QRectF &bounds, int side, double f)
{
    return QTransform::fromTranslate(-bounds.center().x(), -bounds.center().y()) * QTransform::fromScale(f, f)
           * QTransform::fromTranslate(side / 2.0, side / 2.0);
}

} // namespace

void paintSymbolChildren(const std::vector<DocumentObject *> &children, const QTransform &transform,
                         QList<SymbolOutlineShape> &shapes, QList<SymbolTextPath> &texts)
{
    forEachSymbolPrimitive(children, transform, [&](SceneObject2D &object, const QTransform &placement) {
        paintingItem(object, placement, shapes, texts);
    });
}

QPainterPath textOutlinePath(const TextObject &text)
{
    QPainterPath out;
    QTextDocument document;
    document.setHtml(text.richTextAttribute().get());
    const QString plain = document.toPlainText();
    if (plain.trimmed().isEmpty())
        return out;
    const double size = text.fontSizeAttribute().get() > 0.0 ? text.fontSizeAttribute().get() : 12.0;
    const double z = size * textSizeScale(&text);
    if (!(z > 0.0))
        return out;
    QFont font;
    if (!text.fontFamilyAttribute().get().isEmpty())
        font.setFamily(text.fontFamilyAttribute().get());
    font.setPixelSize(100);
    font.setWeight(text.fontBoldAttribute().get() ? QFont::Bold : QFont::Normal);
    font.setItalic(text.fontItalicAttribute().get());
    const QFontMetricsF metrics(font);
    const double k = z / 100.0;
    const double width = text.widthAttribute().get();
    const int alignment = text.alignmentAttribute().get();
    const QStringList lines = plain.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.isEmpty())
            continue;
        const double advance = metrics.horizontalAdvance(line);
        double x = 0.0;
        if (width > 0.0)
            x = (width - advance * k) * (alignment == 1 ? 0.5 : alignment == 2 ? 1.0 : 0.0);
        const double y = (double(i) * metrics.lineSpacing() + metrics.ascent()) * k;
        QPainterPath glyphs;
        glyphs.addText(QPointF(0.0, 0.0), font, line);
        out.addPath((QTransform::fromScale(k, k) * QTransform::fromTranslate(x, y)).map(glyphs));
    }
    return out;
}

QPixmap renderOutlineShapesThumbnail(const QList<SymbolOutlineShape> &shapes, const QList<SymbolTextPath> &texts,
                                     int side, double unitsPerDrawingUnit)
{
    QPixmap pixmap(side, side);
    pixmap.fill(QColor(250, 250, 247));
    QRectF bounds;
    bool first = true;
    auto unite = [&](const QRectF &r) {
        bounds = first ? r : bounds.united(r);
        first = false;
    };
    for (const SymbolOutlineShape &shape : shapes)
        unite(shape.path.boundingRect());
    for (const SymbolTextPath &text : texts)
        unite(text.path.boundingRect());
    if (first || (bounds.width() == 0.0 && bounds.height() == 0.0))
        return pixmap;
    const double f = std::min(0.84 * side / std::max(bounds.width(), 1e-9),
                              0.84 * side / std::max(bounds.height(), 1e-9));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(paintingFit(bounds, side, f));
    painter.setPen(Qt::NoPen);
    for (const SymbolOutlineShape &shape : shapes)
        if (shape.hasFill)
            painter.fillPath(shape.path, shape.fillColor);
    painter.setBrush(Qt::NoBrush);
    for (const SymbolOutlineShape &shape : shapes) {
        const double width = std::clamp(shape.strokeWidth / unitsPerDrawingUnit * f, 1.0, 2.5);
        painter.strokePath(shape.path, paintingPen(shape.strokeColor, width));
    }
    for (const SymbolTextPath &text : texts)
        painter.fillPath(text.path, text.color);
    return pixmap;
}

QPixmap renderTitleBlockPartThumbnail(const Asset *asset, int side)
{
    QList<SymbolOutlineShape> shapes;
    QList<SymbolTextPath> texts;
    if (asset)
        paintSymbolChildren(asset->childObjectsAttribute().targets(), QTransform(), shapes, texts);
    return renderOutlineShapesThumbnail(shapes, texts, side, 1.0);
}

QPixmap renderSymbolThumbnail(const Asset *asset, int side)
{
    if (asset && asset->isTitleBlockPartAttribute().get())
        return renderTitleBlockPartThumbnail(asset, side);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    if (!asset || asset->childObjectsAttribute().size() == 0)
        return pixmap;
    QList<SymbolChildPath> children;
    collectSymbolChildren(asset->childObjectsAttribute().targets(), QTransform(), children);
    if (children.isEmpty())
        return pixmap;
    QPainterPath all;
    for (const SymbolChildPath &child : std::as_const(children))
        all.addPath(child.path);
    const QRectF bounds = all.boundingRect();
    if (!(bounds.width() > 0.0) || !(bounds.height() > 0.0))
        return pixmap;
    const double margin = 0.1 * side;
    const double f = std::min((side - 2.0 * margin) / bounds.height(), (side - 2.0 * margin) / bounds.width());
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(paintingFit(bounds, side, f));
    for (const SymbolChildPath &child : std::as_const(children)) {
        const StrokeFillAttributes &style = child.object->strokeFill();
        if (isClosedShapeObject(child.object)) {
            QColor fill = QColor::fromRgba(QRgb(style.fillColor.get()));
            fill.setAlphaF(float(std::clamp(style.fillOpacity.get(), 0.0, 1.0)));
            painter.fillPath(child.path, fill);
        }
        painter.strokePath(child.path, paintingPen(QColor::fromRgba(QRgb(style.strokeColor.get())),
                                                   std::max(style.strokeWidth.get() * 0.37795275590551186, 1.0)));
    }
    return pixmap;
}

QPixmap renderLayoutPartThumbnail(const Document *document, const TitleBlockLayout *layout, int side)
{
    if (!document || !layout)
        return renderOutlineShapesThumbnail({}, {}, side, 10.0);
    const QList<TitleBlockSlot> slotList = layout->storedSlots();
    QList<const Asset *> parts;
    QList<PartExtent> extents;
    for (const TitleBlockSlot &slot : slotList) {
        const QString part = slot.content.value(QStringLiteral("part")).toString();
        const Asset *asset = part.isEmpty()
                                 ? nullptr
                                 : qobject_cast<const Asset *>(document->findObject(UniqueId(QUuid::fromString(part))));
        parts.append(asset);
        PartExtent extent;
        const QRectF bounds = asset ? Ops::assetBounds(asset) : QRectF();
        if (asset && !bounds.size().isEmpty()) {
            extent.width = bounds.width() * 0.1;
            extent.height = bounds.height() * 0.1;
            extent.originX = -bounds.left() * 0.1;
            extent.originY = -bounds.top() * 0.1;
            extent.minWidth = extent.width;
            extent.minHeight = extent.height;
        }
        extents.append(extent);
    }
    const LayoutSolution solution = solveTitleBlockLayout(QRectF(10.0, 10.0, 400.0, 277.0), slotList, extents);
    QHash<QString, QRectF> placed;
    for (const SolvedSlot &solved : solution.solvedSlots)
        if (solved.placed)
            placed.insert(solved.id, solved.rect);
    QList<SymbolOutlineShape> shapes;
    QList<SymbolTextPath> texts;
    for (qsizetype i = 0; i < slotList.size(); ++i) {
        const Asset *asset = parts[i];
        const QString id = slotList[i].content.value(QStringLiteral("id")).toString();
        if (!asset || !placed.contains(id))
            continue;
        const QRectF rect = placed.value(id);
        const QTransform transform = QTransform::fromScale(0.1, 0.1)
                                     * QTransform::fromTranslate(rect.x() + extents[i].originX,
                                                                 rect.y() + extents[i].originY);
        paintSymbolChildren(asset->childObjectsAttribute().targets(), transform, shapes, texts);
    }
    return renderOutlineShapesThumbnail(shapes, texts, side, 10.0);
}

int renderGenericTrussThumbnails(UserLibraryRows *library, int side)
{
    if (!library)
        return 0;
    int stored = 0;
    for (const UserLibraryRows::Row &row : library->listRows()) {
        if (row.type != QLatin1String("Straight Truss") || !library->modelFormat(row.id).isEmpty())
            continue;
        const std::optional<TrussProfile> profile = TrussProfile::fromJson(library->geometryJson(row.id));
        if (!profile)
            continue;
        Document scratch;
        ObjectType *type = ensureObjectType(&scratch, QStringLiteral("Straight Truss"));
        if (!type)
            continue;
        auto owned = std::make_unique<EquipmentObject>();
        EquipmentObject *equipment = owned.get();
        owned->setDocument(&scratch);
        scratch.addObject(std::move(owned));
        equipment->objectTypeLink().set(type);
        applyTypeSchema(equipment, type);
        equipment->setStringParameter(QStringLiteral("crossSectionShape"), crossSectionShapeName(profile->shape));
        equipment->setNumberParameter(QStringLiteral("length"), profile->length);
        equipment->setNumberParameter(QStringLiteral("width"), profile->width);
        equipment->setNumberParameter(QStringLiteral("height"), profile->height);
        equipment->setNumberParameter(QStringLiteral("chordDiameter"), profile->chordDiameter);
        const QPainterPath path = equipmentFootprintPath(equipment);
        const QRectF bounds = path.boundingRect();
        if (!(bounds.width() > 0.0) || !(bounds.height() > 0.0))
            continue;
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        {
            const double margin = 0.1 * side;
            const double f = std::min((side - 2.0 * margin) / bounds.height(), (side - 2.0 * margin) / bounds.width());
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(paintingFit(bounds, side, f));
            painter.setBrush(Qt::NoBrush);
            painter.strokePath(path, paintingPen(QColor(40, 40, 40), std::max(side / 128.0, 1.0)));
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pixmap.save(&buffer, "PNG");
        if (library->setThumbnail(row.id, png))
            ++stored;
    }
    return stored;
}

} // namespace Vorn
