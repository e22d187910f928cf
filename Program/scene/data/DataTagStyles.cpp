#include "scene/data/DataTagStyles.h"

#include "scene/data/Asset.h"
#include "scene/data/CircleObject.h"
#include "scene/data/Document.h"
#include "scene/data/LeaderSettings.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TextObject.h"

namespace Vorn {
namespace {

// Scene units per point of a paperwork text's font size (254 / 72).
constexpr double kDataTagUnitsPerPoint = 3.5277777777777777;

enum class DataTagFrame { None, Circle, Rectangle };

// One starter style. Coordinates are scene units in the style's frame.
struct DataTagPreset
{
    const char *name;
    const char *appliesTo;
    qint32 placement; // 0 with leader, 1 offset
    double offsetX, offsetY;
    bool leaderObjectEndNone; // the lighting presets draw no marker at the object
    DataTagFrame frame;
    double frameX, frameY;
    double halfWidth, halfHeight; // rectangle: corners at (-w, -h) and (w, h); circle: radius in halfWidth
    double frameStrokeWidth;
    double textX, textY, textWidth, textHeight;
    const char *tokens;
    bool bold, italic;
};

constexpr DataTagPreset kDataTagPresets[] = {
    {"Channel", "Lighting Device", 1, 0, -70, true, DataTagFrame::Circle, 0, 0, 34, 0, 1.5,
     -30, -21, 60, 42, "{object.channel}", true, false},
    {"Unit Number", "Lighting Device", 1, 0, 0, true, DataTagFrame::None, 0, 0, 0, 0, 0,
     -30, -12, 60, 24, "{object.unitNumber}", false, false},
    {"DMX Address", "Lighting Device", 1, 0, 70, true, DataTagFrame::Rectangle, 0, 0, 46, 18, 1,
     -42, -15, 84, 30, "{object.universe}.{object.address}", false, false},
    {"Colour", "Lighting Device", 1, 0, -112, true, DataTagFrame::Rectangle, 0, 0, 42, 16, 0,
     -38, -12, 76, 24, "{object.colour}", false, false},
    {"Gobo", "Lighting Device", 1, 64, -40, true, DataTagFrame::None, 0, 0, 0, 0, 0,
     -30, -12, 60, 24, "T{object.gobo}", false, true},
    {"Purpose", "Lighting Device", 1, 0, 104, true, DataTagFrame::Rectangle, 0, 0, 70, 16, 0,
     -66, -12, 132, 24, "{object.purpose}", false, false},
    {"Hoist ID", "Hoist", 0, 0, -60, false, DataTagFrame::Rectangle, 0, -60, 46, 18, 1.5,
     -42, -75, 84, 30, "{object.unitName}", true, false},
    {"Capacity", "Hoist", 0, 0, -60, false, DataTagFrame::None, 0, 0, 0, 0, 0,
     -45, -67, 90, 24, "WLL {object.capacity}", false, false},
    {"Trim", "Lighting Position (Pipe)", 0, 0, -60, false, DataTagFrame::None, 0, 0, 0, 0, 0,
     -45, -67, 90, 24, "Trim {object.trimHeight}", false, false},
};

// A new child of the style: created like any new object, then taken out of the
// layer and type organisation (a style's drawing belongs to the style) and
// attached to the style.
template <typename T>
T *dataTagStyleChild(Document *document, Asset *style)
{
    T *child = document->createObject<T>();
    child->designLayerLink().clear();
    child->objectTypeLink().clear();
    child->parentAssetLink().set(style);
    style->childObjectsAttribute().append(child);
    return child;
}

void dataTagStyleFrameLook(SceneObject2D *shape, double strokeWidth)
{
    StrokeFillAttributes &look = shape->strokeFill();
    look.strokeColor.set(qint32(0xff000000u));
    look.strokeWidth.set(strokeWidth);
    look.isClosed.set(true);
    look.fillColor.set(qint32(0xffffffffu));
    look.fillOpacity.set(1.0);
}

void buildDataTagPreset(Document *document, const DataTagPreset &preset)
{
    auto *style = document->createObject<Asset>();
    style->nameAttribute().set(QString::fromLatin1(preset.name));
    style->isDataTagStyleAttribute().set(true);
    Asset::markAsDataTagStyle(style);
    style->tagAppliesToAttribute().set(QString::fromLatin1(preset.appliesTo));
    style->tagPlacementAttribute().set(preset.placement);
    style->tagDefaultOffsetAttribute().set(preset.offsetX, preset.offsetY, 0.0);
    if (preset.leaderObjectEndNone) {
        LeaderSettings leader = readLeaderSettings(style->tagLeader());
        leader.objectEnd = 0;
        writeLeaderSettings(style->tagLeader(), leader);
    }

    if (preset.frame == DataTagFrame::Circle) {
        auto *circle = dataTagStyleChild<CircleObject>(document, style);
        circle->locationAttribute().set(preset.frameX, preset.frameY, 0.0);
        circle->radiusAttribute().set(preset.halfWidth);
        dataTagStyleFrameLook(circle, preset.frameStrokeWidth);
    } else if (preset.frame == DataTagFrame::Rectangle) {
        auto *rectangle = dataTagStyleChild<RectangleObject>(document, style);
        rectangle->locationAttribute().set(preset.frameX, preset.frameY, 0.0);
        rectangle->corner1Attribute().set(-preset.halfWidth, -preset.halfHeight, 0.0);
        rectangle->corner2Attribute().set(preset.halfWidth, preset.halfHeight, 0.0);
        dataTagStyleFrameLook(rectangle, preset.frameStrokeWidth);
    }

    auto *text = dataTagStyleChild<TextObject>(document, style);
    const double height = preset.textHeight;
    text->locationAttribute().set(preset.textX, preset.textY, 0.0);
    text->widthAttribute().set(preset.textWidth);
    text->heightAttribute().set(height);
    text->richTextAttribute().set(
        dataTagRichText(QString::fromLatin1(preset.tokens), height, preset.bold, preset.italic));
    text->fontSizeAttribute().set(height / kDataTagUnitsPerPoint);
    text->fontBoldAttribute().set(preset.bold);
    text->fontItalicAttribute().set(preset.italic);
    text->textColorAttribute().set(qint32(0xff000000u));
    text->alignmentAttribute().set(1);
    text->verticalAnchorAttribute().set(1);
    text->isDynamicAttribute().set(false);
    text->strokeFill().strokeWidth.set(0.0);
    text->strokeFill().fillOpacity.set(0.0);
}

} // namespace

Asset *findDataTagStyle(const Document *document, const QString &name)
{
    if (!document)
        return nullptr;
    for (const auto &object : document->objects()) {
        auto *asset = qobject_cast<Asset *>(object.get());
        if (asset && asset->isDataTagStyleAttribute().get() && asset->name() == name)
            return asset;
    }
    return nullptr;
}

QString dataTagRichText(const QString &text, double height, bool bold, bool italic)
{
    return QStringLiteral("<p style=\"margin:0;\"><span style=\"font-size:%1pt;color:#000000;%2%3\">%4</span></p>")
        .arg(QString::number(height / kDataTagUnitsPerPoint, 'f', 3),
             bold ? QStringLiteral("font-weight:bold;") : QString(),
             italic ? QStringLiteral("font-style:italic;") : QString(), text.toHtmlEscaped());
}

QStringList defaultDataTagStyleNames()
{
    QStringList names;
    for (const DataTagPreset &preset : kDataTagPresets)
        names.append(QString::fromLatin1(preset.name));
    return names;
}

QList<Asset *> ensureDefaultDataTagStyles(Document *document)
{
    QList<Asset *> styles;
    if (!document)
        return styles;
    // Styles live outside every container: a sheet that is being edited must not
    // receive them as its contents.
    DocumentObject *activeContainer = document->activeContainer();
    document->setActiveContainer(nullptr);
    for (const DataTagPreset &preset : kDataTagPresets) {
        const QString name = QString::fromLatin1(preset.name);
        Asset *style = findDataTagStyle(document, name);
        if (!style) {
            buildDataTagPreset(document, preset);
            style = findDataTagStyle(document, name);
        }
        styles.append(style);
    }
    document->setActiveContainer(activeContainer);
    return styles;
}

} // namespace Vorn
