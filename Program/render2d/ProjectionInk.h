#pragma once

#include "render2d/BatchVertex.h"
#include "render2d/InkEntry.h"

#include <QtGlobal>

#include <vector>

namespace Vorn {

class Renderable2D;
struct ProjectedGeometry;

// InkGeometry: the CPU side of the projection ink batch: one fill mesh of
// faces and one stroke mesh of edges for every ink renderable, in stacking
// order, in the batched vertex formats.
struct InkGeometry
{
    std::vector<FillBatchVertex> fillVertices;
    std::vector<quint32> fillIndices;
    std::vector<StrokeBatchVertex> strokeVertices;
    std::vector<quint32> strokeIndices;
};

// InkZRange: lowest and highest projected depth of a geometry's face vertices
// and segment ends; `valid` is false when it has none (then both are 0).
struct InkZRange
{
    double min = 0.0;
    double max = 0.0;
    bool valid = false;

    void include(double z);
    void include(const InkZRange &other);
};

[[nodiscard]] InkZRange projectedZRange(const ProjectedGeometry &geometry);

// inkFaceVertexCount: the number of face vertices the ink takes from the
// geometry: 0 when its faces are skipped (no vertices, no indices or an index
// out of range), which leaves its edges drawn.
[[nodiscard]] qint32 inkFaceVertexCount(const ProjectedGeometry &geometry);

// appendInkGeometry: appends one renderable's faces and edges, placed in
// depth by the parameters. Pure: the in-place patch calls it again with the
// stored parameters and must get vertices of the same count.
void appendInkGeometry(const Renderable2D &r, const InkParameters &p, std::vector<FillBatchVertex> &fillVertices,
                       std::vector<quint32> &fillIndices, std::vector<StrokeBatchVertex> &strokeVertices,
                       std::vector<quint32> &strokeIndices);

} // namespace Vorn
