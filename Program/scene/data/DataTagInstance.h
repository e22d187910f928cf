#pragma once

#include "scene/data/CompositeObject.h"
#include "scene/data/LeaderAttributes.h"
#include "scene/data/LeaderHost.h"

#include <QPointF>

#include <optional>

namespace Vorn {

class Asset;

// DataTagInstance: a placed data tag. Its drawn children are copies of its style's
// children; it labels its target (seen through a sheet viewport when "Viewport"
// is set) and sits at "TagOffset" from an anchor on the target ("AttachLocal"),
// the offset given in the target's turned frame before the base scale. The base
// scale (fixed at placement: 1 on a sheet, the model scale in model space) is
// |Scale.x| / "TagScale". Every change goes through the recording setters, so it
// belongs to the caller's open transaction.
class DataTagInstance : public CompositeObject, public LeaderHost
{
    Q_OBJECT
    Q_INTERFACES(Vorn::LeaderHost)

public:
    enum Placement : qint32 { WithLeader = 0, Offset = 1 };

    DataTagInstance();
    ~DataTagInstance() override;

    QString typeName() const override;
    // On a sheet: "AttachmentValid" follows whether the viewport still shows the target.
    void recompute() override;
    // A removed target empties "TargetObject"; the tag stays, detached.
    void dropLinksTo(DocumentObject *removed) override;

    // LeaderHost
    bool hasLeader() const override;
    LeaderSettings leaderStroke() const override;
    void setLabelPlacement(double shoulder, QPointF bend) override;
    bool attachLeader(const QPointF &scenePoint, DocumentObject *target, DocumentObject *viewport,
                      bool retarget) override;

    Asset *style() const;
    DocumentObject *targetObject() const;
    bool isDetached() const;
    double baseScale() const;
    void setTagScale(double scale);

    // The anchor point, or the tag's own location (x, y) without one.
    QPointF targetAnchorPoint() const;
    // Where the tag stands for an offset; its own location without an anchor.
    QPointF positionFromOffset(QPointF offset) const;
    // The "Location" the tag would take with that "TagOffset" (z kept).
    glm::dvec3 locationForOffset(const glm::dvec3 &offset) const;
    // Sets "TagOffset" so that the tag stands at the point; nothing without anchor.
    void setOffsetFromPoint(QPointF scenePoint);
    void captureOffset();
    // Re-places the tag from its anchor and offset; true when it moved.
    bool followTarget(double tolerance);
    // Set while followTarget re-places the tag, so that observers do not take
    // that move for the user's.
    bool isFollowing() const { return m_following; }
    void attachTo(DocumentObject *target, QPointF scenePoint, DocumentObject *viewport);

    // Recreates the children from the style's "ChildObjects" (needs an open
    // transaction; each copy is recorded).
    void rebuild(Document *document);
    void removeChildren(Document *document);

    LeaderAttributes &leader() { return m_leader; }
    AttributeLink &styleLink() { return m_styleLink; }
    AttributeLink &targetObjectLink() { return m_targetObject; }
    AttributeLink &viewportLink() { return m_viewport; }
    AttributeString &sourceObjectIdAttribute() { return m_sourceObjectId; }
    AttributeVector &attachLocalAttribute() { return m_attachLocal; }
    AttributeBool &attachmentValidAttribute() { return m_attachmentValid; }
    AttributeInt &placementAttribute() { return m_placement; }
    AttributeVector &tagOffsetAttribute() { return m_tagOffset; }
    AttributeBool &textUprightAttribute() { return m_textUpright; }
    AttributeFloat &tagScaleAttribute() { return m_tagScale; }
    const AttributeVector &tagOffsetAttribute() const { return m_tagOffset; }
    // The tag's own values for fields ("OverrideKeys" and "OverrideValues",
    // pairwise) and the fields it shows as empty ("HiddenFields").
    const AttributeStringList &overrideKeysAttribute() const { return m_overrideKeys; }
    const AttributeStringList &overrideValuesAttribute() const { return m_overrideValues; }
    const AttributeStringList &hiddenFieldsAttribute() const { return m_hiddenFields; }

private:
    struct Anchor
    {
        QPointF point;
        double angle = 0.0;
    };
    std::optional<Anchor> anchor() const;
    // The tag's place for an offset from the anchor, and back; followTarget
    // works out the anchor once and uses both.
    QPointF placeFromAnchor(const Anchor &a, QPointF offset) const;
    void setOffsetFromAnchor(const Anchor &a, QPointF scenePoint);

    LeaderAttributes m_leader;
    AttributeLink m_styleLink;
    AttributeLink m_targetObject;
    AttributeLink m_viewport;
    AttributeString m_sourceObjectId;
    AttributeString m_sourceInstanceId;
    AttributeString m_featureId;
    AttributeVector m_attachLocal;
    AttributeBool m_attachmentValid;
    AttributeInt m_placement;
    AttributeVector m_tagOffset;
    AttributeBool m_textUpright;
    AttributeFloat m_tagScale;
    AttributeStringList m_overrideKeys;
    AttributeStringList m_overrideValues;
    AttributeStringList m_hiddenFields;
    AttributeInt m_builtStyleRevision;
    // Set while the tag moves itself after its target, so that observers do not
    // take that move for the user's.
    bool m_following = false;
};

} // namespace Vorn
