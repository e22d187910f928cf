#pragma once

#include <memory>
#include <vector>

namespace Vorn {

// ProjectedPlanArt: the holder of the plan art that 2D providers draw. Art
// made from a model asset's mesh is converted from the shared projected line
// art of the 3D model asset code; the 2D providers only read it.
class ProjectedPlanArt
{
public:
    // Art: one mesh (or outline) seen from above, in the part's own frame:
    // edge segments as point pairs (x, y, z each, so six numbers a segment) and
    // filled faces as triangles (nine numbers each). The z values order faces
    // and edges by height.
    struct Art
    {
        std::vector<double> edgePoints;
        std::vector<double> fillTriangles;
        int faceCount = 0;
        // Whether the art's edges mark the outline the selection follows.
        bool edgesAreOutline = true;
        // One entry per edge when the art knows its line kinds: 1 for the
        // strong lines (outlines, silhouettes, contours), 0 for the thin ones
        // (creases, isolines). Empty: every edge is drawn alike.
        std::vector<unsigned char> edgeStrong;

        bool isEmpty() const { return edgePoints.empty() && faceCount == 0 && fillTriangles.empty(); }
    };
};

// ProjectedArtPart: one shared art with its plan placement: it is turned by
// (cosine, sine) and then moved by (offsetX, offsetY); offsetZ lifts it.
struct ProjectedArtPart
{
    std::shared_ptr<const ProjectedPlanArt::Art> art;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double offsetZ = 0.0;
    double cosine = 1.0;
    double sine = 0.0;

    bool isEmpty() const { return !art || art->isEmpty(); }
};

} // namespace Vorn
