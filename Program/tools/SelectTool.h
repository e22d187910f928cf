#pragma once

#include "tools/ChordSnapProvider.h"
#include "tools/TransformTool.h"
#include "tools/VertexEdgeDrag.h"

#include "scene/data/RigConnectionPoint.h"
#include "scene/data/RigDropTarget.h"
#include "scene/data/RigMemberCache.h"

#include <QLineF>
#include <QPoint>

namespace Vorn {

class DimensionObject;
class LeaderHost;
class SceneObject2D;
class SoftGoodsObject;

// SelectTool: "Select", the default tool of the canvas. The canvas picks and
// keeps the selection; this tool does what is done to a selection once it
// exists: it draws and hit-tests the edit handles (vertices and edges of a
// single 2D object; dimension texts, soft-goods ends, rig connection points and
// leader ends of up to 300 selected objects), tracks the handle under the
// cursor, moves the selection when a selected object is dragged, and runs the
// handle drags as undoable edits. Vertex and edge edits are transforms edited
// in place; dimension text, soft goods, connection and leader drags open their
// own named transactions. Handle tolerance 8 pixels; drags start after 6.
class SelectTool : public TransformTool, public ChordSnapProvider
{
    Q_OBJECT
    Q_INTERFACES(Vorn::ChordSnapProvider)

public:
    enum SelectAction : qint32 {
        SelectActionId = 1,
        CancelActionId = 2,
        RemoveVertexAction = 3,
        ReshapeAction = 4,
        InsertVertexAction = 5
    };
    enum class HandleKind { None, Vertex, Edge, DimensionText, SoftGoodsEnd, ConnectionPoint, LeaderHandle };
    enum class DragMode {
        Idle,
        VertexPressed,
        VertexDrag,
        EdgePressed,
        EdgeDrag,
        DimensionTextPressed,
        DimensionTextDrag,
        SoftGoodsEndPressed,
        SoftGoodsEndDrag,
        ConnectionPointPressed,
        ConnectionPointDrag,
        LeaderHandlePressed,
        LeaderHandleDrag
    };
    enum class MoveState { None, Pending, Moving };

    explicit SelectTool(QObject *parent = nullptr);
    ~SelectTool() override;

    // ---- Tool and transform operations
    int surface() const override { return 2; }
    void deactivate() override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseDoubleClickEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    InputHints inputHints() const override;
    QLineF previewLine() const override;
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
    void applyTypedTransform(Document *document) override;
    std::optional<RigChordHit> &chordSnapState() override { return chordSnap; }

    // ---- What the canvas asks and calls
    bool hasHandleAt(QPointF point) const;
    // After the canvas picked an object for a left press and updated the selection.
    void beginPressOnSelection(QMouseEvent *event, QPointF rawPoint, QPointF snappedPoint);
    SceneObject2D *draggedObject() const;
    bool vertexGrabOffset(QPointF *offset) const;
    bool dragAnchor(QPointF *anchor, QPointF *delta) const;
    DragMode dragMode() const { return m_dragMode; }
    MoveState moveState() const { return m_moveState; }
    bool isTypedInputArmed() const { return m_typedInputArmed; }
    QPointF moveSnapOffset() const { return m_moveSnapOffset; }

    // ---- Hit tests (scene points; tolerance 8 pixels)
    using VertexHit = VertexHandleHit;
    using EdgeHit = EdgeHandleHit;
    std::optional<VertexHit> vertexHandleAt(QPointF point) const;
    std::optional<EdgeHit> edgeAt(QPointF point) const;
    DimensionObject *dimensionTextAt(QPointF point) const;
    std::optional<std::pair<SoftGoodsObject *, int>> softGoodsEndAt(QPointF point) const;
    std::optional<std::pair<SceneObject *, RigConnectionPoint>> connectionPointAt(QPointF point) const;
    std::optional<std::pair<SceneObject *, int>> leaderHandleAt(QPointF point) const;

    // ---- Drags
    void updateDrag(Document *document);
    void updateConnectionDrag(Document *document, QPointF point, bool final);
    void resetHandleState();
    bool cancelActiveDrag(Document *document);
    void cancelHandleDrag(Document *document);
    void cancelMove(Document *document);
    void cancelDimensionTextDrag(Document *document);
    void cancelSoftGoodsDrag(Document *document);
    void cancelConnectionDrag(Document *document);
    void cancelLeaderDrag(Document *document);

    // The object as a leader host, or none.
    static LeaderHost *leaderHostOf(DocumentObject *object);
    // The object end and the tag end of a host's drawn leader; none while no
    // leader is cached for it or the leader is hidden.
    static std::optional<std::pair<QPointF, QPointF>> leaderEnds(const UniqueId &hostId);
    // Where a dimension's text handle sits: its label's world location, else its own.
    static QPointF dimensionHandlePosition(const DimensionObject *dimension);

    std::optional<RigChordHit> chordSnap;
    RigMemberCache rigMembers;

private:
    struct Hover
    {
        HandleKind kind = HandleKind::None;
        SceneObject2D *object = nullptr;
        int index = -1;
        SoftGoodsObject *softGoods = nullptr;
        int softGoodsEnd = -1;
        UniqueId connectionOwner;
        int connectionIndex = -1;
        UniqueId leaderHost;
        int leaderIndex = -1;
        bool operator==(const Hover &) const = default;
    };
    struct TransactionRecord
    {
        bool open = false;
        Document *document = nullptr;
    };

    double tolerance() const;
    bool selectionWideHandles() const;
    Hover hoverAt(QPointF point) const;
    bool pressHandle(QPointF point, Document *document);
    void openDirect(TransactionRecord &record, Document *document, const QString &name);
    void commitDirect(TransactionRecord &record, Document *document);
    void abortDirect(TransactionRecord &record, Document *document);
    void abortDirectTransactions(Document *document);
    void finishVertexOrEdge(Document *document, bool commit);
    void applyVertexOrEdge();
    void updateSoftGoodsDrag(Document *document);
    void updateLeaderDrag(Document *document, bool final);
    bool movedBeyondThreshold(QMouseEvent *event) const;
    void dropEdgeState();
    void insertOrRemoveVertex(Document *document, const QString &name, const std::function<bool()> &edit);

    InputBindingMap m_selectBindings;
    DragMode m_dragMode = DragMode::Idle;
    Hover m_hover;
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
    MoveState m_moveState = MoveState::None;
    QPointF m_movePressPoint;
    QPointF m_moveSnapOffset;
    QPoint m_pressPixel;
    bool m_typedInputArmed = false;
    DimensionObject *m_dimension = nullptr;
    QPointF m_dimensionStart;
    SoftGoodsObject *m_softGoods = nullptr;
    int m_softGoodsEnd = -1;
    QPointF m_softGoodsEndStart;
    UniqueId m_connectionOwner;
    int m_connectionIndex = -1;
    int m_connectionKind = 0;
    QPointF m_grabOffset;
    bool m_thresholdArmed = false;
    RigDropTarget m_dropTarget;
    UniqueId m_leaderHost;
    int m_leaderIndex = -1;
    QPointF m_leaderSegmentStart;
    QPointF m_leaderSegmentEnd;
    TransactionRecord m_dimensionTransaction;
    TransactionRecord m_softGoodsTransaction;
    TransactionRecord m_connectionTransaction;
    TransactionRecord m_leaderTransaction;
    QPointF m_anchor;
    bool m_anchorValid = false;
};

} // namespace Vorn
