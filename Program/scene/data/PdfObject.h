#pragma once

#include "scene/data/SceneObject2D.h"

namespace Vorn {

// PdfObject: one page of a PDF document shown as a "Width" × "Height" rectangle
// centred on the local origin. It holds the page's size and its reference to the
// PDF bytes, not the page's content; it is moved, turned and scaled through its
// transform and resized by its size attributes, never vertex-edited.
//
// The page registers its own "SourceFile" after the one every scene object has;
// the later registration wins every lookup by name, so the saved map, loading and
// undo all reach the page's attribute.
class PdfObject : public SceneObject2D
{
    Q_OBJECT

public:
    PdfObject();
    ~PdfObject() override;

    QString typeName() const override;
    QRectF boundingRect() const override;
    // The page corners in scene coordinates: (−W/2, −H/2), (W/2, −H/2), (W/2, H/2), (−W/2, H/2).
    QList<QPointF> keyPoints() const override;

    AttributeFloat &widthAttribute() { return m_width; }
    AttributeFloat &heightAttribute() { return m_height; }
    AttributeInt &pageNumberAttribute() { return m_pageNumber; }
    // Hides the scene object's attribute of the same name: on a page the name means this one.
    AttributeString &sourceFileAttribute() { return m_pageSourceFile; }
    AttributeString &sourceAssetIdAttribute() { return m_sourceAssetId; }
    const AttributeFloat &widthAttribute() const { return m_width; }
    const AttributeFloat &heightAttribute() const { return m_height; }
    const AttributeInt &pageNumberAttribute() const { return m_pageNumber; }
    const AttributeString &sourceFileAttribute() const { return m_pageSourceFile; }
    const AttributeString &sourceAssetIdAttribute() const { return m_sourceAssetId; }

private:
    AttributeFloat m_width;
    AttributeFloat m_height;
    AttributeInt m_pageNumber;
    AttributeString m_pageSourceFile;
    AttributeString m_sourceAssetId;
};

} // namespace Vorn
