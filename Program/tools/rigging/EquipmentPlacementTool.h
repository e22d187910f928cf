#pragma once

#include "tools/DrawingTool.h"

namespace Vorn {

class EquipmentObject;

// EquipmentPlacementTool: the base of the tools that put equipment into the
// drawing. Every committed point creates one equipment object of the named
// object type as one undo step "Place <type>", facing the placement rotation,
// which Ctrl+wheel turns in 15° steps (Ctrl+Shift+wheel in 5° steps) while
// hovering; the rotation snaps to the step grid as it turns, survives
// placements and returns to 0 when the tool is deactivated. The derived tools
// (members, hoists, speakers, decks, fixtures) replace the placement and the
// preview and keep the rotation, prompt, hints and readout.
class EquipmentPlacementTool : public DrawingTool
{
    Q_OBJECT

public:
    enum RotateAction : qint32 { RotateCoarseAction = 200, RotateFineAction = 201 };

    EquipmentPlacementTool(const QString &typeName, QObject *parent = nullptr);
    ~EquipmentPlacementTool() override;

    const QString &typeName() const { return m_typeName; }
    double placementRotation() const { return m_placementRotation; }
    // Normalises r; a change calls rotationChanged and repaints the preview.
    void setPlacementRotation(double r);
    // v turned by the placement rotation.
    QPointF rotateVector(QPointF v) const;
    // The rotation wheel bindings of every equipment tool, built once.
    static const InputBindingMap &rotationBindings();
    // r in (-pi, pi], magnitudes below 1e-12 as exactly 0.
    static double normalizedRotation(double r);
    // The marker cross with its arrowhead on +x, turned and placed at `at`.
    QPainterPath markerPath(QPointF at) const;

    // ---- Tool and drawing tool operations
    int surface() const override;
    void deactivate() override;
    InputHints inputHints() const override;
    QPainterPath previewPath() const override;
    bool wheelEvent(double steps, Qt::KeyboardModifiers modifiers, Document *document) override;
    void placePoint(QPointF point, Document *document) override;
    QString measurementText() const override;
    QString promptText() const override;

    // ---- Operations the equipment tools add
    virtual bool canRotate() const;
    // Called after every change of the placement rotation, before the preview
    // is announced.
    virtual void rotationChanged();

protected:
    // The equipment object of one placement at (x, y, 0): filed the standard
    // way with the type, labelled with the type name, given the type's schema
    // and the tool defaults; opens no transaction. Null without the type.
    EquipmentObject *createEquipment(Document *document, QPointF point);

private:
    QString m_typeName;
    double m_placementRotation = 0.0;
};

} // namespace Vorn
