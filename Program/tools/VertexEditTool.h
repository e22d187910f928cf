#pragma once

#include "tools/TransformTool.h"
#include "tools/VertexEdgeDrag.h"

#include <QLineF>

namespace Vorn {

class SceneObject2D;

// VertexEditTool: "Vertex Edit". Reshapes every selected 2D object by its
// vertices and edges: drag a vertex, offset or translate an edge, double-click
// an edge to insert a vertex, Delete or Backspace to remove the selected one.
// Handles are placed with the plan mapping; every edit is made in place (never
// lifted) as one step "Edit Vertex", "Offset Edge", "Insert Vertex" or
// "Remove Vertex". Works on the 2D canvas only.
class VertexEditTool : public TransformTool
{
    Q_OBJECT

public:
    enum class Mode { Idle, VertexPressed, EdgePressed, VertexDrag, EdgeDrag };
    enum class HoverKind { None, Vertex, Edge };

    explicit VertexEditTool(QObject *parent = nullptr);

    void deactivate() override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseDoubleClickEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    QPainterPath previewPathForScale(double viewScale) const override;
    QString readoutText() const override;
    QPointF readoutPosition() const override;
    bool needsMouseTracking() const override { return true; }
    void objectRemoved(const UniqueId &id) override;
    void selectionChanged(const QList<DocumentObject *> &selection) override;
    void cancel(Document *document) override;
    void applyTypedInput(Document *document) override;
    int typedFieldCount() const override { return 3; }
    bool acceptsTypedCharacter(QChar character) const override;
    QString stepOptionsLabel() const override;
    QList<double> stepValues() const override;
    QList<QString> stepLabels() const override;
    double defaultStep() const override { return 1000.0; }

    using VertexHit = VertexHandleHit;
    using EdgeHit = EdgeHandleHit;
    bool hasHandleAt(QPointF point) const;
    std::optional<VertexHit> vertexHandleAt(QPointF point) const;
    std::optional<EdgeHit> edgeAt(QPointF point) const;
    void updateDrag(Document *document);

    Mode mode() const { return m_mode; }
    // Busy while a handle edit runs.
    bool isBusy() const { return m_mode != Mode::Idle; }

private:
    void applyDrag();
    void dropDrag();
    void clearHandles();
    void abandon(Document *document);

    Mode m_mode = Mode::Idle;
    HoverKind m_hoverKind = HoverKind::None;
    SceneObject2D *m_hoverObject = nullptr;
    int m_hoverIndex = -1;
    SceneObject2D *m_selectedVertexObject = nullptr;
    int m_selectedVertexId = -1;
    bool m_selectedVertexRemovable = false;
    SceneObject2D *m_dragObject = nullptr;
    int m_dragIndex = -1;
    QPointF m_pressPoint;
    QPointF m_cursorPoint;
    QPointF m_vertexStart;
    QLineF m_edgeLocal;
    QPointF m_edgeStartA;
    QPointF m_edgeStartB;
    QPointF m_edgeOffset;
    bool m_edgePerpendicular = false;
    bool m_typedInputArmed = false;
};

} // namespace Vorn
