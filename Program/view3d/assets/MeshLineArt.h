#pragma once

#include <QList>

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vorn::MeshLineArt {

// Line art of triangle soups for technical drawings, in two stages:
// buildTopology welds a soup, finds its shared edges and classifies them by
// dihedral angle (optionally with curvature isolines and vertex normals);
// buildFromTopology chooses the lines seen along one view direction, with an
// ink strength, and on request splits them into visible and hidden runs
// against the mesh's own front faces. Pure computation on values: no state,
// reentrant, nothing reported (bad geometry only gives less art).
// Hidden-line removal works in the x–y plane with depth along z: callers
// look along (0, 0, −1) and transform the soup into that frame first.

// LineKind: an edge's class and a segment's kind.
enum LineKind : std::int32_t { Silhouette = 0, Contour = 1, Crease = 2, Hidden = 3 };

// The lowest floor of the fade of smooth silhouettes.
constexpr double k_silhouetteMinStrength = 0.35;

struct Options
{
    double smoothAngle = 0.0;       // radians
    bool hiddenLineRemoval = false;
    bool emitHidden = false;
    std::int32_t minSamples = 12;
    double samplePitch = 100.0;     // scene units per occlusion sample
    std::int32_t maxSamples = 1024;
    double contourAngleDeg = 85.0;
    double isolineSpacingDeg = 0.0; // 0 or less: no isolines
    bool cullBackFacingEdges = false;
    bool vertexNormals = false;
    bool snapSilhouettes = false;
};

struct Edge
{
    std::uint32_t vertex0 = 0;
    std::uint32_t vertex1 = 0;
    std::int32_t face0 = -1;
    std::int32_t face1 = -1;
    LineKind kind = Silhouette;
    float angleDeg = 0.0f;
    bool smooth = false;
    bool isoline = false;
};

struct Topology
{
    std::vector<glm::dvec3> positions;
    std::vector<glm::dvec3> faceNormals;
    std::vector<std::uint8_t> faceValid;
    std::vector<std::uint32_t> faceIndices;
    std::vector<glm::dvec3> vertexNormals;
    std::size_t faceCount = 0;
    double weldEps = 1e-4;
    double contourAngleDeg = 85.0;
    glm::dvec3 boundsMin{0.0};
    glm::dvec3 boundsMax{0.0};
    std::vector<Edge> edges;
};

struct Segment
{
    glm::dvec3 start{0.0};
    glm::dvec3 end{0.0};
    LineKind kind = Silhouette;
    double angleDeg = 0.0;
    double strength = 1.0;
};

// OcclusionGrid: occluder triangles (x, y in plan, z a depth growing toward
// the viewer) bucketed into at most 128 × 128 cells.
class OcclusionGrid
{
public:
    OcclusionGrid(std::vector<glm::dvec3> triangles, double bias);
    // isOccluded: some occluder covers (x, y) nearer than depth + bias.
    [[nodiscard]] bool isOccluded(double x, double y, double depth) const;

private:
    std::vector<glm::dvec3> m_triangles;
    double m_bias = 0.0;
    std::vector<std::vector<std::int32_t>> m_cells;
    std::int32_t m_cellsPerAxis = 0;
    double m_minX = 0.0, m_minY = 0.0, m_maxX = 0.0, m_maxY = 0.0;
    double m_cellWidth = 0.0, m_cellHeight = 0.0;
};

[[nodiscard]] Topology buildTopology(const std::vector<glm::dvec3> &soup, const Options &options);
// viewDir points from the eye into the scene: a face faces the viewer when
// its normal · viewDir < 0.
[[nodiscard]] QList<Segment> buildFromTopology(const Topology &topology, const glm::dvec3 &viewDir,
                                               const Options &options);
[[nodiscard]] QList<Segment> lineArt(const std::vector<glm::dvec3> &soup, const glm::dvec3 &viewDir,
                                     const Options &options);
// frontFacingTriangles: the triangles whose normal points against dir.
[[nodiscard]] std::vector<glm::dvec3> frontFacingTriangles(const std::vector<glm::dvec3> &soup, const glm::dvec3 &dir);

} // namespace Vorn::MeshLineArt
