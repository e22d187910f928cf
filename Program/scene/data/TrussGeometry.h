#pragma once

#include <QString>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

// The geometry of truss and pipe members as free functions without state: chord
// layouts of the cross-sections, the lacing between the chords, triangle and
// segment lists of chords and pipes, and the tube builders. Everything is in the
// member's own frame: x along the member, centred on the origin (-L/2 .. +L/2),
// y the width axis, z the height axis. Lengths are scene units; degenerate sizes
// (1e-9 and below) give empty results, never errors. Safe on any thread.
//
// A triangle list holds three points per triangle, wound counter-clockwise seen
// from outside; a segment list two points per segment.

// CrossSectionShape: the section of a truss seen along its length. Every integer
// outside 1..4 behaves as Square.
enum class CrossSectionShape : qint32 {
    Square = 0,
    Triangular = 1,
    Flat = 2,
    Circular = 3,
    Ladder = 4,
};

// TrussBrace: one lacing tube between two chord centre lines.
struct TrussBrace
{
    glm::dvec3 start{0.0, 0.0, 0.0};
    glm::dvec3 end{0.0, 0.0, 0.0};
    double radius = 0.0;
};

// PerpendicularFrame: two unit vectors u, v such that (u, v, d) is right-handed.
struct PerpendicularFrame
{
    glm::dvec3 u{0.0, 1.0, 0.0};
    glm::dvec3 v{0.0, 0.0, 1.0};
};

// parseCrossSectionShape: the whole word compared without regard to letter case
// with "Triangular", "Flat", "Circular" and "Ladder"; anything else is Square.
// The word is not trimmed.
CrossSectionShape parseCrossSectionShape(const QString &word);
// crossSectionShapeName: the persistent word of a shape; "Square" for every value
// outside 1..4.
QString crossSectionShapeName(int shape);
inline QString crossSectionShapeName(CrossSectionShape shape)
{
    return crossSectionShapeName(int(shape));
}

// trussChordOffsets: the chord centres (w, h) of a section of the given size.
std::vector<glm::dvec2> trussChordOffsets(int shape, double width, double height);
// perpendicularFrame: u, v across the unit direction d (reference +Z unless d is
// nearly vertical, then +X).
PerpendicularFrame perpendicularFrame(const glm::dvec3 &direction);
// trussTubeSegment: appends an n-sided tube from start to end (2n triangles, 4n
// with caps); nothing for a tube shorter than 1e-9, radius <= 1e-9 or n < 3.
void trussTubeSegment(std::vector<glm::dvec3> &triangles, const glm::dvec3 &start, const glm::dvec3 &end,
                      double radius, int sides, bool caps);
// appendRoundTube: trussTubeSegment with 24 sides and both caps.
void appendRoundTube(std::vector<glm::dvec3> &triangles, const glm::dvec3 &start, const glm::dvec3 &end, double radius);

// pipeSegments / pipeMesh: the axis and the two end circles (49 segments), and
// the capped 24-sided tube of a pipe of the given length and diameter.
std::vector<glm::dvec3> pipeSegments(double length, double diameter);
std::vector<glm::dvec3> pipeMesh(double length, double diameter);

// trussChordSegments / trussChordMesh: the chords of a truss as lines (four along
// each chord plus its end circles, or only the centre line for a chord diameter
// of 1e-9 or less) and as capped round tubes.
std::vector<glm::dvec3> trussChordSegments(int shape, double length, double width, double height,
                                           double chordDiameter);
std::vector<glm::dvec3> trussChordMesh(int shape, double length, double width, double height, double chordDiameter);
// trussBraceSegments: the Warren lacing of every face (rungs for a ladder), one
// bay per 500 mm, face by face and bay by bay from x = -L/2.
std::vector<TrussBrace> trussBraceSegments(int shape, double length, double width, double height,
                                           double chordDiameter);
// trussBraceMesh: each brace as a four-sided capped prism.
std::vector<glm::dvec3> trussBraceMesh(int shape, double length, double width, double height, double chordDiameter);
// trussMesh: chords then braces; trussWireframe: chord centre lines then braces.
std::vector<glm::dvec3> trussMesh(int shape, double length, double width, double height, double chordDiameter);
std::vector<glm::dvec3> trussWireframe(int shape, double length, double width, double height);

} // namespace Vorn
