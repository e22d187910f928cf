#pragma once

#include "render2d/BatchVertex.h"

#include <QSGMaterial>
#include <QSGMaterialShader>

class QSGGeometry;

namespace Vorn {

// QuickStrokeVertex: a stroke vertex of the Qt Quick canvas (56 bytes): the
// baked stroke layout plus the dash style, because one scene-graph node holds
// strokes of every dash style.
struct QuickStrokeVertex
{
    float segA[2] = {0.0f, 0.0f}; // world units; the scene-graph position attribute
    float segB[2] = {0.0f, 0.0f};
    float endSel = 0.0f;
    float side = 0.0f;
    float arc = 0.0f;              // world units from the subpath start
    float vcolor[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // straight alpha
    float vHalfWidthPx = 0.0f;
    float vDepth = 0.0f;           // painter-order depth in [0, 1]
    float vDash = 0.0f;            // Renderable2D::StrokeDash
};

static_assert(sizeof(QuickStrokeVertex) == 56, "the quick stroke shaders read 56-byte vertices");
static_assert(sizeof(FillBatchVertex) == 28, "the quick fill shaders read 28-byte vertices");

// quickFillAttributes / quickStrokeAttributes: the scene-graph attribute sets
// of the two vertex formats; attribute 0 is the position in both.
const QSGGeometry::AttributeSet &quickFillAttributes();
const QSGGeometry::AttributeSet &quickStrokeAttributes();

// QuickFillMaterial: material of the canvas's batched fill nodes. Colour,
// opacity and depth come with every vertex, so materials only tell opaque
// from translucent nodes. Requires the full matrix: the shaders compute depth
// from the untouched clip position.
class QuickFillMaterial : public QSGMaterial
{
public:
    explicit QuickFillMaterial(bool opaque);

    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode renderMode) const override;
    int compare(const QSGMaterial *other) const override;

    bool opaque = true;
};

// QuickStrokeMaterial: material of the batched stroke nodes; also carries the
// viewport size and zoom that widen strokes and lay out dashes in pixels. The
// canvas item refreshes both every frame.
class QuickStrokeMaterial : public QSGMaterial
{
public:
    explicit QuickStrokeMaterial(bool opaque);

    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode renderMode) const override;
    int compare(const QSGMaterial *other) const override;

    float viewportPx[2] = {1.0f, 1.0f};
    float zoom = 1.0f;
    bool opaque = true;
};

// QuickFillShader: writes the matrix and opacity when the scene graph says
// they changed.
class QuickFillShader : public QSGMaterialShader
{
public:
    QuickFillShader();
    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial) override;
};

// QuickStrokeShader: also writes the viewport size and zoom of the material,
// every time, since they follow the camera rather than the scene graph.
class QuickStrokeShader : public QSGMaterialShader
{
public:
    QuickStrokeShader();
    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *oldMaterial) override;
};

} // namespace Vorn
