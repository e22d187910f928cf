#pragma once

#include "tools/HoverHighlightProvider.h"
#include "tools/Tool.h"

#include <QPointer>

namespace Vorn {

class SceneObject;
class SceneObject2D;
class SceneObject3D;

// Boolean3DTool: "Boolean 3D". Combines the selected solids (mesh objects,
// push/pull solids and groups of them) by union, difference (the first minus
// the others) or intersection, the insertion mode, on the BSP solid kernel,
// into one new mesh object with its feature edges, removing the operands, in
// one step "Boolean 3D". The 3D viewport previews the plan and applies it with
// Enter; the tool tells the views which outline lies under the pointer.
class Boolean3DTool : public Tool, public HoverHighlightProvider
{
    Q_OBJECT
    Q_INTERFACES(Vorn::HoverHighlightProvider)

public:
    explicit Boolean3DTool(QObject *parent = nullptr);

    int surface() const override { return 1; }
    QList<ToolInsertionMode> insertionModes() const override;
    void objectRemoved(const UniqueId &id) override;

    QPainterPath hoverPath() const override;
    double hoverElevation() const override;
    void setHoverObject(QObject *object) override;

    // The status line of the plan for the selection: "Boolean 3D: select 2+
    // solids", "Boolean 3D produced no solid" or what Enter would do.
    QString planMessage(const QList<SceneObject *> &selection) const;
    // Combines the selection as the viewport's Apply does; null with nothing
    // changed when the plan is not good.
    SceneObject3D *apply(Document *document, const QList<SceneObject *> &selection);

private:
    UniqueId m_hoverId;
    // The outline is the hovered object's own shape or the 2D half of a solid;
    // the document deletes it before it reports the removal, so the pointer is
    // guarded and its id kept apart to match the removal report.
    QPointer<SceneObject2D> m_hoverOutline;
    UniqueId m_hoverOutlineId;
};

} // namespace Vorn
