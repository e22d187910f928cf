#include "scene/data/DimensionObject.h"
#include "scene/data/GeneratedParts.h"

#include "scene/data/Document.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/SceneUnits.h"
#include "scene/data/TextObject.h"
#include "scene/data/TextSizeScale.h"
#include "scene/data/Viewport.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr int kDimensionMaxDecimals = 17;

void registerDimensionEndpoint(DimensionObject &dimension, DimensionObject::Endpoint &end, const QString &prefix)
{
    dimension.registerAttribute(&end.viewport, prefix + QStringLiteral("Viewport"));
    dimension.registerAttribute(&end.sourceObjectId, prefix + QStringLiteral("SourceObjectId"));
    dimension.registerAttribute(&end.sourceInstanceId, prefix + QStringLiteral("SourceInstanceId"));
    dimension.registerAttribute(&end.featureId, prefix + QStringLiteral("FeatureId"));
    dimension.registerAttribute(&end.sourceCoordinate, prefix + QStringLiteral("SourceCoordinate"));
    dimension.registerAttribute(&end.valid, prefix + QStringLiteral("Valid"));
}

EditableAttribute dimensionRow(const char *label, Attribute &attribute, int kind)
{
    EditableAttribute row;
    row.label = QString::fromLatin1(label);
    row.attribute = &attribute;
    row.kind = kind;
    return row;
}

} // namespace

DimensionObject::DimensionObject()
{
    // Non-zero defaults go in before registration, so nothing can record them.
    m_arrowSize.set(1500.0);
    m_strokeColor.set(qint32(0xff000000u));
    m_unit.set(-1);
    m_precision.set(1);
    m_measurementScale.set(1.0);
    m_end1.valid.set(true);
    m_end2.valid.set(true);

    registerAttribute(&m_overrideText, QStringLiteral("OverrideText"));
    registerTextStyleAttributes(*this, m_textStyle);
    registerAttribute(&m_arrowSize, QStringLiteral("ArrowSize"));
    registerAttribute(&m_strokeColor, QStringLiteral("StrokeColor"));
    registerAttribute(&m_unit, QStringLiteral("Unit"));
    registerAttribute(&m_precision, QStringLiteral("Precision"));
    registerAttribute(&m_measurementScale, QStringLiteral("MeasurementScale"));
    registerAttribute(&m_rounding, QStringLiteral("Rounding"));
    registerAttribute(&m_textPrefix, QStringLiteral("TextPrefix"));
    registerAttribute(&m_textSuffix, QStringLiteral("TextSuffix"));
    registerAttribute(&m_suppressTrailingZeros, QStringLiteral("SuppressTrailingZeros"));
    registerAttribute(&m_textOffset, QStringLiteral("TextOffset"));
    registerDimensionEndpoint(*this, m_end1, QStringLiteral("Endpoint1"));
    registerDimensionEndpoint(*this, m_end2, QStringLiteral("Endpoint2"));
}

DimensionObject::~DimensionObject() = default;

TextObject *DimensionObject::labelObject() const
{
    return nullptr;
}

// ---- Text -------------------------------------------------------------------

QString DimensionObject::displayText() const
{
    return m_overrideText.get().isEmpty() ? valueText() : m_overrideText.get();
}

QString DimensionObject::formatMeasurement(double length) const
{
    double x = std::abs(length);
    if (m_measurementScale.get() != 0.0) // a NaN scale multiplies too
        x *= m_measurementScale.get();
    // Rounding is a step in scene units, so it happens before the unit conversion.
    if (m_rounding.get() > 0.0)
        x = m_rounding.get() * std::round(x / m_rounding.get());
    // Beyond 17 decimals a double prints only noise, and a precision near the int
    // limit makes the number formatting abort the process.
    const int decimals = m_precision.get() < 0 ? 1 : std::min(m_precision.get(), kDimensionMaxDecimals);
    int unit = m_unit.get();
    if (unit < SceneUnits::Millimetres || unit > SceneUnits::Kilometres)
        unit = SceneUnits::instance().unit();

    QString number;
    if (unit == SceneUnits::FeetInches) {
        // Feet and inches keep their inch decimals as formatted: trimming them
        // would leave texts such as 3' 4." behind.
        number = SceneUnits::formatLength(x, unit, decimals);
    } else {
        number = QString::number(SceneUnits::fromInternal(x, unit), 'f', decimals);
        if (m_suppressTrailingZeros.get() && number.contains(QLatin1Char('.'))) {
            while (number.endsWith(QLatin1Char('0')))
                number.chop(1);
            if (number.endsWith(QLatin1Char('.')))
                number.chop(1);
        }
    }
    return m_textPrefix.get() + number + m_textSuffix.get();
}

// ---- Placing parts ------------------------------------------------------------

DimensionObject::LayoutScope::LayoutScope(DimensionObject &dimension)
    : m_dimension(dimension), m_entered(!dimension.m_layoutInProgress)
{
    if (m_entered)
        m_dimension.m_layoutInProgress = true;
}

DimensionObject::LayoutScope::~LayoutScope()
{
    if (m_entered)
        m_dimension.m_layoutInProgress = false;
}

void DimensionObject::placeLineChild(DocumentObject *part, QPointF p, QPointF q)
{
    auto *line = qobject_cast<LineObject *>(part);
    if (!line)
        return;
    const QPointF m = (p + q) / 2.0;
    line->locationAttribute().set(m.x(), m.y(), 0.0);
    line->startPointAttribute().set(p.x() - m.x(), p.y() - m.y(), 0.0);
    line->endPointAttribute().set(q.x() - m.x(), q.y() - m.y(), 0.0);
    line->strokeFill().strokeColor.set(m_strokeColor.get());
}

void DimensionObject::placeArrowChild(DocumentObject *part, QPointF tip, QPointF base1, QPointF base2)
{
    auto *arrow = qobject_cast<PolylineObject *>(part);
    if (!arrow)
        return;
    const double minX = std::min({tip.x(), base1.x(), base2.x()});
    const double maxX = std::max({tip.x(), base1.x(), base2.x()});
    const double minY = std::min({tip.y(), base1.y(), base2.y()});
    const double maxY = std::max({tip.y(), base1.y(), base2.y()});
    const QPointF c((minX + maxX) / 2.0, (minY + maxY) / 2.0);
    std::vector<glm::dvec3> points;
    for (const QPointF &p : {tip, base1, base2})
        points.emplace_back(p.x() - c.x(), p.y() - c.y(), 0.0);
    arrow->pointsAttribute().set(points);
    arrow->locationAttribute().set(c.x(), c.y(), 0.0);
    StrokeFillAttributes &style = arrow->strokeFill();
    style.isClosed.set(true);
    style.strokeColor.set(m_strokeColor.get());
    style.fillColor.set(qint32(quint32(m_strokeColor.get()) | 0xff000000u));
    style.fillOpacity.set(1.0);
}

void DimensionObject::placeLabelChild(DocumentObject *part, QPointF position, double angle)
{
    auto *label = qobject_cast<TextObject *>(part);
    if (!label)
        return;
    // Text never reads upside down; exactly +-90 degrees stay as they are.
    double degrees = qRadiansToDegrees(angle);
    if (degrees > 90.0)
        degrees -= 180.0;
    else if (degrees < -90.0)
        degrees += 180.0;
    const double b = qDegreesToRadians(degrees);
    const double height = m_textStyle.fontSize.get() > 0.0 ? m_textStyle.fontSize.get() : 12.0;
    const double lift = textSizeScale(this) * height * 0.7;
    const glm::dvec3 &offset = m_textOffset.get();

    label->locationAttribute().set(position.x() + offset.x + lift * std::sin(b),
                                   position.y() + offset.y - lift * std::cos(b), 0.0);
    label->rotationAttribute().set(0.0, 0.0, b);
    label->richTextAttribute().set(QStringLiteral("<p>") + displayText().toHtmlEscaped() + QStringLiteral("</p>"));
    label->fontSizeAttribute().set(height);
    label->fontFamilyAttribute().set(m_textStyle.fontFamily.get());
    label->fontBoldAttribute().set(m_textStyle.fontBold.get());
    label->fontItalicAttribute().set(m_textStyle.fontItalic.get());
    label->fontUnderlineAttribute().set(m_textStyle.fontUnderline.get());
    label->fontStrikethroughAttribute().set(m_textStyle.fontStrikethrough.get());
    label->textColorAttribute().set(m_textStyle.textColor.get());
    label->alignmentAttribute().set(std::clamp(m_textStyle.alignment.get(), 0, 2));
    label->verticalAnchorAttribute().set(1);
    label->isDynamicAttribute().set(false);
}

// ---- Creating and relinking parts ----------------------------------------------

SceneObject *DimensionObject::addPart(Document *document, std::unique_ptr<SceneObject> part)
{
    SceneObject *object = addGeneratedPart(document, *this, std::move(part));
    // The label has neither frame nor background.
    if (auto *text = qobject_cast<TextObject *>(object))
        clearTextFrame(*text);
    return object;
}

void DimensionObject::adoptParts(std::initializer_list<AttributeLink *> links,
                                 std::initializer_list<SceneObject *> parts)
{
    auto part = parts.begin();
    for (AttributeLink *link : links) {
        if (part == parts.end())
            break;
        link->set(*part++);
    }
    for (SceneObject *object : parts)
        appendChild(object);
    layoutParts();
}

void DimensionObject::relinkPartsByPosition(std::initializer_list<AttributeLink *> links)
{
    int position = 0;
    for (AttributeLink *link : links) {
        DocumentObject *part = position < childrenLinks().size() ? childrenLinks().targetAt(position) : nullptr;
        if (part)
            link->set(part);
        else if (link->target())
            link->clear();
        else
            link->setValue(QString()); // an unresolved id: clear() would keep it
        ++position;
    }
    layoutParts();
}

// ---- Recompute and inspector ---------------------------------------------------

void DimensionObject::refreshEndpointValidity(Endpoint &end)
{
    bool valid = end.valid.get();
    if (auto *viewport = qobject_cast<Viewport *>(end.viewport.target())) {
        const UniqueId source = UniqueId::fromString(end.sourceObjectId.get());
        valid = !source.isNull() && viewport->visibleIndexContains(source);
    }
    end.valid.set(valid);
}

void DimensionObject::recompute()
{
    CompositeObject::recompute();
    refreshEndpointValidity(m_end1);
    refreshEndpointValidity(m_end2);
    layoutParts();
}

QList<EditableAttribute> DimensionObject::editableAttributes() const
{
    // Rows point at the attributes to be edited, hence the cast from this const view.
    auto &self = const_cast<DimensionObject &>(*this);
    using K = EditableAttribute;
    return {
        dimensionRow("Text Override", self.m_overrideText, K::Default),
        dimensionRow("Font", self.m_textStyle.fontFamily, K::FontFamily),
        dimensionRow("Size", self.m_textStyle.fontSize, K::Default),
        dimensionRow("Bold", self.m_textStyle.fontBold, K::Toggle),
        dimensionRow("Italic", self.m_textStyle.fontItalic, K::Toggle),
        dimensionRow("Underline", self.m_textStyle.fontUnderline, K::Toggle),
        dimensionRow("Strikethrough", self.m_textStyle.fontStrikethrough, K::Toggle),
        dimensionRow("Colour", self.m_textStyle.textColor, K::Colour),
        dimensionRow("Alignment", self.m_textStyle.alignment, K::HorizontalAlign),
        dimensionRow("Arrow Size", self.m_arrowSize, K::Length),
        dimensionRow("Line Colour", self.m_strokeColor, K::Colour),
        dimensionRow("Units", self.m_unit, K::DisplayUnit),
        dimensionRow("Precision", self.m_precision, K::Default),
        dimensionRow("Measure Scale", self.m_measurementScale, K::Default),
        dimensionRow("Rounding", self.m_rounding, K::Length),
        dimensionRow("Prefix", self.m_textPrefix, K::Default),
        dimensionRow("Suffix", self.m_textSuffix, K::Default),
        dimensionRow("Trim Zeros", self.m_suppressTrailingZeros, K::Default),
    };
}

} // namespace Vorn
