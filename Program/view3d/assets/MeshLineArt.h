#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn::MeshLineArt {

// Options: how a triangle soup's edges are classified. The smooth angle is
// in radians, the contour angle in degrees; points closer than the weld
// tolerance (the larger of the extra tolerance and a millionth of the soup's
// size) become one vertex. The last three fields and the two flags belong to
// line-art consumers that this build does not have; they are carried as given.
struct Options
{
    double smoothAngle = 0.0;
    bool flagA = false;
    bool flagB = false;
    int reserved0 = 12;
    double reserved1 = 100.0;
    int reserved2 = 1024;
    double contourAngle = 85.0;
    double extraTolerance = 0.0;
};

// Edge kinds: boundary (one face, or more than two), contour (normals apart
// by the contour angle or more), crease (in between).
enum EdgeKind : std::int32_t { Boundary = 0, Contour = 1, Crease = 2 };

struct Edge
{
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::int32_t face0 = -1;
    std::int32_t face1 = -1;
    std::int32_t kind = Boundary;
    float dihedral = 0.0f; // degrees
    bool smooth = false;
};

// Topology: the welded vertices of a soup, its valid faces with unit normals,
// every shared edge once and the bounds of the welded points.
struct Topology
{
    std::vector<glm::dvec3> vertices;
    std::vector<glm::dvec3> faceNormals;
    std::vector<std::uint32_t> faces; // three vertex indices per face
    std::vector<Edge> edges;
    double contourAngle = 85.0;
    glm::dvec3 boundsMin{0.0};
    glm::dvec3 boundsMax{0.0};
};

// buildTopology: welds the soup (three points per triangle), keeps triangles
// whose welded corners are distinct and whose area is not zero, and classifies
// every edge. Never fails: a soup of fewer than three points gives an empty
// topology.
std::shared_ptr<Topology> buildTopology(const std::vector<glm::dvec3> &soup, const Options &options);

} // namespace Vorn::MeshLineArt
