#pragma once

#include "tools/Tool.h"

#include "scene/data/DocumentObject.h"
#include "scene/data/SceneTransform.h"

#include <QList>
#include <QSet>
#include <QTransform>

#include <glm/vec3.hpp>

#include <functional>

namespace Vorn {

class SceneObject;

// TransformEntry: one object of a running transform with the placement it had
// when the transform began; every update is computed from that snapshot, so
// nothing accumulates over a drag. A null object (removed meanwhile) is skipped.
struct TransformEntry
{
    SceneObject *object = nullptr;
    SceneTransform snapshot;
    double extrudeHeight = 0.0;
    bool liftable = false;
};

// TransformTool: the base of the tools that change the placement of existing
// objects (move, rotate, scale, mirror, select, vertex edit, push/pull). It
// keeps the transform set taken from the selection, runs each transform as one
// named undo step (begin, updates from snapshots, commit or cancel), makes
// copies while Alt is held or while the copy mode a tap of Alt toggles is on
// (the step then carries " Copy"), snaps distances, angles and factors to an
// increment, and lifts dragged top-level 2D objects into the canvas's preview
// layer: during a drag the canvas draws them through previewTransform and they
// are written once, at commit. The 3D gizmo drags and the Transform dialog's
// apply step run through the same machinery.
class TransformTool : public Tool
{
    Q_OBJECT

public:
    enum TransformAction : qint32 { ConfirmAction = 1, CancelAction = 2, DuplicateAction = 3 };

    explicit TransformTool(QObject *parent = nullptr);
    ~TransformTool() override;

    // ---- Operations the transform tools add
    virtual QString stepOptionsLabel() const = 0;
    virtual QList<double> stepValues() const = 0;
    virtual QList<QString> stepLabels() const = 0;
    virtual double defaultStep() const = 0;
    virtual bool blocksAltToggle() const;
    // Repeats the tool's current transform with its current values: the final
    // write of lifted objects at commit and the replay after a copy restart.
    virtual void applyTypedTransform(Document *document);

    // ---- Tool operations
    InputHints inputHints() const override;
    bool showsCopyCursor() const override;
    void objectRemoved(const UniqueId &id) override;
    void objectAboutToBeRemoved(DocumentObject *object) override;
    void selectionChanged(const QList<DocumentObject *> &selection) override;

    // ---- Transforms
    void beginTransform(const QString &name, int modifiers, Document *document);
    void commitTransform(Document *document);
    void cancelTransform(Document *document);
    void moveSelection(QPointF delta, Document *document, bool snap);
    void rotateSelection(double degrees, QPointF centre, Document *document, bool snap);
    void scaleSelection(double factor, QPointF centre, Document *document, bool snap);

    // ---- Increment snapping
    void setSnapEnabled(bool on);
    void setSnapIncrement(double increment);
    double snapValue(double value) const;
    double snapPositiveValue(double value) const;

    // ---- Typed values, centre, modifiers, copy switching, readouts
    bool typedDelta(QPointF *out) const;
    QPointF selectionBoundsCenter() const;
    void setActiveModifiers(int modifiers);
    bool altKeyPressed(QKeyEvent *event, Document *document);
    bool altKeyReleased(QKeyEvent *event);
    void updateCopyMode(int modifiers, Document *document);
    static QString deltaReadout(double dx, double dy);
    QString typedReadout() const;

    // ---- 3D gizmo drags and the Transform dialog
    void beginGizmoDrag(const QString &name, Document *document, int modifiers);
    void commitGizmoDrag(Document *document);
    void cancelGizmoDrag(Document *document);
    void gizmoTranslate(const glm::dvec3 &delta, bool snap);
    void gizmoScaleUniform(double factor, const glm::dvec3 &centre, bool snap);
    void gizmoScaleAxis(const glm::dvec3 &axis, int index, double factor, const glm::dvec3 &centre, bool snap);
    void gizmoRotate(const glm::dvec3 &axis, double angle, const glm::dvec3 &centre, bool snap);
    // operation 0 translate, 1 rotate (degrees), 2 scale; the step of the edit operation.
    static bool applyTransformDialog(const QList<DocumentObject *> &objects, int operation, const glm::dvec3 &values,
                                     bool world, Document *document);

    // ---- State (the views and the subclasses read it)
    InputBindingMap bindings;
    QList<SceneObject *> selectedObjects;
    QSet<SceneObject *> selectedSet;
    bool removalPending = false;
    QList<TransformEntry> entries;
    bool transformActive = false;
    bool copyActive = false;
    bool copyMode = false;
    bool altTapArmed = false;
    bool altHeld = false;
    bool incrementSnapEnabled = false;
    double snapIncrement = 0.0;
    bool liftActive = false;
    bool liftAnnounced = false;
    bool applyingFinal = false;
    bool previewTransformSet = false;
    QTransform previewTransform;
    bool gizmoDragActive = false;
    bool savedLiftSuppressed = false;
    Document *gizmoDocument = nullptr;
    QString gizmoReadout;
    std::function<void()> gizmoReapply;
    bool liftSuppressed = false;
    bool forcedCopyValue = false;
    bool forcedCopyPending = false;
    int pressModifiers = 0;
    int activeModifiers = 0;
    QString transformName;
    QList<SceneObject *> copies;
    Document *transformDocument = nullptr;

Q_SIGNALS:
    void snapSettingsChanged();
    void selectionReplaced(const QList<Vorn::DocumentObject *> &objects);
    void bulkRenderSuppress(bool on);
    void bulkRenderTransform(const QTransform &worldMatrix, const QList<Vorn::UniqueId> &ids);
    void previewLiftBegan(const QList<Vorn::UniqueId> &ids);
    void previewLiftEnded();

protected:
    void restartTransform(Document *document);

private:
    bool createCopies(int modifiers, Document *document);
    void removeCopies(Document *document);
    void endLift();
    // Commits or cancels the gizmo drag and puts back the state it changed.
    void endGizmoDrag(Document *document, bool commit);
    // The state every end of a transform clears.
    void resetTransformState();
    // Applies `write` to the entries that are written now (all of them, or only
    // those not lifted while the lift is on and the final write has not come).
    template <typename Write>
    void writeEntries(const QTransform &lift, Write write);
};

// appendLinkedConnectionIds: the ids of the connection objects that link to the
// rig-connectable objects among `object` and its members, appended to `ids`
// when not there yet.
void appendLinkedConnectionIds(Document *document, SceneObject *object, QList<UniqueId> &ids);

} // namespace Vorn
