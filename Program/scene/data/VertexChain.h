#pragma once

#include "scene/data/EditHandle.h"

#include <QLineF>
#include <QList>
#include <QPointF>

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace Vorn {

class AttributeVectorList;

// Vertex chains: the vertex-edit rules that polylines and splines share. A chain
// is a list of local vertices, open or closed. Its handles are the vertices; its
// edges are the chords between neighbours, the closing one counted only beyond
// two vertices; a vertex can be removed while a closed chain keeps three and an
// open one two. Edits keep each vertex's z and write through the recording
// setter; a refused edit changes nothing.

QList<EditHandle> vertexChainHandles(const std::vector<glm::dvec3> &vertices, bool closed);
int vertexChainEdgeCount(std::size_t count, bool closed);
QList<QLineF> vertexChainEdges(const std::vector<glm::dvec3> &vertices, bool closed);
// Whether a chain of `count` vertices may lose one.
bool vertexChainRemovable(std::size_t count, bool closed);
bool vertexChainMoveHandle(AttributeVectorList &vertices, int index, QPointF position);
bool vertexChainMoveEdge(AttributeVectorList &vertices, bool closed, int edge, QPointF newStart, QPointF newEnd);

} // namespace Vorn
