#pragma once

#include "scene/data/DocumentObject.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ListAttributes.h"

#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <vector>

namespace Vorn {

// SceneObject: the base of every placed object. Adds the placement relative to a
// parent, the visibility and lock flags, the organisation links (design layer,
// object type, department) and the hierarchy links (group, attach parent, owning
// asset), and the operations that all drawable objects share.
//
// A scene object follows its attach parent: a change of the parent is passed on
// as an objectChanged of this object, so everything hung below a host refreshes
// with it. The connection has this object as context and ends with it.
class SceneObject : public DocumentObject
{
    Q_OBJECT

public:
    SceneObject();
    ~SceneObject() override;

    QString typeName() const override;
    void recompute() override;
    std::vector<AttributeDefinition> attributeDefinitions() const override;
    void ensureSortKey() override;

    // The object's box in scene coordinates; empty (all four numbers 0) here.
    virtual QRectF boundingRect() const;
    // The object's defining points in scene coordinates, for snapping and alignment.
    virtual QList<QPointF> keyPoints() const;
    // A copy with a fresh id and the same values, added to `document`; null for a
    // null document.
    virtual SceneObject *clone(Document *document);
    virtual void prepareRecompute();
    virtual void finishRecompute();

    // A new object of the same type with the same values and an empty sort key,
    // in no document, owned by the caller; null when the type cannot be created.
    SceneObject *createCopy() const;
    // Puts a copy made by createCopy into `document`: offered to the active
    // container, added (recorded), its links resolved, stripped of layer, type and
    // department on a paper sheet, and given its own sort key. Does not read `this`.
    void finishClone(SceneObject *copy, Document *document) const;

    // (Re)connects this object to the change signal of its current attach parent.
    void watchAttachParent();
    SceneObject *followedAttachParent() const { return m_followedParent.data(); }

    // The six field definitions of the base attributes.
    static std::vector<AttributeDefinition> sceneDefinitions();

    AttributeVector &locationAttribute() { return m_location; }
    AttributeVector &rotationAttribute() { return m_rotation; }
    AttributeVector &scaleAttribute() { return m_scale; }
    AttributeBool &visibleAttribute() { return m_visible; }
    AttributeBool &lockedAttribute() { return m_locked; }
    AttributeString &sourceFileAttribute() { return m_sourceFile; }
    AttributeLink &designLayerLink() { return m_designLayer; }
    AttributeLink &objectTypeLink() { return m_objectType; }
    AttributeLink &departmentLink() { return m_department; }
    AttributeLink &parentGroupLink() { return m_parentGroup; }
    AttributeLink &attachParentLink() { return m_attachParent; }
    AttributeLink &parentAssetLink() { return m_parentAsset; }

    const AttributeVector &locationAttribute() const { return m_location; }
    const AttributeVector &rotationAttribute() const { return m_rotation; }
    const AttributeVector &scaleAttribute() const { return m_scale; }
    const AttributeBool &visibleAttribute() const { return m_visible; }
    const AttributeBool &lockedAttribute() const { return m_locked; }
    const AttributeLink &designLayerLink() const { return m_designLayer; }
    const AttributeLink &objectTypeLink() const { return m_objectType; }
    const AttributeLink &departmentLink() const { return m_department; }
    const AttributeLink &parentGroupLink() const { return m_parentGroup; }
    const AttributeLink &attachParentLink() const { return m_attachParent; }
    const AttributeLink &parentAssetLink() const { return m_parentAsset; }

private:
    void forwardAttachParentChange();

    AttributeVector m_location;
    AttributeVector m_rotation;
    AttributeVector m_scale;
    AttributeBool m_visible;
    AttributeBool m_locked;
    AttributeString m_sourceFile;
    AttributeLink m_designLayer;
    AttributeLink m_objectType;
    AttributeLink m_department;
    AttributeLink m_parentGroup;
    AttributeLink m_attachParent;
    AttributeLink m_parentAsset;

    QMetaObject::Connection m_attachConnection;
    QPointer<SceneObject> m_followedParent;
    // Stops a cycle of attach parents from forwarding changes around forever.
    bool m_forwardingParentChange = false;
};

} // namespace Vorn
