#pragma once

#include "scene/data/AttributeDefinition.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/StrokeFillAttributes.h"

#include <QList>

#include <memory>
#include <vector>

namespace Vorn {

struct SharedSchema;

// ObjectType: a named category of scene objects ("class" in scripts), arranged in
// a tree through its "Parent" link. Carries the stroke and fill group, the class
// colours "StrokeColour"/"FillColour" that new child types inherit, an opacity
// factor that descendants inherit, and the schema that objects of the type get.
//
// Nothing stops a "Parent" chain from looping, so every walk up the tree stops
// after kMaxAncestors steps.
class ObjectType : public DocumentObject
{
    Q_OBJECT

public:
    static constexpr int kMaxAncestors = 64;

    ObjectType();

    QString typeName() const override { return QStringLiteral("ObjectType"); }

    // The parent type, or null. Never hands out a removed object: a parent that
    // was removed gives null, and one restored by undo is found again by its id.
    ObjectType *parentType() const;
    int depth() const;
    // True when this type is one of the first kMaxAncestors ancestors of `other`.
    bool isAncestorOf(const ObjectType *other) const;
    // min(1, own "Visibility", every ancestor's "Visibility").
    double effectiveVisibility() const;
    // min(1, every ancestor's "Visibility"): the own value is left out.
    double ancestorVisibility() const;
    // The names from the top-level type down to this one, joined with "-".
    QString path() const;
    // The types whose parent is this type, found through the link index.
    QList<ObjectType *> childTypes() const;
    std::vector<AttributeDefinition> attributeSchema() const;
    // The schema parsed, with its text, once per value of "AttributeSchema":
    // the next call after that text changed in any way (the setter, undo and
    // redo, a load) parses it again. Objects of the type apply it without
    // parsing or serialising it each time. Never null. On the document's
    // thread only, as every read of the type.
    std::shared_ptr<const SharedSchema> sharedSchema() const;
    // Recording write of the schema text.
    void setAttributeSchema(const std::vector<AttributeDefinition> &definitions);

    // The given types in tree order: roots first, each followed depth-first by
    // its children; siblings by descending "StackOrder", then ascending id. A type
    // whose parent is not in the list counts as a root; types on a parent loop
    // that never reaches a root are left out.
    static QList<ObjectType *> flattenedHierarchy(const QList<ObjectType *> &types);

    StrokeFillAttributes &strokeFill() { return m_strokeFill; }
    const StrokeFillAttributes &strokeFill() const { return m_strokeFill; }
    AttributeString &nameAttribute() { return m_name; }
    AttributeString &descriptionAttribute() { return m_description; }
    AttributeFloat &visibilityAttribute() { return m_visibility; }
    AttributeInt &stackOrderAttribute() { return m_stackOrder; }
    AttributeLink &parentAttribute() { return m_parent; }
    AttributeInt &strokeColourAttribute() { return m_strokeColour; }
    AttributeInt &fillColourAttribute() { return m_fillColour; }
    const AttributeInt &strokeColourAttribute() const { return m_strokeColour; }
    const AttributeInt &fillColourAttribute() const { return m_fillColour; }
    AttributeString &attributeSchemaAttribute() { return m_attributeSchema; }
    QString name() const { return m_name.get(); }
    double visibility() const { return m_visibility.get(); }
    qint32 stackOrder() const { return m_stackOrder.get(); }

private:
    StrokeFillAttributes m_strokeFill;
    AttributeString m_name;
    AttributeString m_description;
    AttributeFloat m_visibility;
    AttributeInt m_stackOrder;
    AttributeLink m_parent;
    AttributeInt m_strokeColour; // ARGB
    AttributeInt m_fillColour;   // ARGB
    AttributeString m_attributeSchema;
    // sharedSchema's cache and the "AttributeSchema" text it was made from.
    mutable std::shared_ptr<const SharedSchema> m_sharedSchema;
    mutable QString m_sharedSchemaSource;
};

} // namespace Vorn
