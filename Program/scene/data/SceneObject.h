#pragma once

#include "scene/data/DocumentObject.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ListAttributes.h"
#include "scene/data/SceneTransform.h"

#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <glm/mat4x4.hpp>

#include <vector>

namespace Vorn {

// SceneObject: the base of every placed object. Adds the placement relative to a
// parent, the visibility and lock flags, the organisation links (design layer,
// object type, department) and the hierarchy links (group, attach parent, owning
// asset), and the operations that all drawable objects share.
//
// The parent of an object, for every transform, is its "AttachParent" target
// when that is a scene object, else its "ParentGroup" target when that is one;
// world = parent world * local. A link that does not resolve in the document is
// no parent. The chain is expected to be free of cycles; where one slips in, the
// world matrix stops at the first repeated object instead of recursing forever.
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
    // Besides the base clean-up: losing the attach parent keeps the object where
    // it is in the world, re-expressed relative to whatever parent remains.
    void dropLinksTo(DocumentObject *removed) override;
    void ensureSortKey() override;
    quint8 loadFollowUps() const override;

    // The object's box in scene coordinates; empty (all four numbers 0) here.
    virtual QRectF boundingRect() const;
    // The object's defining points in scene coordinates, for snapping and alignment.
    virtual QList<QPointF> keyPoints() const;
    // A copy with a fresh id and the same values, added to `document` (createCopy,
    // then finishClone); null for a null document.
    virtual SceneObject *clone(Document *document);
    virtual void prepareRecompute();
    virtual void finishRecompute();

    // ---- Placement and mapping
    // The stored "Location", "Rotation" and "Scale".
    SceneTransform localTransform() const;
    // The same values, taken when a drag starts and handed back to every step of
    // the drag operations, so that each step starts from the same placement.
    SceneTransform transformSnapshot() const { return localTransform(); }
    // The parent by the rule above; null at the top.
    SceneObject *placementParent() const;
    glm::dmat4 worldMatrix() const;
    // The world matrix of placementParent(); the identity at the top.
    glm::dmat4 parentWorldMatrix() const;
    // Writes the placement that puts the object at `world` under its current
    // parent (recorded): re-parenting keeps an object in place through this.
    void setWorldMatrix(const glm::dmat4 &world);
    // Without a parent the stored values exactly (angles are not wrapped);
    // otherwise the decomposition of the world matrix.
    SceneTransform worldTransform() const;
    // Plan mapping through the world rotation about z and the x and y scales only.
    QPointF mapToScene(QPointF local) const;
    // Plan position of the local point (x, y, 0) through the full world rotation
    // and scale: where the local points of a tilted object land in plan.
    QPointF mapToScene3D(QPointF local) const;
    // The inverse of mapToScene; a scale of 1e-12 or less is not divided by.
    QPointF mapFromScene(QPointF scene) const;
    // Writes "Location", "Rotation" and "Scale" through the recording setters.
    void setLocalTransform(const SceneTransform &transform);

    // The "Name" of the object's object type (the kind of a piece of equipment);
    // empty without a type or when the link names something else.
    QString objectTypeName() const;

    // "Locked" of the design layer; the object's own flag and enclosing groups are
    // not consulted (callers combine them).
    bool layerLocked() const;
    // The object and its enclosing groups ("ParentGroup", at most 256 objects in
    // all) are visible. Attach parents do not count.
    bool isVisibleInHierarchy() const;

    // ---- Drag operations: offsets and pivots in the parent space; recorded.
    void translateFrom(const SceneTransform &snapshot, double dx, double dy);
    void rotateFrom(const SceneTransform &snapshot, double angle, double px, double py);
    void scaleFrom(const SceneTransform &snapshot, double factor, double px, double py);

    // ---- Cloning
    // A new object of the same type with the same values and an empty sort key,
    // in no document, owned by the caller; null when the type cannot be created.
    SceneObject *createCopy() const;
    // Puts a copy made by createCopy into `document`: offered to the active
    // container, added (recorded), its links resolved, its parent's placement
    // baked into its own (it stands alone at the same world placement), stripped
    // of layer, type and department on a paper sheet, and given its own sort key.
    // Inside cloneNested the copy also drops "ParentAsset". Does not read `this`.
    void finishClone(SceneObject *copy, Document *document) const;
    // clone() marked as nested: for copying parts out of an asset into a generated
    // object, whose copies must not belong to the asset.
    SceneObject *cloneNested(Document *document);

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

protected:
    void followOwnChange() override;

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
