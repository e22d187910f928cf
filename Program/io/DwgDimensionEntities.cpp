#include "io/DwgDimensionEntities.h"

#include "io/DwgEntityContext.h"
#include "scene/data/DimensionAlignedObject.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/DimensionRadiusObject.h"
#include "scene/data/LeaderObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/TextObject.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr double kDwgDimensionEntitiesArrowCap = 180.0; // 18 mm in scene units

// Colours, override text, style and text position: what every dimension kind
// takes from its record once its defining points are set.
void dwgDimensionEntitiesFinish(DimensionObject *dimension, const DwgEntityContext &c)
{
    const qint32 colour = dwgPackedColour(c.colour());
    dimension->strokeColorAttribute().set(colour);
    dimension->textColorAttribute().set(colour);
    const QString override = dimensionOverrideText(c.string("userText"));
    if (!override.isEmpty())
        dimension->overrideTextAttribute().set(override);
    applyDwgDimensionStyle(dimension, c.entity, c.k(), c.layer(), c.target.tables->colours);
    dimension->createParts(c.target.document);
    applyDwgDimensionTextPosition(dimension, c.entity, c.k());
}

// Inside a block the asset holds a composite (dimension or leader) whole:
// it and its parts are drawn only through the block's placements. Outside a
// block the composite is already in the drawing and nothing is handed back.
SceneObject *dwgDimensionEntitiesOwned(CompositeObject *composite, const DwgEntityContext &c)
{
    if (!c.owner)
        return nullptr;
    composite->parentAssetLink().set(c.owner);
    for (SceneObject *part : composite->sceneDescendants())
        part->parentAssetLink().set(c.owner);
    return composite;
}

// The leader lines of a record as scene points; lines too short are left out.
std::vector<std::vector<glm::dvec3>> dwgDimensionEntitiesLeaderLines(const DwgEntityContext &c, bool multi)
{
    std::vector<std::vector<glm::dvec3>> lines;
    if (!multi) {
        std::vector<glm::dvec3> points;
        for (const QJsonValue &vertex : c.entity.value(QLatin1String("points")).toArray()) {
            const glm::dvec3 p = c.arrayPoint(vertex);
            points.emplace_back(p.x, p.y, 0.0);
        }
        if (points.size() >= 2)
            lines.push_back(std::move(points));
        return lines;
    }
    for (const QJsonValue &value : c.entity.value(QLatin1String("lines")).toArray()) {
        const QJsonArray numbers = value.toArray();
        if (numbers.size() < 4)
            continue;
        std::vector<glm::dvec3> points;
        for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
            points.push_back(c.point(numbers.at(i).toDouble(), numbers.at(i + 1).toDouble()));
        lines.push_back(std::move(points));
    }
    return lines;
}

} // namespace

QString dimensionOverrideText(const QString &userText)
{
    const QString trimmed = userText.trimmed();
    return trimmed.contains(QLatin1String("<>")) ? QString() : trimmed;
}

void applyDwgDimensionStyle(DimensionObject *dimension, const QJsonObject &entity, double scale,
                            const QString &layer, const QMap<QString, QColor> &layerColours)
{
    const auto number = [&entity](const char *key) {
        const QJsonValue value = entity.value(QLatin1String(key));
        return value.isDouble() ? value.toDouble() : 0.0;
    };
    const auto has = [&entity](const char *key) { return entity.contains(QLatin1String(key)); };
    const auto colour = [&](const char *key) {
        const QColor c = readDwgColour(entity.value(QLatin1String(key)), layer, layerColours);
        return dwgPackedColour(c.isValid() ? c : QColor(0, 0, 0, 0));
    };
    if (number("textHeight") * scale > 0.0)
        dimension->fontSizeAttribute().set(number("textHeight") * scale / 254.0);
    if (number("arrowSize") * scale > 0.0)
        dimension->arrowSizeAttribute().set(number("arrowSize") * scale);
    const QString family = entity.value(QLatin1String("fontFamily")).toString();
    if (!family.isEmpty())
        dimension->fontFamilyAttribute().set(family);
    if (has("textColorRgb"))
        dimension->textColorAttribute().set(colour("textColorRgb"));
    if (has("lineColorRgb"))
        dimension->strokeColorAttribute().set(colour("lineColorRgb"));
    // Engineering and architectural formats read in feet and inches.
    const int unitFormat = entity.value(QLatin1String("dimLUnit")).toInt(0);
    if (unitFormat == 3 || unitFormat == 4)
        dimension->unitAttribute().set(5);
    if (has("dimDec"))
        dimension->precisionAttribute().set(entity.value(QLatin1String("dimDec")).toInt(0));
    if (has("dimLFac"))
        dimension->measurementScaleAttribute().set(number("dimLFac"));
    if (number("dimRnd") * scale > 0.0)
        dimension->roundingAttribute().set(number("dimRnd") * scale);
    if (has("dimZin"))
        dimension->suppressTrailingZerosAttribute().set((entity.value(QLatin1String("dimZin")).toInt(0) & 8) != 0);
    const QString post = entity.value(QLatin1String("dimPost")).toString();
    if (post.isEmpty())
        return;
    const qsizetype marker = post.indexOf(QLatin1String("<>"));
    if (marker < 0) {
        dimension->textSuffixAttribute().set(post);
        return;
    }
    const QString prefix = post.left(marker);
    const QString suffix = post.mid(marker + 2);
    if (!prefix.isEmpty())
        dimension->textPrefixAttribute().set(prefix);
    if (!suffix.isEmpty())
        dimension->textSuffixAttribute().set(suffix);
}

void applyDwgDimensionTextPosition(DimensionObject *dimension, const QJsonObject &entity, double scale)
{
    if (!entity.contains(QLatin1String("textMidX")))
        return;
    const double x = entity.value(QLatin1String("textMidX")).toDouble(0.0);
    const double y = entity.value(QLatin1String("textMidY")).toDouble(0.0);
    if (x == 0.0 && y == 0.0)
        return;
    const glm::dmat4 world = dimension->worldMatrix();
    dimension->textOffsetAttribute().set(x * scale - world[3][0], -y * scale - world[3][1], 0.0);
    dimension->layoutParts();
}

PolylineObject *addLeaderPolyline(const DwgLeaderStyle &style, std::vector<glm::dvec3> points, bool closed)
{
    auto *polyline = style.document->createObject<PolylineObject>(style.importLayer, style.type);
    const glm::dvec3 centre = dwgBoundsCentre(points);
    polyline->locationAttribute().set(centre.x, centre.y, 0.0);
    polyline->pointsAttribute().set(points);
    polyline->strokeFill().isClosed.set(closed);
    polyline->strokeFill().strokeColor.set(dwgPackedColour(style.colour));
    polyline->strokeFill().strokeWidth.set(style.strokeWidth);
    if (closed) {
        polyline->strokeFill().fillColor.set(dwgOpaqueColour(style.colour));
        polyline->strokeFill().fillOpacity.set(1.0);
    }
    if (style.ownerAsset)
        polyline->parentAssetLink().set(style.ownerAsset);
    return polyline;
}

SceneObject *importDwgDimension(const DwgEntityContext &c, const QString &kind)
{
    if (kind == QLatin1String("DIMENSION_RADIUS")) {
        const glm::dvec3 centre = c.point(c.number("defX"), c.number("defY"));
        const glm::dvec3 arc = c.point(c.number("arcX"), c.number("arcY"));
        auto *radius = c.create<DimensionRadiusObject>();
        radius->locationAttribute().set(centre.x, centre.y, 0.0);
        radius->arcPointAttribute().set(arc.x - centre.x, arc.y - centre.y, 0.0);
        radius->leaderLengthAttribute().set(c.number("leaderLen") * c.k());
        dwgDimensionEntitiesFinish(radius, c);
        return dwgDimensionEntitiesOwned(radius, c);
    }
    const glm::dvec3 p1 = c.point(c.number("x1"), c.number("y1"));
    const glm::dvec3 p2 = c.point(c.number("x2"), c.number("y2"));
    const glm::dvec3 d = c.point(c.number("defX"), c.number("defY"));
    const glm::dvec3 m = (p1 + p2) / 2.0;
    DimensionLinearObject *linear = nullptr;
    if (kind == QLatin1String("DIMENSION_ALIGNED"))
        linear = c.create<DimensionAlignedObject>();
    else
        linear = c.create<DimensionLinearObject>();
    linear->locationAttribute().set(m.x, m.y, 0.0);
    linear->point1Attribute().set(p1.x - m.x, p1.y - m.y, 0.0);
    linear->point2Attribute().set(p2.x - m.x, p2.y - m.y, 0.0);
    linear->linePointAttribute().set(d.x - m.x, d.y - m.y, 0.0);
    // The Y flip reverses the angle.
    if (kind == QLatin1String("DIMENSION_LINEAR"))
        linear->dimLineAngleAttribute().set(-c.number("dimRotationRad"));
    dwgDimensionEntitiesFinish(linear, c);
    return dwgDimensionEntitiesOwned(linear, c);
}

SceneObject *importDwgLeader(const DwgEntityContext &c, bool multi)
{
    std::vector<std::vector<glm::dvec3>> lines = dwgDimensionEntitiesLeaderLines(c, multi);
    if (lines.empty())
        return nullptr;
    DwgLeaderStyle style;
    style.document = c.target.document;
    style.importLayer = c.target.importLayer;
    style.type = c.type;
    style.colour = c.colour();
    const QJsonValue lw = c.entity.value(QLatin1String("lw"));
    style.strokeWidth = lw.isDouble() ? std::trunc(lw.toDouble()) / 10.0
                                      : c.target.tables->lineWeights.value(c.layer(), 1.0);
    style.ownerAsset = c.owner;

    QList<SceneObject *> parts;
    const glm::dvec3 tip = lines.front()[0];
    const glm::dvec3 next = lines.front()[1];
    for (std::vector<glm::dvec3> &line : lines)
        parts.append(addLeaderPolyline(style, std::move(line), false));
    const double length = glm::length(next - tip);
    if (length > 1e-9) {
        double size = c.number("arrowSize") * c.k();
        if (size <= 0.0)
            size = std::min(length / 2.0, kDwgDimensionEntitiesArrowCap);
        const glm::dvec3 u = (next - tip) / length;
        const glm::dvec3 n(-u.y, u.x, 0.0);
        const double halfWidth = 0.18 * size;
        const glm::dvec3 base = tip + size * u;
        parts.append(addLeaderPolyline(style, {tip, base + halfWidth * n, base - halfWidth * n}, true));
    }
    const QJsonObject label = c.entity.value(QLatin1String("text")).toObject();
    if (!label.isEmpty()) {
        const auto number = [&label](const char *key) { return label.value(QLatin1String(key)).toDouble(0.0); };
        auto *text = c.create<TextObject>();
        const glm::dvec3 at = c.point(number("x"), number("y"));
        text->locationAttribute().set(at.x, at.y, 0.0);
        const QString html = label.value(QLatin1String("html")).toString();
        text->richTextAttribute().set(html);
        if (number("height") * c.k() > 0.0)
            text->fontSizeAttribute().set(number("height") * c.k() / 254.0);
        if (number("rotationRad") != 0.0)
            text->rotationAttribute().set(0.0, 0.0, -number("rotationRad"));
        if (!html.contains(QLatin1String("color:rgb(")))
            text->textColorAttribute().set(dwgPackedColour(style.colour));
        text->strokeFill().fillOpacity.set(0.0);
        text->strokeFill().strokeWidth.set(0.0);
        parts.append(text);
    }
    auto *group = c.create<LeaderObject>();
    for (SceneObject *part : parts)
        group->appendChild(part);
    return dwgDimensionEntitiesOwned(group, c);
}

} // namespace Vorn
