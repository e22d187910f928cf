#include "scene/data/TextObject.h"

#include "scene/data/EditableAttribute.h"
#include "scene/data/PlanBounds.h"

#include <algorithm>
#include <array>

namespace Vorn {

namespace {

// Stand-in size of a box side that the text sizes itself: keeps the bounds a
// point-sized rectangle at the box's corner instead of an empty one.
constexpr double kTextNaturalExtent = 1e-9;

EditableAttribute textChoiceRow(const QString &label, Attribute *attribute, int kind)
{
    EditableAttribute row;
    row.label = label;
    row.attribute = attribute;
    row.kind = kind;
    return row;
}

} // namespace

TextObject::TextObject()
{
    labelAttribute().set(QStringLiteral("Text"));
    strokeFill().fillOpacity.set(0.0);
    strokeFill().strokeColor.set(0);

    registerAttribute(&m_topLeft, QStringLiteral("TopLeft"));
    registerAttribute(&m_width, QStringLiteral("Width"));
    registerAttribute(&m_height, QStringLiteral("Height"));
    registerAttribute(&m_richText, QStringLiteral("RichText"));
    registerTextStyleAttributes(*this, m_textStyle);
    registerAttribute(&m_listType, QStringLiteral("ListType"));
    registerAttribute(&m_verticalAnchor, QStringLiteral("VerticalAnchor"));
    registerAttribute(&m_runsMetadata, QStringLiteral("RunsMetadata"));
    registerAttribute(&m_blocksMetadata, QStringLiteral("BlocksMetadata"));
    registerAttribute(&m_isDynamic, QStringLiteral("IsDynamic"));
    registerAttribute(&m_dynamicTag, QStringLiteral("DynamicTag"));
    registerAttribute(&m_dynamicPrompt, QStringLiteral("DynamicPrompt"));
    registerAttribute(&m_dynamicDefault, QStringLiteral("DynamicDefault"));
    registerAttribute(&m_dynamicFlags, QStringLiteral("DynamicFlags"));
}

TextObject::~TextObject() = default;

QString TextObject::typeName() const
{
    return QStringLiteral("TextObject");
}

QList<EditableAttribute> TextObject::editableAttributes() const
{
    // Rows hand out the attribute for editing; the object itself stays const here.
    auto *self = const_cast<TextObject *>(this);
    return {
        textChoiceRow(QStringLiteral("Alignment"), &self->m_textStyle.alignment, EditableAttribute::HorizontalAlign),
        textChoiceRow(QStringLiteral("List"), &self->m_listType, EditableAttribute::ListStyle),
        textChoiceRow(QStringLiteral("Vertical Align"), &self->m_verticalAnchor, EditableAttribute::VerticalAlign),
    };
}

bool TextObject::hasBox() const
{
    // Written as "greater than" so that a NaN side counts as no box.
    return m_width.get() > 0.0 && m_height.get() > 0.0;
}

QRectF TextObject::boundingRect() const
{
    const glm::dvec3 &topLeft = m_topLeft.get();
    // A NaN size is treated like a natural size, so it cannot poison the bounds.
    const double w = m_width.get() > 0.0 ? m_width.get() : kTextNaturalExtent;
    const double h = m_height.get() > 0.0 ? m_height.get() : kTextNaturalExtent;
    const std::array<QPointF, 4> corners{
        mapToScene(QPointF(topLeft.x, topLeft.y)),
        mapToScene(QPointF(topLeft.x + w, topLeft.y)),
        mapToScene(QPointF(topLeft.x + w, topLeft.y + h)),
        mapToScene(QPointF(topLeft.x, topLeft.y + h)),
    };
    return planBoundsOf(corners);
}

QList<QPointF> TextObject::keyPoints() const
{
    return {mapToScene(QPointF(0.0, 0.0))};
}

void TextObject::prepareRecompute() {}

QList<QPointF> TextObject::outlinePoints(int) const
{
    if (!hasBox())
        return {};
    const glm::dvec3 &tl = m_topLeft.get();
    const double w = m_width.get();
    const double h = m_height.get();
    return {QPointF(tl.x, tl.y), QPointF(tl.x + w, tl.y), QPointF(tl.x + w, tl.y + h), QPointF(tl.x, tl.y + h)};
}

bool TextObject::isClosed() const
{
    return hasBox();
}

QList<EditHandle> TextObject::editHandles() const
{
    QList<EditHandle> handles;
    const QList<QPointF> corners = outlinePoints(0);
    for (int i = 0; i < corners.size(); ++i)
        handles.append(EditHandle{i, corners.at(i), false});
    return handles;
}

QList<QLineF> TextObject::edgeSegments() const
{
    QList<QLineF> edges;
    const QList<QPointF> corners = outlinePoints(0);
    for (int i = 0; i < corners.size(); ++i)
        edges.append(QLineF(corners.at(i), corners.at((i + 1) % corners.size())));
    return edges;
}

void TextObject::setBoxSides(double left, double top, double right, double bottom)
{
    m_topLeft.set(left, top, m_topLeft.get().z);
    m_width.set(right - left);
    m_height.set(bottom - top);
}

bool TextObject::moveHandle(int index, QPointF position)
{
    if (index < 0 || index > 3)
        return false;
    const glm::dvec3 &tl = m_topLeft.get();
    double left = tl.x, top = tl.y;
    double right = tl.x + m_width.get(), bottom = tl.y + m_height.get();
    if (index == 0 || index == 3)
        left = position.x();
    else
        right = position.x();
    if (index == 0 || index == 1)
        top = position.y();
    else
        bottom = position.y();
    setBoxSides(left, top, right, bottom);
    return true;
}

bool TextObject::moveEdge(int edge, QPointF newStart, QPointF)
{
    if (edge < 0 || edge > 3)
        return false;
    const glm::dvec3 &tl = m_topLeft.get();
    double left = tl.x, top = tl.y;
    double right = tl.x + m_width.get(), bottom = tl.y + m_height.get();
    switch (edge) {
    case 0: top = newStart.y(); break;
    case 1: right = newStart.x(); break;
    case 2: bottom = newStart.y(); break;
    default: left = newStart.x(); break;
    }
    setBoxSides(left, top, right, bottom);
    return true;
}

void TextObject::recenterOrigin()
{
    const glm::dvec3 tl = m_topLeft.get();
    const double x2 = tl.x + m_width.get();
    const double y2 = tl.y + m_height.get();
    const double left = std::min(tl.x, x2), right = std::max(tl.x, x2);
    const double top = std::min(tl.y, y2), bottom = std::max(tl.y, y2);
    shiftOrigin(QPointF(left, top));
    m_topLeft.set(0.0, 0.0, tl.z);
    m_width.set(right - left);
    m_height.set(bottom - top);
}

TextObject::AnchorOffset TextObject::anchorOffset(double contentHeight) const
{
    const int anchor = std::clamp(m_verticalAnchor.get(), 0, 2);
    const double factor = anchor * 0.5;
    const double h = m_height.get();
    if (h > 0.0)
        return {0.0, (h - contentHeight) * factor};
    return {-contentHeight * factor, 0.0};
}

QList<TextRunRecord> TextObject::runs() const
{
    return textRunsFromJson(m_runsMetadata.get());
}

void TextObject::setRuns(const QList<TextRunRecord> &runs)
{
    m_runsMetadata.set(textRunsToJson(runs));
}

QList<TextBlockRecord> TextObject::blocks() const
{
    return textBlocksFromJson(m_blocksMetadata.get());
}

void TextObject::setBlocks(const QList<TextBlockRecord> &blocks)
{
    m_blocksMetadata.set(textBlocksToJson(blocks));
}

} // namespace Vorn
