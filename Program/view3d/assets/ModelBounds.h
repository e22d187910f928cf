#pragma once

#include <QByteArray>
#include <QString>
#include <QVector3D>

namespace Vorn {

// ModelBounds: the axis-aligned box of a model in its own coordinates and
// units as stored in its file (metres with y up for glTF); all zero and not
// valid when no point contributed.
struct ModelBounds
{
    bool valid = false;
    QVector3D min;
    QVector3D max;
};

// ModelBoundsAccumulator: the box being grown by the bounds readers; a point
// with a coordinate that is not finite is left out.
struct ModelBoundsAccumulator
{
    float min[3] = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    float max[3] = {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    int count = 0;

    void add(float x, float y, float z);
    [[nodiscard]] ModelBounds result() const;
};

// modelFileBounds: the box of a glTF, GLB, OBJ, STL or 3DS file (extension
// without the dot, any case) read without building a mesh; any other
// extension, empty or unreadable bytes give the invalid box. Silent, bounded
// by the given bytes, and free of shared state.
[[nodiscard]] ModelBounds modelFileBounds(const QByteArray &bytes, const QString &extension);

// gltfAccessorBounds: the box of a .gltf or .glb from its POSITION accessors'
// declared min and max carried through the scene's node tree; falls back to
// the full GLB read when the declared bounds give nothing.
[[nodiscard]] ModelBounds gltfAccessorBounds(const QByteArray &bytes);

// scan3dsBounds: grows the box by the vertex lists in a run of 3DS chunks at
// the given nesting depth (nothing at depth 33 or deeper).
void scan3dsBounds(const unsigned char *data, qint64 length, ModelBoundsAccumulator &box, int depth);

} // namespace Vorn
