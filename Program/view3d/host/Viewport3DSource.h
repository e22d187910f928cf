#pragma once

#include "render2d/canvas/Viewport3DRenderSource.h"
#include "scene/data/UniqueId.h"
#include "scene/data/ViewportScopeSnapshot.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QSet>

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

class Canvas2DView;
class Document;
class DocumentObject;
class DocumentStore;
class Viewport3D;

// PaperCamera: a sheet viewport's camera as the scope snapshot and the line
// art project with it (axes in render orientation: x plan x, y up, z plan y).
struct PaperCamera
{
    glm::dvec3 target{0.0};
    bool perspective = false;
    glm::dvec3 right{1.0, 0.0, 0.0};
    glm::dvec3 up{0.0, 1.0, 0.0};
    glm::dvec3 back{0.0, 0.0, 1.0};
    double distance = 100000.0;
    double width = 1.0;
    double height = 1.0;
    double aspect = 1.0;

    // fromViewport: the camera of the viewport's attributes and frame.
    static PaperCamera fromViewport(const Viewport *viewport);
};

// projectToPaper: the paper point of every world point the camera sees
// (points behind a perspective camera, or beyond 1e20, are dropped), in order.
void projectToPaper(const PaperCamera &camera, const std::vector<glm::dvec3> &points, QList<QPointF> &out);

// parseVisibilityFactors: a visibility attribute's JSON object as a table
// from key to factor (non-numbers count 1); anything else gives an empty table.
QHash<QString, double> parseVisibilityFactors(const QString &text);

// visibilityFactor: the factor the table gives the target's id (1 when the
// target is null or not listed).
double visibilityFactor(const DocumentObject *target, const QHash<QString, double> &table);

// projectViewportLineArt: the hidden-line edges baked by the view, projected
// with the viewport's own camera onto its paper frame (on worker threads).
// Smooth edges count where they are silhouettes for that camera.
ViewportLineArt projectViewportLineArt(Viewport3D *view, Viewport *viewport);

// Viewport3DSource: the never-shown 3D view that sheet viewports of source
// kind "3d" render through: their pictures, their line art and the scope of
// what they show. Restricts the hidden scene to what a viewport's category
// tables let it show for exactly one rebuild. GUI thread only.
class Viewport3DSource : public QObject, public Viewport3DRenderSource
{
    Q_OBJECT

public:
    explicit Viewport3DSource(QObject *parent = nullptr);
    ~Viewport3DSource() override;

    void setCanvasView(QObject *view);
    void setDocument(Document *document);
    void setDocumentStore(DocumentStore *store);
    [[nodiscard]] Viewport3D *hiddenView() const { return view; }

    QImage renderImage(Viewport *viewport, const QSize &size) override;
    ViewportLineArt computeLineArt(Viewport *viewport) override;
    ViewportScopeSnapshot computeScopeSnapshot(Viewport *viewport) override;
    QWidget *createCameraEditor(Viewport *viewport, QWidget *parent, Canvas2DView *fallbackCanvas,
                                const ViewportCameraEditHooks &hooks) override;
    QSet<UniqueId> hiddenObjectIds(Viewport *viewport) const;

private:
    Viewport3D *view = nullptr;
    QObject *canvasView = nullptr;
};

} // namespace Vorn
