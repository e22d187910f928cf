#pragma once

#include "scene/data/CompositeObject.h"
#include "scene/data/TextStyleAttributes.h"

#include <QPointF>

#include <initializer_list>
#include <memory>

namespace Vorn {

class TextObject;

// DimensionObject: the base of the dimension annotations. A dimension measures a
// length and shows it through generated part objects (lines, arrowhead polylines,
// a text label) held in its "Children" with every coordinate in the dimension's
// local frame. It never draws anything itself; layoutParts only rewrites the
// parts' attributes, through the recording setters, inside the caller's
// transaction. The parts are ordinary document objects reached through the
// concrete kind's link attributes, so they are saved, undone and deleted like any
// other object, and a part that is missing or of the wrong class is skipped.
class DimensionObject : public CompositeObject
{
    Q_OBJECT

public:
    // The six attributes that tie one end to a model object picked through a sheet
    // viewport. The creation commands and the attachment repair write them together.
    struct Endpoint
    {
        AttributeLink viewport;
        AttributeString sourceObjectId;
        AttributeString sourceInstanceId;
        AttributeString featureId;
        AttributeVector sourceCoordinate;
        AttributeBool valid;
    };

    DimensionObject();
    ~DimensionObject() override;

    // The measured length in scene units.
    virtual double measuredValue() const = 0;
    // The label text made from the measured length.
    virtual QString valueText() const = 0;
    // The generated label; none here.
    virtual TextObject *labelObject() const;
    // Rewrites the geometry and style of the parts from the dimension's attributes.
    virtual void layoutParts() = 0;
    // Creates the parts once, in `document`, and lays them out. A loaded or cloned
    // dimension already has its parts and never gets a second set.
    virtual void createParts(Document *document) = 0;

    // Re-evaluates both ends' association with their viewports, then lays out again.
    void recompute() override;
    QList<EditableAttribute> editableAttributes() const override;

    // OverrideText when set, else the measurement.
    QString displayText() const;
    // The label text of a length: magnitude, scale, rounding, unit, decimals, prefix
    // and suffix as the attributes say.
    QString formatMeasurement(double length) const;

    AttributeString &overrideTextAttribute() { return m_overrideText; }
    AttributeFloat &fontSizeAttribute() { return m_textStyle.fontSize; }
    AttributeString &fontFamilyAttribute() { return m_textStyle.fontFamily; }
    AttributeBool &fontBoldAttribute() { return m_textStyle.fontBold; }
    AttributeBool &fontItalicAttribute() { return m_textStyle.fontItalic; }
    AttributeBool &fontUnderlineAttribute() { return m_textStyle.fontUnderline; }
    AttributeBool &fontStrikethroughAttribute() { return m_textStyle.fontStrikethrough; }
    AttributeInt &textColorAttribute() { return m_textStyle.textColor; }
    AttributeInt &alignmentAttribute() { return m_textStyle.alignment; }
    AttributeFloat &arrowSizeAttribute() { return m_arrowSize; }
    AttributeInt &strokeColorAttribute() { return m_strokeColor; }
    AttributeInt &unitAttribute() { return m_unit; }
    AttributeInt &precisionAttribute() { return m_precision; }
    AttributeFloat &measurementScaleAttribute() { return m_measurementScale; }
    AttributeFloat &roundingAttribute() { return m_rounding; }
    AttributeString &textPrefixAttribute() { return m_textPrefix; }
    AttributeString &textSuffixAttribute() { return m_textSuffix; }
    AttributeBool &suppressTrailingZerosAttribute() { return m_suppressTrailingZeros; }
    AttributeVector &textOffsetAttribute() { return m_textOffset; }
    // `which` 0 is the first end, anything else the second.
    Endpoint &endpoint(int which) { return which == 0 ? m_end1 : m_end2; }
    const Endpoint &endpoint(int which) const { return which == 0 ? m_end1 : m_end2; }

protected:
    // Holds the layout-in-progress flag for one layout; entered() is false when a
    // layout of this dimension is already running, and that call must return at
    // once: writing a part can call back into the dimension, and layouts never nest.
    class LayoutScope
    {
    public:
        explicit LayoutScope(DimensionObject &dimension);
        ~LayoutScope();
        LayoutScope(const LayoutScope &) = delete;
        LayoutScope &operator=(const LayoutScope &) = delete;
        bool entered() const { return m_entered; }

    private:
        DimensionObject &m_dimension;
        bool m_entered;
    };

    // Places a line part from p to q; skipped unless `part` is a LineObject.
    void placeLineChild(DocumentObject *part, QPointF p, QPointF q);
    // Places a filled arrowhead triangle (tip, then the two base corners); skipped
    // unless `part` is a PolylineObject.
    void placeArrowChild(DocumentObject *part, QPointF tip, QPointF base1, QPointF base2);
    // Places the label at `position`, turned by `angle` (radians) but never upside
    // down, lifted off the line and shifted by TextOffset; skipped unless `part` is
    // a TextObject.
    void placeLabelChild(DocumentObject *part, QPointF position, double angle);

    // Adds one new part to `document` the way the creation tools add objects, with
    // the dimension's layer and type; returns it (owned by the document).
    SceneObject *addPart(Document *document, std::unique_ptr<SceneObject> part);
    // Points `links` at `parts` in order, appends the parts to Children and lays out.
    void adoptParts(std::initializer_list<AttributeLink *> links, std::initializer_list<SceneObject *> parts);
    // After a clone: points `links` at the entries 0, 1, 2 … of Children (empty past
    // its end) and lays out. The copy relies on the parts keeping their creation order.
    void relinkPartsByPosition(std::initializer_list<AttributeLink *> links);

private:
    void refreshEndpointValidity(Endpoint &end);

    AttributeString m_overrideText;
    TextStyleAttributes m_textStyle;
    AttributeFloat m_arrowSize;
    AttributeInt m_strokeColor;
    AttributeInt m_unit;
    AttributeInt m_precision;
    AttributeFloat m_measurementScale;
    AttributeFloat m_rounding;
    AttributeString m_textPrefix;
    AttributeString m_textSuffix;
    AttributeBool m_suppressTrailingZeros;
    AttributeVector m_textOffset;
    Endpoint m_end1;
    Endpoint m_end2;

    // Runtime only, never saved.
    bool m_layoutInProgress = false;
};

} // namespace Vorn
