#pragma once

#include "render2d/ViewProvider.h"
#include "scene/data/UniqueId.h"
#include "view3d/assets/ProjectedLineArtCache.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

class DocumentStore;
class Renderable2D;
class SceneObject2D;

// SceneObject2DViewProvider: the base of every provider that draws a 2D scene
// object. It owns the object's primary renderable (keyed by the object's id),
// keeps its z order, band, visibility, opacity and selection flags current,
// follows the design layer, object type and department that change them, turns
// the stroke and fill attributes into renderable style (solid colour, image
// texture, gradient raster), and attaches projected line art when the object is
// tilted out of plan or is the 2D half of a computed-geometry object.
//
// A subclass builds its path or image in doUpdate2DRepresentation and styles it
// in applyTheme; everything else of a rebuild happens here. Extra renderables a
// subclass makes go into m_extraRenderableIds and then share z, visibility and
// opacity with the primary one and are removed with the provider.
class SceneObject2DViewProvider : public ViewProvider
{
    Q_OBJECT

public:
    SceneObject2DViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~SceneObject2DViewProvider() override;

    void setOpacityOverride(double opacity) override;
    void setZOffset(double offset) override;
    void setSelectionOutlineHidden(bool hidden) override;
    void refreshVisibility() override;
    void update2DRepresentation() override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    virtual void setDocumentStore(DocumentStore *store);
    // Builds the primary renderable's path or image and applies the theme.
    virtual void doUpdate2DRepresentation() = 0;
    virtual bool rendersText() const;
    virtual double zOrderValue() const;

    Renderable2D *primaryRenderable() const { return m_renderable; }
    const QList<UniqueId> &extraRenderableIds() const { return m_extraRenderableIds; }
    DocumentStore *documentStore() const { return m_documentStore; }
    bool isSelected() const { return m_selected; }
    // isDrawableRect: finite and within 10^12 scene units of the origin: the
    // range geometry is drawn in; anything beyond comes from damaged input.
    static bool isDrawableRect(const QRectF &rect);
    bool isHighlighted() const { return m_highlighted; }
    bool projectedArtActive() const { return m_projectedArtActive; }
    bool projectedArtReplacesPath() const { return m_projectedArtReplacesPath; }

public Q_SLOTS:
    virtual void applyTheme() = 0;

protected:
    SceneObject2D *sceneObject2D() const;
    void updateVisibility();
    void updateZOrder();
    void updateConnections();
    // Projected line art of tilted objects and of computed-geometry halves.
    void trackGeometrySource();
    void rebuildProjectedGeometry();
    // applyStrokeStyle: writes the renderable's stroke and returns its colour.
    QColor applyStrokeStyle(SceneObject2D *object);
    void applyFillStyle(SceneObject2D *object);
    void removeExtraRenderables();
    // setWorldPath: the local path mapped by worldTransform2D of the object onto
    // the primary renderable (which drops its fill apex); returns the transform.
    QTransform setWorldPath(const QPainterPath &localPath);
    // setCenterSnap: offers the world image of the local origin for snapping.
    void setCenterSnap(const QTransform &transform);
    // setEndSnapPoints: with two points or more, their first and last mapped by
    // the transform become the renderable's snap points; otherwise none.
    void setEndSnapPoints(const QTransform &transform, const std::vector<glm::dvec3> &points);
    // Removes a renderable of this provider from the renderer (by a copy of the id).
    void dropRenderable(UniqueId id);

    bool m_selected = false;
    bool m_highlighted = false;
    Renderable2D *m_renderable = nullptr;
    QList<UniqueId> m_extraRenderableIds;
    QList<QMetaObject::Connection> m_relatedConnections;
    DocumentStore *m_documentStore = nullptr;
    QString m_cachedTextureId;
    QImage m_cachedTextureImage;
    double m_opacityOverride = -1.0;
    double m_zOffset = 0.0;
    bool m_selectionOutlineHidden = false;
    bool m_projectedArtActive = false;
    bool m_projectedArtReplacesPath = false;
    QList<PlacedArt> m_projectedArtParts;
    QMetaObject::Connection m_geometrySourceConnection;

private Q_SLOTS:
    void onRelatedObjectChanged();

private:
    void detachProjectedArt(bool wasActive);
    // Clears geometry that cannot be drawn (coordinates that are not finite or
    // lie far beyond any drawing) and warns once per provider.
    void guardDrawableRange();

protected:
    // Set when the object's bad input was reported (once per provider); a
    // subclass whose object another view reports sets it from the start.
    bool m_badInputWarned = false;
};

} // namespace Vorn
