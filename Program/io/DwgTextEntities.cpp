#include "io/DwgTextEntities.h"

#include "io/DwgEntityContext.h"
#include "scene/data/TextObject.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Vorn {

namespace {

constexpr double kDwgTextEntitiesMaxPixels = 100000.0;

// The HTML with every tag left out; entities stay as written.
QString dwgTextEntitiesPlain(const QString &html)
{
    QString plain;
    plain.reserve(html.size());
    bool inTag = false;
    for (const QChar ch : html) {
        if (ch == QLatin1Char('<'))
            inTag = true;
        else if (ch == QLatin1Char('>'))
            inTag = false;
        else if (!inTag)
            plain.append(ch);
    }
    return plain;
}

// The font the text is measured with: the pixel unit is the scene unit. The
// font engine needs a GUI application; without one nothing is measured.
std::optional<QFontMetricsF> dwgTextEntitiesMetrics(const TextObject &text)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    QFont font;
    const QString family = text.fontFamilyAttribute().get();
    if (!family.isEmpty())
        font.setFamily(family);
    // Drawings can claim any height; the font engine gets a sane pixel size.
    const double pixels = text.fontSizeAttribute().get() * 254.0;
    font.setPixelSize(pixels >= 1.0 ? int(std::min(pixels, kDwgTextEntitiesMaxPixels)) : 1);
    return QFontMetricsF(font);
}

// The widest line of the HTML: paragraphs and line breaks end lines.
double dwgTextEntitiesWidestLine(const QString &html, const QFontMetricsF &metrics)
{
    QString lines = html;
    lines.replace(QLatin1String("</p>"), QLatin1String("\n"));
    lines.replace(QLatin1String("<br"), QLatin1String("\n<br"));
    double widest = 0.0;
    for (const QString &line : dwgTextEntitiesPlain(lines).split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The worker sends no text box: estimate it from the font and move the
// location from the drawing's insertion or alignment point to the box's
// top-left corner, which is where the text object is anchored.
void dwgTextEntitiesLayout(TextObject *text, const DwgEntityContext &c, bool baseline)
{
    const QString html = text->richTextAttribute().get();
    const std::optional<QFontMetricsF> metrics = dwgTextEntitiesMetrics(*text);
    const double lineSpacing = metrics ? metrics->lineSpacing() : 0.0;
    const int lines = int(html.count(QLatin1String("</p>")) + html.count(QLatin1String("<br")));
    text->heightAttribute().set(lineSpacing * std::max(lines, 1));
    if (metrics && text->widthAttribute().get() <= 0.0 && lines <= 1) {
        const double advance = metrics->horizontalAdvance(dwgTextEntitiesPlain(html));
        if (advance > 0.0)
            text->widthAttribute().set(advance);
    }
    const double r = c.number("rotationRad");
    if (r != 0.0)
        text->rotationAttribute().set(0.0, 0.0, -r);
    constexpr double kFractions[3] = {0.0, 0.5, 1.0};
    const double hA = kFractions[std::clamp(int(text->alignmentAttribute().get()), 0, 2)];
    const double vA = kFractions[std::clamp(int(text->verticalAnchorAttribute().get()), 0, 2)];
    double dx = 0.0;
    if (hA != 0.0) {
        double w = text->widthAttribute().get();
        if (w <= 0.0 && metrics)
            w = dwgTextEntitiesWidestLine(html, *metrics);
        dx = w > 0.0 ? -w * hA : 0.0;
    }
    const double dy = baseline ? -(metrics ? metrics->ascent() : 0.0) : -text->heightAttribute().get() * vA;
    if (dx == 0.0 && dy == 0.0)
        return;
    // The offset turns with the text.
    const double theta = -r;
    const glm::dvec3 at = text->locationAttribute().get();
    text->locationAttribute().set(at.x + dx * std::cos(theta) - dy * std::sin(theta),
                                  at.y + dx * std::sin(theta) + dy * std::cos(theta), at.z);
}

void dwgTextEntitiesAlign(TextObject *text, const DwgEntityContext &c, bool &baseline)
{
    if (!c.has("halign") && !c.has("valign"))
        return;
    const int h = c.integer("halign"), v = c.integer("valign");
    // Aligned and fit texts run from the insertion point to the alignment
    // point; they keep the insertion point and the left baseline.
    if (h == 3 || h == 5)
        return;
    const glm::dvec3 at = c.point(c.number("ax"), c.number("ay"));
    text->locationAttribute().set(at.x, at.y, 0.0);
    constexpr int kAlignments[6] = {0, 1, 2, 0, 1, 0};
    text->alignmentAttribute().set(kAlignments[std::clamp(h, 0, 5)]);
    text->verticalAnchorAttribute().set(h == 4 ? 1 : v == 2 ? 1 : v == 3 ? 0 : 2);
    baseline = v == 0 && h != 4;
}

// Location, HTML, size and family shared by every text kind.
TextObject *dwgTextEntitiesCreate(const DwgEntityContext &c)
{
    auto *text = c.create<TextObject>();
    const glm::dvec3 at = c.point(c.number("x"), c.number("y"));
    text->locationAttribute().set(at.x, at.y, 0.0);
    text->richTextAttribute().set(c.string("html"));
    const double height = c.number("height") * c.k();
    if (height > 0.0)
        text->fontSizeAttribute().set(height / 254.0);
    const QString family = c.string("fontFamily");
    if (!family.isEmpty())
        text->fontFamilyAttribute().set(family);
    return text;
}

void dwgTextEntitiesFinish(TextObject *text, const DwgEntityContext &c)
{
    text->strokeFill().fillOpacity.set(0.0);
    text->strokeFill().strokeWidth.set(0.0);
    if (c.owner)
        text->parentAssetLink().set(c.owner);
}

} // namespace

QString dwgTextRunsJson(const QJsonObject &entity)
{
    const QJsonArray runs = entity.value(QLatin1String("runs")).toArray();
    return runs.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(runs).toJson(QJsonDocument::Compact));
}

QString dwgTextBlocksJson(const QJsonObject &entity, double scale)
{
    const QJsonArray blocks = entity.value(QLatin1String("blocks")).toArray();
    if (blocks.isEmpty())
        return {};
    QJsonArray scaled;
    for (const QJsonValue &value : blocks) {
        QJsonObject block = value.toObject();
        for (const char *key : {"textIndent", "leftMargin", "rightMargin"}) {
            const QLatin1String name(key);
            if (block.contains(name))
                block.insert(name, block.value(name).toDouble(0.0) * scale);
        }
        if (block.contains(QLatin1String("tabStops"))) {
            QJsonArray stops;
            for (const QJsonValue &stop : block.value(QLatin1String("tabStops")).toArray())
                stops.append(stop.toDouble(0.0) * scale);
            block.insert(QLatin1String("tabStops"), stops);
        }
        scaled.append(block);
    }
    return QString::fromUtf8(QJsonDocument(scaled).toJson(QJsonDocument::Compact));
}

SceneObject *importDwgText(const DwgEntityContext &c, bool paragraph)
{
    TextObject *text = dwgTextEntitiesCreate(c);
    if (paragraph) {
        const double width = c.number("width") * c.k();
        if (width > 0.0)
            text->widthAttribute().set(width);
        const int attachment = c.integer("attachment", 1);
        if (attachment >= 1 && attachment <= 9) {
            text->alignmentAttribute().set((attachment - 1) % 3);
            text->verticalAnchorAttribute().set((attachment - 1) / 3);
        }
        const QString runs = dwgTextRunsJson(c.entity);
        if (!runs.isEmpty())
            text->runsMetadataAttribute().set(runs);
        const QString blocks = dwgTextBlocksJson(c.entity, c.k());
        if (!blocks.isEmpty())
            text->blocksMetadataAttribute().set(blocks);
    }
    bool baseline = !paragraph;
    if (!paragraph)
        dwgTextEntitiesAlign(text, c, baseline);
    dwgTextEntitiesLayout(text, c, baseline);
    // HTML with its own colours keeps them; otherwise the entity's colour,
    // without the layer's opacity.
    if (!text->richTextAttribute().get().contains(QLatin1String("color:rgb(")))
        text->textColorAttribute().set(dwgPackedColour(c.colour()));
    dwgTextEntitiesFinish(text, c);
    return text;
}

SceneObject *importDwgDynamicText(const DwgEntityContext &c)
{
    TextObject *text = dwgTextEntitiesCreate(c);
    const double r = c.number("rotationRad");
    if (r != 0.0)
        text->rotationAttribute().set(0.0, 0.0, -r);
    const QString tag = c.string("tag");
    const int flags = c.integer("flags");
    text->isDynamicAttribute().set(true);
    text->dynamicTagAttribute().set(tag);
    text->dynamicPromptAttribute().set(c.string("prompt"));
    text->dynamicDefaultAttribute().set(c.string("defaultValue"));
    text->dynamicFlagsAttribute().set(flags);
    if (!tag.isEmpty())
        text->labelAttribute().set(tag);
    QColor colour = c.colour();
    // An invisible attribute keeps its colour but shows nothing.
    if (flags & 1)
        colour.setAlpha(0);
    text->textColorAttribute().set(dwgPackedColour(colour));
    dwgTextEntitiesFinish(text, c);
    return text;
}

} // namespace Vorn
