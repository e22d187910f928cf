#include "render2d/QuickCanvasMaterials.h"

#include <QSGGeometry>

#include <cmath>
#include <cstring>

namespace Vorn {

namespace {

QSGMaterialType quickCanvasFillType;
QSGMaterialType quickCanvasStrokeType;

// quickCanvasCompareFlags: the order of opacity classes: translucent below opaque.
int quickCanvasCompareFlags(bool mine, bool theirs)
{
    if (mine == theirs)
        return 0;
    return mine < theirs ? -1 : 1;
}

// quickCanvasCompareFloats: unordered (NaN) pairs never count as equal, so
// such materials are never merged into one batch.
int quickCanvasCompareFloats(float mine, float theirs)
{
    if (std::isnan(mine) || std::isnan(theirs))
        return 1;
    if (mine == theirs)
        return 0;
    return mine < theirs ? -1 : 1;
}

QSGMaterial::Flags quickCanvasMaterialFlags(bool opaque)
{
    QSGMaterial::Flags flags = QSGMaterial::RequiresFullMatrix;
    if (!opaque)
        flags |= QSGMaterial::Blending;
    return flags;
}

} // namespace

const QSGGeometry::AttributeSet &quickFillAttributes()
{
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 3, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 4, QSGGeometry::FloatType, QSGGeometry::ColorAttribute),
    };
    static const QSGGeometry::AttributeSet set = {2, int(sizeof(FillBatchVertex)), attributes};
    return set;
}

const QSGGeometry::AttributeSet &quickStrokeAttributes()
{
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 1, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(3, 1, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(4, 1, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(5, 4, QSGGeometry::FloatType, QSGGeometry::ColorAttribute),
        QSGGeometry::Attribute::createWithAttributeType(6, 1, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(7, 1, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(8, 1, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
    };
    static const QSGGeometry::AttributeSet set = {9, int(sizeof(QuickStrokeVertex)), attributes};
    return set;
}

QuickFillMaterial::QuickFillMaterial(bool isOpaque) : opaque(isOpaque)
{
    setFlag(quickCanvasMaterialFlags(isOpaque));
}

QSGMaterialType *QuickFillMaterial::type() const
{
    return &quickCanvasFillType;
}

QSGMaterialShader *QuickFillMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new QuickFillShader;
}

int QuickFillMaterial::compare(const QSGMaterial *other) const
{
    return quickCanvasCompareFlags(opaque, static_cast<const QuickFillMaterial *>(other)->opaque);
}

QuickStrokeMaterial::QuickStrokeMaterial(bool isOpaque) : opaque(isOpaque)
{
    setFlag(quickCanvasMaterialFlags(isOpaque));
}

QSGMaterialType *QuickStrokeMaterial::type() const
{
    return &quickCanvasStrokeType;
}

QSGMaterialShader *QuickStrokeMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new QuickStrokeShader;
}

int QuickStrokeMaterial::compare(const QSGMaterial *other) const
{
    const auto *that = static_cast<const QuickStrokeMaterial *>(other);
    if (const int c = quickCanvasCompareFlags(opaque, that->opaque))
        return c;
    if (const int c = quickCanvasCompareFloats(viewportPx[0], that->viewportPx[0]))
        return c;
    if (const int c = quickCanvasCompareFloats(viewportPx[1], that->viewportPx[1]))
        return c;
    return quickCanvasCompareFloats(zoom, that->zoom);
}

QuickFillShader::QuickFillShader()
{
    setShaderFileName(VertexStage, QStringLiteral(":/vorn_shaders/quick_fill.vert.qsb"));
    setShaderFileName(FragmentStage, QStringLiteral(":/vorn_shaders/quick_fill.frag.qsb"));
}

bool QuickFillShader::updateUniformData(RenderState &state, QSGMaterial *, QSGMaterial *)
{
    QByteArray *buffer = state.uniformData();
    bool changed = false;
    if (state.isMatrixDirty()) {
        const QMatrix4x4 m = state.combinedMatrix();
        std::memcpy(buffer->data(), m.constData(), 64);
        changed = true;
    }
    if (state.isOpacityDirty()) {
        const float opacity = state.opacity();
        std::memcpy(buffer->data() + 64, &opacity, 4);
        changed = true;
    }
    return changed;
}

QuickStrokeShader::QuickStrokeShader()
{
    setShaderFileName(VertexStage, QStringLiteral(":/vorn_shaders/quick_stroke.vert.qsb"));
    setShaderFileName(FragmentStage, QStringLiteral(":/vorn_shaders/quick_stroke.frag.qsb"));
}

bool QuickStrokeShader::updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *)
{
    QByteArray *buffer = state.uniformData();
    if (state.isMatrixDirty()) {
        const QMatrix4x4 m = state.combinedMatrix();
        std::memcpy(buffer->data(), m.constData(), 64);
    }
    const auto *material = static_cast<const QuickStrokeMaterial *>(newMaterial);
    std::memcpy(buffer->data() + 64, material->viewportPx, 8);
    std::memcpy(buffer->data() + 72, &material->zoom, 4);
    if (state.isOpacityDirty()) {
        const float opacity = state.opacity();
        std::memcpy(buffer->data() + 76, &opacity, 4);
    }
    return true;
}

} // namespace Vorn
