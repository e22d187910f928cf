#pragma once

#include "scene/data/SceneObject2D.h"
#include "scene/data/TextRecords.h"
#include "scene/data/TextStyleAttributes.h"

#include <QList>

namespace Vorn {

// TextObject: a block of formatted text in a box placed in local coordinates.
// The box is "TopLeft" with "Width" x "Height"; a width or height of 0 or less
// means the text takes its natural size, so such a box has no outline, handles
// or edges and is not closed. The object only stores what the layout needs:
// glyph measurement and painting belong to the text view provider, which hands
// the laid-out content height back to anchorOffset.
//
// Corner and side drags do not normalise the box: dragging past the opposite
// side leaves a negative size until recenterOrigin puts it right.
class TextObject : public SceneObject2D
{
    Q_OBJECT

public:
    // Where the layout puts the box and its content for the vertical anchor.
    struct AnchorOffset
    {
        double frame = 0.0;    // added to the box's top (y)
        double content = 0.0;  // content shift down inside the box
    };

    TextObject();
    ~TextObject() override;

    QString typeName() const override;
    QList<EditableAttribute> editableAttributes() const override;
    QRectF boundingRect() const override;
    QList<QPointF> keyPoints() const override;
    void prepareRecompute() override;

    QList<QPointF> outlinePoints(int segmentsPerTurn) const override;
    bool isClosed() const override;
    QList<EditHandle> editHandles() const override;
    QList<QLineF> edgeSegments() const override;
    bool moveHandle(int index, QPointF position) override;
    // Only newStart counts: a side moves along its normal.
    bool moveEdge(int edge, QPointF newStart, QPointF newEnd) override;
    void recenterOrigin() override;

    AnchorOffset anchorOffset(double contentHeight) const;

    // The run and paragraph records, read from and written to their JSON text
    // (the setters record the change).
    QList<TextRunRecord> runs() const;
    void setRuns(const QList<TextRunRecord> &runs);
    QList<TextBlockRecord> blocks() const;
    void setBlocks(const QList<TextBlockRecord> &blocks);

    AttributeVector &topLeftAttribute() { return m_topLeft; }
    AttributeFloat &widthAttribute() { return m_width; }
    AttributeFloat &heightAttribute() { return m_height; }
    AttributeString &richTextAttribute() { return m_richText; }
    AttributeFloat &fontSizeAttribute() { return m_textStyle.fontSize; }
    AttributeString &fontFamilyAttribute() { return m_textStyle.fontFamily; }
    AttributeBool &fontBoldAttribute() { return m_textStyle.fontBold; }
    AttributeBool &fontItalicAttribute() { return m_textStyle.fontItalic; }
    AttributeBool &fontUnderlineAttribute() { return m_textStyle.fontUnderline; }
    AttributeBool &fontStrikethroughAttribute() { return m_textStyle.fontStrikethrough; }
    AttributeInt &textColorAttribute() { return m_textStyle.textColor; }
    AttributeInt &alignmentAttribute() { return m_textStyle.alignment; }
    AttributeInt &listTypeAttribute() { return m_listType; }
    AttributeInt &verticalAnchorAttribute() { return m_verticalAnchor; }
    AttributeString &runsMetadataAttribute() { return m_runsMetadata; }
    AttributeString &blocksMetadataAttribute() { return m_blocksMetadata; }
    AttributeBool &isDynamicAttribute() { return m_isDynamic; }
    AttributeString &dynamicTagAttribute() { return m_dynamicTag; }
    AttributeString &dynamicPromptAttribute() { return m_dynamicPrompt; }
    AttributeString &dynamicDefaultAttribute() { return m_dynamicDefault; }
    AttributeInt &dynamicFlagsAttribute() { return m_dynamicFlags; }

    const AttributeVector &topLeftAttribute() const { return m_topLeft; }
    const AttributeFloat &widthAttribute() const { return m_width; }
    const AttributeFloat &heightAttribute() const { return m_height; }
    const AttributeString &richTextAttribute() const { return m_richText; }
    const AttributeFloat &fontSizeAttribute() const { return m_textStyle.fontSize; }
    const AttributeString &fontFamilyAttribute() const { return m_textStyle.fontFamily; }
    const AttributeBool &fontBoldAttribute() const { return m_textStyle.fontBold; }
    const AttributeBool &fontItalicAttribute() const { return m_textStyle.fontItalic; }
    const AttributeBool &fontUnderlineAttribute() const { return m_textStyle.fontUnderline; }
    const AttributeBool &fontStrikethroughAttribute() const { return m_textStyle.fontStrikethrough; }
    const AttributeInt &textColorAttribute() const { return m_textStyle.textColor; }
    const AttributeInt &alignmentAttribute() const { return m_textStyle.alignment; }
    const AttributeInt &listTypeAttribute() const { return m_listType; }
    const AttributeInt &verticalAnchorAttribute() const { return m_verticalAnchor; }

private:
    bool hasBox() const;
    // Writes "TopLeft" (z kept), "Width" and "Height" from the box's sides, in that order.
    void setBoxSides(double left, double top, double right, double bottom);

    AttributeVector m_topLeft;
    AttributeFloat m_width;
    AttributeFloat m_height;
    AttributeString m_richText;
    TextStyleAttributes m_textStyle;
    AttributeInt m_listType;       // 0 none, 1 ordered, 2 unordered
    AttributeInt m_verticalAnchor; // 0 top, 1 middle, 2 bottom
    AttributeString m_runsMetadata;
    AttributeString m_blocksMetadata;
    AttributeBool m_isDynamic;
    AttributeString m_dynamicTag;
    AttributeString m_dynamicPrompt;
    AttributeString m_dynamicDefault;
    AttributeInt m_dynamicFlags;
};

} // namespace Vorn
