// The DXF export's records for more than plain geometry: texts (rich text
// reduced to plain text, the fields of data tags filled in), the shapes a data
// tag hides and its leader, and texture-filled rectangles, whose image is
// written as a file beside the DXF file.

#include "io/DxfExportRecords.h"

#include "render2d/LeaderPath.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/FieldAccess.h"
#include "scene/data/FieldContext.h"
#include "scene/data/FieldTokens.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TextObject.h"
#include "scene/data/TextSizeScale.h"
#include "store/DocumentAssetStore.h"
#include "store/ImageAsset.h"

#include <QBrush>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cmath>

namespace Vorn::DxfRecords {

namespace {

constexpr int kDxfExportTextRecordsMaxWalk = 63;

// DxfExportTextRecordsTagContext: the field context of one data tag, with the
// tables it points at.
struct DxfExportTextRecordsTagContext
{
    QHash<QString, QString> overrides;
    QSet<QString> hidden;
    FieldContext context;
};

void dxfExportTextRecordsFillContext(const DataTagInstance *tag, DxfExportTextRecordsTagContext &out)
{
    const std::vector<QString> &keys = tag->overrideKeysAttribute().get();
    const std::vector<QString> &values = tag->overrideValuesAttribute().get();
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i)
        out.overrides.insert(keys[i], values[i]);
    for (const QString &key : tag->hiddenFieldsAttribute().get())
        out.hidden.insert(key);
    out.context.document = tag->document();
    out.context.object = effectiveFieldObject(tag->targetObject());
    out.context.suppressPlaceholders = 1;
    out.context.overrides = &out.overrides;
    out.context.hiddenKeys = &out.hidden;
}

QString dxfExportTextRecordsPlain(const QString &richText)
{
    QTextDocument document;
    document.setHtml(richText);
    return document.toPlainText();
}

const DataTagInstance *dxfExportTextRecordsTag(const SceneObject *object)
{
    const SceneObject *current = object;
    for (int links = 0; current && links <= kDxfExportTextRecordsMaxWalk; ++links) {
        if (const auto *tag = qobject_cast<const DataTagInstance *>(current))
            return tag;
        current = qobject_cast<const SceneObject *>(current->parentGroupLink().target());
    }
    return nullptr;
}

// The one explicit colour every non-blank run of the text shares, if any.
std::optional<QColor> dxfExportTextRecordsRunColour(const QString &richText)
{
    QTextDocument document;
    document.setHtml(richText);
    std::optional<QColor> shared;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(QTextFormat::ForegroundBrush))
                return std::nullopt;
            const QColor colour = format.foreground().color();
            if (shared && *shared != colour)
                return std::nullopt;
            shared = colour;
        }
    }
    return shared;
}

QJsonArray dxfExportTextRecordsPair(const QPointF &p, double unitScale)
{
    return QJsonArray{p.x() / unitScale, -p.y() / unitScale};
}

// The file for one texture image: written once per export under a name made
// from the asset's, kept apart from names already used (letter case ignored).
QString dxfExportTextRecordsImageFile(const QString &textureId, const ImageAsset &image, DxfImageExportState &state)
{
    const QString mime = image.mimeType();
    const QString extension = mime.endsWith(QLatin1String("jpeg"))   ? QStringLiteral("jpg")
                              : mime.endsWith(QLatin1String("webp")) ? QStringLiteral("webp")
                                                                      : QStringLiteral("png");
    static const QRegularExpression kUnsafe(QStringLiteral("[^A-Za-z0-9 _.-]"));
    QString base = image.name();
    base.replace(kUnsafe, QStringLiteral("_"));
    base = base.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("image");
    QString fileName = base + QLatin1Char('.') + extension;
    for (int n = 2; state.usedFileNames.contains(fileName.toLower()); ++n)
        fileName = QStringLiteral("%1_%2.%3").arg(base).arg(n).arg(extension);
    if (!QDir().mkpath(state.imagesDirPath))
        return {};
    QFile file(state.imagesDirPath + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(image.data()) != image.data().size())
        return {};
    state.usedFileNames.insert(fileName.toLower());
    const QString relative = state.imagesDirName + QLatin1Char('/') + fileName;
    state.writtenImages.insert(textureId, relative);
    return relative;
}

} // namespace

QJsonObject textRecord(const TextObject *text, double unitScale, const QString &layer)
{
    const SceneTransform world = text->worldTransform();
    const double size = text->fontSizeAttribute().get() > 0.0 ? text->fontSizeAttribute().get() : 12.0;
    const QString richText = text->richTextAttribute().get();
    QString plain;
    const DataTagInstance *tag = richText.contains(QLatin1Char('{')) ? dxfExportTextRecordsTag(text) : nullptr;
    if (tag) {
        DxfExportTextRecordsTagContext context;
        dxfExportTextRecordsFillContext(tag, context);
        plain = dxfExportTextRecordsPlain(renderFieldTokens(richText, context.context).text).trimmed();
        if (plain.isEmpty())
            return {};
    } else {
        plain = dxfExportTextRecordsPlain(richText);
    }
    quint32 colour = quint32(text->textColorAttribute().get());
    if (const std::optional<QColor> runs = dxfExportTextRecordsRunColour(richText))
        colour = (colour & 0xFF000000u) | (runs->rgb() & 0xFFFFFFu);
    QJsonObject record{{QLatin1String("type"), QStringLiteral("TEXT")},
                       {QLatin1String("x"), world.location.x / unitScale},
                       {QLatin1String("y"), -world.location.y / unitScale},
                       {QLatin1String("h"), size * textSizeScale(text) * std::abs(world.scale.y) / unitScale},
                       {QLatin1String("rot"), -world.rotation.z},
                       {QLatin1String("text"), plain}};
    addStyleFields(record, text, layer, true, colour);
    return record;
}

QJsonObject imageRecord(const RectangleObject *rectangle, double unitScale, const QString &layer,
                        DxfImageExportState &state)
{
    const QString textureId = rectangle->strokeFill().fillTextureId.get();
    if (!state.store)
        return {};
    const auto image = std::dynamic_pointer_cast<ImageAsset>(state.store->asset(textureId));
    if (!image || image->data().isEmpty() || image->width() < 1 || image->height() < 1)
        return {};
    QString path = state.writtenImages.value(textureId);
    if (path.isEmpty())
        path = dxfExportTextRecordsImageFile(textureId, *image, state);
    if (path.isEmpty())
        return {};
    const glm::dvec3 c1 = rectangle->corner1Attribute().get(), c2 = rectangle->corner2Attribute().get();
    const double x0 = std::min(c1.x, c2.x), x1 = std::max(c1.x, c2.x);
    const double y0 = std::min(c1.y, c2.y), y1 = std::max(c1.y, c2.y);
    // The scene's larger y is the drawing's lower edge.
    const QPointF p0 = toDxfPoint(rectangle, x0, y1, unitScale);
    const QPointF p1 = toDxfPoint(rectangle, x1, y1, unitScale);
    const QPointF p2 = toDxfPoint(rectangle, x0, y0, unitScale);
    const double w = image->width(), h = image->height();
    return QJsonObject{{QLatin1String("type"), QStringLiteral("IMAGE")}, {QLatin1String("layer"), layer},
                       {QLatin1String("path"), path},
                       {QLatin1String("px0"), p0.x()}, {QLatin1String("py0"), p0.y()},
                       {QLatin1String("ux"), (p1.x() - p0.x()) / w}, {QLatin1String("uy"), (p1.y() - p0.y()) / w},
                       {QLatin1String("vx"), (p2.x() - p0.x()) / h}, {QLatin1String("vy"), (p2.y() - p0.y()) / h},
                       {QLatin1String("sw"), image->width()}, {QLatin1String("sh"), image->height()}};
}

void hiddenTagShapes(const DataTagInstance *tag, QSet<QString> &hidden)
{
    DxfExportTextRecordsTagContext context;
    dxfExportTextRecordsFillContext(tag, context);
    const std::vector<DocumentObject *> members = tag->childrenLinks().targets();
    for (size_t i = 0; i < members.size(); ++i) {
        const auto *text = qobject_cast<const TextObject *>(members[i]);
        if (!text || !renderFieldTokens(text->richTextAttribute().get(), context.context).hideShape)
            continue;
        const QPointF centre = text->boundingRect().center();
        for (size_t j = i; j-- > 0;) {
            const auto *shape = qobject_cast<const SceneObject2D *>(members[j]);
            if (!shape || qobject_cast<const TextObject *>(shape) || !shape->boundingRect().contains(centre))
                continue;
            hidden.insert(shape->id().toString());
            break;
        }
    }
}

QJsonArray leaderRecords(const DataTagInstance *tag, double unitScale)
{
    const LeaderSettings stroke = tag->leaderStroke();
    const glm::dvec3 location = tag->locationAttribute().get();
    const LeaderPathGeometry path =
        buildLeaderPath(stroke, {tag->targetAnchorPoint(), tag->boundingRect(), QPointF(location.x, location.y), 0.0});
    const QList<QPolygonF> lines = path.line.toSubpathPolygons();
    if (path.empty || lines.isEmpty() || lines.first().size() < 2)
        return {};
    QString layer = QStringLiteral("0");
    for (DocumentObject *member : tag->childrenLinks().targets()) {
        if (const auto *shape = qobject_cast<const SceneObject2D *>(member)) {
            layer = layerNameFor(shape);
            break;
        }
    }
    const qint64 rgb = qint64(stroke.strokeColor & 0xFFFFFFu);
    QJsonArray verts;
    for (const QPointF &p : lines.first())
        verts.append(QJsonArray{p.x() / unitScale, -p.y() / unitScale, 0.0});
    QJsonObject line{{QLatin1String("type"), QStringLiteral("LWPOLYLINE")}, {QLatin1String("closed"), false},
                     {QLatin1String("verts"), verts}, {QLatin1String("layer"), layer}, {QLatin1String("rgb"), rgb}};
    if (stroke.strokeWidth > 0.0)
        line.insert(QLatin1String("lw"), qint64(stroke.strokeWidth * 10.0 + 0.5));
    QJsonArray records{line};
    // The filled markers as drawn: each closed outline of three or four
    // corners becomes a solid.
    for (QPolygonF marker : path.marker.toFillPolygons()) {
        if (marker.size() >= 2 && marker.isClosed())
            marker.removeLast();
        if (marker.size() < 3 || marker.size() > 4)
            continue;
        QJsonArray pts;
        for (const QPointF &p : marker)
            pts.append(dxfExportTextRecordsPair(p, unitScale));
        records.append(QJsonObject{{QLatin1String("type"), QStringLiteral("SOLID")}, {QLatin1String("pts"), pts},
                                   {QLatin1String("layer"), layer}, {QLatin1String("rgb"), rgb}});
    }
    return records;
}

} // namespace Vorn::DxfRecords
