#pragma once

#include "scene/data/TextObject.h"

namespace Vorn {

// DataTag: a text object that shows the value of one attribute of one other
// object, written into a template at the placeholder "{value}". Its text is
// regenerated from the template whenever it recomputes, until the user edits
// the text ("TextOverridden"). On a sheet it is linked to the viewport through
// which its target is seen, and "AttachmentValid" tells whether that viewport
// still shows it.
class DataTag : public TextObject
{
    Q_OBJECT

public:
    DataTag();
    ~DataTag() override;

    QString typeName() const override;
    // Refreshes "AttachmentValid" from the viewport's visible index, then the text.
    void recompute() override;

    // labelText: the template ("FormatString", "{value}" when empty) with every
    // "{value}" replaced by the target's attribute named "AttributeName" ("Label"
    // when empty) as text; empty values while the viewport does not show the target.
    QString labelText() const;
    // refreshText: unless overridden (or already regenerating), "RichText" :=
    // "<p>" + the HTML-escaped label + "</p>" through the recording setter.
    void refreshText();
    // The generated rich text, overridden or not.
    QString generatedRichText() const;

    AttributeLink &targetObjectLink() { return m_targetObject; }
    AttributeLink &viewportLink() { return m_viewport; }
    AttributeString &sourceObjectIdAttribute() { return m_sourceObjectId; }
    AttributeVector &sourceCoordinateAttribute() { return m_sourceCoordinate; }
    AttributeBool &attachmentValidAttribute() { return m_attachmentValid; }
    AttributeString &attributeNameAttribute() { return m_attributeName; }
    AttributeString &formatStringAttribute() { return m_formatString; }
    AttributeBool &showLeaderAttribute() { return m_showLeader; }
    AttributeBool &textOverriddenAttribute() { return m_textOverridden; }
    AttributeInt &lineColorAttribute() { return m_lineColor; }
    const AttributeLink &targetObjectLink() const { return m_targetObject; }
    const AttributeLink &viewportLink() const { return m_viewport; }
    const AttributeVector &sourceCoordinateAttribute() const { return m_sourceCoordinate; }
    const AttributeBool &attachmentValidAttribute() const { return m_attachmentValid; }
    const AttributeBool &showLeaderAttribute() const { return m_showLeader; }
    const AttributeBool &textOverriddenAttribute() const { return m_textOverridden; }
    const AttributeInt &lineColorAttribute() const { return m_lineColor; }

private:
    AttributeLink m_targetObject;
    AttributeLink m_viewport;
    AttributeString m_sourceObjectId;
    AttributeString m_sourceInstanceId;
    AttributeString m_featureId;
    AttributeVector m_sourceCoordinate;
    AttributeBool m_attachmentValid;
    AttributeString m_attributeName;
    AttributeString m_formatString;
    AttributeBool m_showLeader;
    AttributeBool m_textOverridden;
    AttributeInt m_lineColor;
    // Set while the tag rewrites its own text.
    bool m_regenerating = false;
};

} // namespace Vorn
