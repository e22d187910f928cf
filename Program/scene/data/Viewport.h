#pragma once

#include "scene/data/SceneObject2D.h"
#include "scene/data/UniqueId.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

namespace Vorn {

// Viewport: a sheet viewport that shows part of the model on a sheet. Its 2D
// source is the model around "SourceCenter" at the scale 1 : "SourceScale"
// (model length per paper length), placed on the sheet by its own placement.
// It also keeps the index of the model objects it currently shows, which tells
// dimensions and data tags picked through it whether their ends still see their
// objects. The index is runtime state, never saved: whoever draws the viewport
// fills it, and every change of it is announced by visibleObjectIndexChanged.
//
// Its frame is "Width" x "Height" centred on its origin, or the bounds of its
// crop polygon ("CropPolygon", local points; fewer than three mean none).
// "SourceKind" ("2d" or "3d") says what it shows and "RenderAs" ("lines"
// draws line art onto the sheet, anything else a picture). The crop is edited
// on a working copy between beginCropEdit and finishCropEdit. Whether its last
// render is complete, and whether that render is stale, is runtime state that
// its view provider keeps.
class Viewport : public SceneObject2D
{
    Q_OBJECT

public:
    Viewport();
    ~Viewport() override;

    QString typeName() const override;

    // modelToSheet: the sheet point where the model point is shown: minus
    // "SourceCenter", divided by "SourceScale" (0 or less counts as 1), then
    // through the viewport's placement. sheetToModel is its inverse.
    QPointF modelToSheet(QPointF model) const;
    QPointF sheetToModel(QPointF sheet) const;

    // Whether `id` is listed in the current visible-object index; false for a null
    // id, before any index was set and while the index is invalidated.
    bool visibleIndexContains(const UniqueId &id) const;
    // Replaces the index and makes it current.
    void setVisibleIndex(const QSet<UniqueId> &ids);
    // Marks the index out of date (the model or the crop changed) until it is set again.
    void invalidateVisibleIndex();

    // One record of the visible-object index: the object drawn and, for parts
    // of instances, the instance and feature; for a 3D view also the points
    // its bounds project to, in the viewport's own coordinates.
    struct IndexEntry
    {
        UniqueId objectId;
        UniqueId instanceId;
        QString featureId;
        QList<QPointF> footprint;
    };
    // visibleObjectIndex: the records of the current index (empty while it is
    // invalidated); setVisibleEntries replaces them and makes the index current.
    QList<IndexEntry> visibleObjectIndex() const;
    void setVisibleEntries(const QList<IndexEntry> &entries);
    [[nodiscard]] bool hasActiveIndex() const { return m_visibleIndexValid; }

    // The ids of the renderables that made the finished render.
    QSet<UniqueId> completedScopeIds() const { return m_completedScope; }
    void setCompletedScopeIds(const QSet<UniqueId> &ids) { m_completedScope = ids; }
    bool renderComplete = false;
    bool renderStale = true;

    // ---- Frame and crop
    [[nodiscard]] bool isThreeD() const;
    [[nodiscard]] bool rendersAsLines() const;
    // cropPolygon: the crop shape in local coordinates (the working copy while
    // editing); empty without one.
    QList<QPointF> cropPolygon() const;
    QRectF frameRect() const;
    // cropOutline: the crop polygon, or the frame rectangle without one.
    QList<QPointF> cropOutline() const;
    [[nodiscard]] bool isCropEditing() const { return m_cropEditing; }
    void beginCropEdit();
    // finishCropEdit: with commit, validates and writes the working copy (false
    // with the reason when refused); without, drops it. False when no edit was open.
    bool finishCropEdit(bool commit, QString *message);
    // applyCropShape: a polygon (kind 1) in local points becomes the working
    // crop; only while editing. Refusals give their reason through
    // cropEditRejected as well.
    bool applyCropShape(int kind, const QList<QPointF> &points, QString *reason);
    // validateCrop: the reason a polygon cannot be a crop, empty when it can.
    static QString validateCrop(const QList<QPointF> &points);

    AttributeFloat &widthAttribute() { return m_width; }
    AttributeFloat &heightAttribute() { return m_height; }
    AttributeString &sourceKindAttribute() { return m_sourceKind; }
    AttributeString &renderAsAttribute() { return m_renderAs; }
    AttributeVectorList &cropPolygonAttribute() { return m_cropPolygon; }
    const AttributeFloat &widthAttribute() const { return m_width; }
    const AttributeFloat &heightAttribute() const { return m_height; }
    const AttributeString &sourceKindAttribute() const { return m_sourceKind; }
    const AttributeString &renderAsAttribute() const { return m_renderAs; }
    // The camera of a 3D source ("Projection" "perspective" or orthographic,
    // target in world coordinates, yaw and pitch in degrees), its revisions,
    // the category visibility tables of a 3D source (JSON objects from the id
    // of a design layer, object type or department to a factor; 0 or less
    // hides), and the completed scope the last 3D render recorded.
    AttributeString &projectionAttribute() { return m_projection; }
    AttributeVector &cameraTargetAttribute() { return m_cameraTarget; }
    AttributeFloat &cameraYawAttribute() { return m_cameraYaw; }
    AttributeFloat &cameraPitchAttribute() { return m_cameraPitch; }
    AttributeFloat &cameraDistanceAttribute() { return m_cameraDistance; }
    AttributeInt &cameraRevisionAttribute() { return m_cameraRevision; }
    AttributeInt &cropRevisionAttribute() { return m_cropRevision; }
    AttributeString &designLayerVisibilityAttribute() { return m_designLayerVisibility; }
    AttributeString &objectTypeVisibilityAttribute() { return m_objectTypeVisibility; }
    AttributeString &departmentVisibilityAttribute() { return m_departmentVisibility; }
    AttributeString &completedScopeSnapshotAttribute() { return m_completedScopeSnapshot; }
    AttributeString &visibleObjectIdsAttribute() { return m_visibleObjectIds; }
    const AttributeString &projectionAttribute() const { return m_projection; }
    const AttributeVector &cameraTargetAttribute() const { return m_cameraTarget; }
    const AttributeFloat &cameraYawAttribute() const { return m_cameraYaw; }
    const AttributeFloat &cameraPitchAttribute() const { return m_cameraPitch; }
    const AttributeFloat &cameraDistanceAttribute() const { return m_cameraDistance; }
    const AttributeInt &cameraRevisionAttribute() const { return m_cameraRevision; }
    const AttributeInt &cropRevisionAttribute() const { return m_cropRevision; }
    const AttributeString &designLayerVisibilityAttribute() const { return m_designLayerVisibility; }
    const AttributeString &objectTypeVisibilityAttribute() const { return m_objectTypeVisibility; }
    const AttributeString &departmentVisibilityAttribute() const { return m_departmentVisibility; }
    AttributeFloat &sourceScaleAttribute() { return m_sourceScale; }
    AttributeVector &sourceCenterAttribute() { return m_sourceCenter; }
    const AttributeFloat &sourceScaleAttribute() const { return m_sourceScale; }
    const AttributeVector &sourceCenterAttribute() const { return m_sourceCenter; }

Q_SIGNALS:
    void visibleObjectIndexChanged();
    void visibleObjectIndexInvalidated();
    void cropEditChanged();
    void cropEditRejected(const QString &message);
    void manualRenderRequested();

private:
    double effectiveSourceScale() const;

    AttributeFloat m_width;
    AttributeFloat m_height;
    AttributeString m_sourceKind;
    AttributeString m_renderAs;
    AttributeVectorList m_cropPolygon;
    AttributeFloat m_sourceScale;
    AttributeVector m_sourceCenter;
    AttributeString m_projection;
    AttributeVector m_cameraTarget;
    AttributeFloat m_cameraYaw;
    AttributeFloat m_cameraPitch;
    AttributeFloat m_cameraDistance;
    AttributeInt m_cameraRevision;
    AttributeInt m_cropRevision;
    AttributeString m_designLayerVisibility;
    AttributeString m_objectTypeVisibility;
    AttributeString m_departmentVisibility;
    AttributeString m_completedScopeSnapshot;
    AttributeString m_visibleObjectIds;
    QSet<UniqueId> m_visibleIndex;
    QList<IndexEntry> m_visibleEntries;
    bool m_visibleIndexValid = false;
    QSet<UniqueId> m_completedScope;
    bool m_cropEditing = false;
    QList<QPointF> m_cropWorking;
};

} // namespace Vorn
