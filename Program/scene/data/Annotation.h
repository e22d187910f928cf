#pragma once

#include "scene/data/CompositeObject.h"
#include "scene/data/LeaderAttributes.h"
#include "scene/data/LeaderHost.h"

#include <QPointF>

namespace Vorn {

// Annotation: a note: a text, optionally framed by a filled box, optionally
// with a leader to a point it comments on ("Shape" 0 text, 1 box, 2 bubble,
// 3 arrow). It draws through two generated children (the box rectangle and the
// text) that rebuild lays out; the leader is drawn by its view provider from
// the leader attributes.
class Annotation : public CompositeObject, public LeaderHost
{
    Q_OBJECT
    Q_INTERFACES(Vorn::LeaderHost)

public:
    Annotation();
    ~Annotation() override;

    QString typeName() const override;
    void recompute() override;

    // createChildren: the box and the text of a new annotation (none when it
    // has children already), then the leader's markers from the shape and a rebuild.
    void createChildren(Document *document);
    // rebuild: lays the box and the text out from the attributes; nothing while
    // it runs or when child 1 is not a rectangle and child 2 not a text.
    void rebuild();
    // leaderObjectEnd: "LeaderTarget" in scene coordinates.
    QPointF leaderObjectEnd() const;

    bool hasLeader() const override;
    LeaderSettings leaderStroke() const override;
    void setLabelPlacement(double placement, QPointF offset) override;
    bool attachLeader(const QPointF &scenePoint, DocumentObject *target, DocumentObject *viewport,
                      bool retarget) override;

    AttributeString &textAttribute() { return m_text; }
    AttributeInt &shapeAttribute() { return m_shape; }
    AttributeFloat &textHeightAttribute() { return m_textHeight; }
    AttributeFloat &boxWidthAttribute() { return m_boxWidth; }
    AttributeFloat &boxHeightAttribute() { return m_boxHeight; }
    AttributeVector &leaderTargetAttribute() { return m_leaderTarget; }
    const AttributeFloat &textHeightAttribute() const { return m_textHeight; }
    LeaderAttributes &leader() { return m_leader; }

private:
    LeaderAttributes m_leader;
    AttributeString m_text;
    AttributeInt m_shape;
    AttributeFloat m_textHeight;
    AttributeFloat m_boxWidth;
    AttributeFloat m_boxHeight;
    AttributeVector m_leaderTarget;
    AttributeString m_fontFamily;
    AttributeInt m_textColor;
    AttributeInt m_borderColor;
    AttributeInt m_fillColor;
    AttributeFloat m_fillOpacity;
    bool m_rebuilding = false;
};

} // namespace Vorn
