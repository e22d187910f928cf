#pragma once

#include "scene/data/StageParameters.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace Vorn {

// Pure builders that turn plan outlines and a few numbers into meshes of
// generated objects: prisms and their edge lines for extruded composites, and the
// slab, legs, railings and facade of a stage piece. Outlines are plan points in
// scene units, closed ones without the first point repeated; triangle lists hold
// three points per triangle wound counter-clockwise seen from outside, segment
// lists two points per segment. Degenerate input gives an empty result. No state:
// safe on any thread.

// RailingSide: the side of a deck an edge belongs to, by its outward normal;
// front is the side facing +y.
enum class RailingSide : qint32 { Front = 0, Back = 1, Left = 2, Right = 3 };

// deckOutline: "Triangular", "Circular" (an ellipse of max(segments, 3) points)
// or, for every other name, a rectangle; never narrower than 500 either way.
// Counter-clockwise, centred on the origin.
QList<QPointF> deckOutline(const QString &shape, double width, double depth, int segments);

// extrudeOutlineTriangles: walls of the outline from baseZ up by `height` (a
// negative height extrudes downwards), plus top and bottom caps when closed.
std::vector<glm::dvec3> extrudeOutlineTriangles(const QList<QPointF> &outline, double baseZ, double height,
                                                bool closed);
// extrudeOutlineEdges: top and bottom edges of every segment, then a vertical
// edge at every vertex where the outline turns by more than 20 degrees.
std::vector<glm::dvec3> extrudeOutlineEdges(const QList<QPointF> &outline, double baseZ, double height, bool closed);
// tubeBetween: appends a capped 12-sided tube (48 triangles).
void tubeBetween(std::vector<glm::dvec3> &triangles, const glm::dvec3 &start, const glm::dvec3 &end, double radius);

// appendBoxMesh: a hexahedron from its eight corners (0..3 the lower ring
// counter-clockwise seen from above, 4..7 the upper ring over them): the faces
// 0 3 2 1, 4 5 6 7, 0 1 5 4, 2 3 7 6, 1 2 6 5, 3 0 4 7 as two triangles each
// (36 points), and the twelve edges 0-1 1-2 2-3 3-0 4-5 5-6 6-7 7-4 0-4 1-5 2-6
// 3-7 (24 points). Hoist bodies and speaker cabinets are such boxes.
void appendBoxMesh(const std::array<glm::dvec3, 8> &corners, std::vector<glm::dvec3> &triangles,
                   std::vector<glm::dvec3> &edges);

std::vector<glm::dvec3> deckSlabTriangles(const StageParameters &parameters);
std::vector<glm::dvec3> deckSlabEdges(const StageParameters &parameters);
std::vector<glm::dvec3> legTriangles(const StageParameters &parameters);
std::vector<glm::dvec3> railingTriangles(const StageParameters &parameters);
std::vector<glm::dvec3> facadeTriangles(const StageParameters &parameters);
std::vector<glm::dvec3> facadeEdges(const StageParameters &parameters);

// outlineShoelaceSum: the sum of the cross products of consecutive points
// (wrapping); twice the outline's signed area, positive counter-clockwise.
double outlineShoelaceSum(const QList<QPointF> &outline);
// outlineOrientation: +1 when the shoelace sum is >= 0 (or the outline is
// empty), else -1.
int outlineOrientation(const QList<QPointF> &outline);
// outwardEdgeNormal: (dy, -dx) / |b - a| * factor; (0, 0) for a degenerate edge.
QPointF outwardEdgeNormal(QPointF a, QPointF b, double factor);
RailingSide railingSideOfNormal(QPointF normal);
// distanceToOutline: the distance from the point to the closed outline; the
// largest finite double for an empty outline.
double distanceToOutline(const QList<QPointF> &outline, QPointF point);

} // namespace Vorn
