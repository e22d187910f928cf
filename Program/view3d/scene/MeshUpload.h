#pragma once

namespace Vorn {

class EdgeQuadAccum;
class MeshBuffer3D;
class SceneGeometry3D;

// uploadMeshBuffer3D: hands a buffer to a geometry item as triangles or
// lines; a buffer without indices clears it; a null item is left alone.
void uploadMeshBuffer3D(SceneGeometry3D *geometry, const MeshBuffer3D &buffer, bool lines);

// uploadEdgeQuads: the same for hidden-line edge quads.
void uploadEdgeQuads(SceneGeometry3D *geometry, const EdgeQuadAccum &quads);

} // namespace Vorn
