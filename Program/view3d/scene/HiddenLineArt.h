#pragma once

#include <QColor>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

namespace MeshLineArt {
struct Options;
struct Topology;
} // namespace MeshLineArt

// HlEdge: one edge of a hidden-line art that may ever be drawn.
struct HlEdge
{
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::int32_t face0 = -1;
    std::int32_t face1 = -1;
    float fade = 1.0f;
    float widthScale = 1.0f;
    bool smooth = false;
    bool openA = false;
    bool openB = false;
    std::int32_t kind = 0;
};

// Viewport3DHlAssetArt: the camera-independent edge list of one mesh, shared
// by every placement that shows the mesh; never changed once built.
class Viewport3DHlAssetArt
{
public:
    std::shared_ptr<const MeshLineArt::Topology> topology;
    std::vector<HlEdge> edges;
    double diagonal = 0.0;

    // build: classifies the soup's edges and keeps the drawable ones: smooth
    // shared edges whose faces differ by 0.1 degree or more, boundaries,
    // contours, and creases faded in from `creaseFadeStart` to the contour
    // angle. Free ends are marked.
    static std::shared_ptr<Viewport3DHlAssetArt> build(const std::vector<glm::dvec3> &soup,
                                                       const MeshLineArt::Options &options, double creaseFadeStart);
};

// HlArtPlacement: an art placed in the world.
struct HlArtPlacement
{
    std::shared_ptr<const Viewport3DHlAssetArt> art;
    glm::dmat4 matrix{1.0};
    double diagonalScale = 1.0;
    double normalScale = 1.0;
};

// HlPart: one hidden-line part of a bake entry: an art with its look.
struct HlPart
{
    HlArtPlacement placement;
    QColor color;
    double strokeWidthPx = 1.0;
    double opacity = 1.0;
    bool snapSilhouette = false;
    bool skipSmooth = false;
};

// isClosedSoup: every edge of the soup (points quantised to 0.01 units) is
// used equally often in both directions; soups of at most 11 points, or not
// made of whole triangles, are not closed.
bool isClosedSoup(const std::vector<glm::dvec3> &soup);

// soupSignedVolume: the signed volume of a soup about its first point
// (positive for a closed surface wound outward).
double soupSignedVolume(const std::vector<glm::dvec3> &soup);

} // namespace Vorn
