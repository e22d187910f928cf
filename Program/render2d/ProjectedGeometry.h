#pragma once

#include <QColor>
#include <QList>

namespace Vorn {

// ProjectedVertex: one point of projected 3D line art; z is the projected
// depth (larger is nearer the viewer).
struct ProjectedVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// ProjectedSegment: one edge of projected line art with its own width and
// colour. selectionEdge marks the edges the selection outline should follow.
struct ProjectedSegment
{
    ProjectedVertex a;
    ProjectedVertex b;
    float widthPx = 1.0f;
    QColor colour;
    bool selectionEdge = false;
};

// ProjectedGeometry: the hidden-line projection of 3D content attached to a
// renderable (faces as triangles, edges as segments). Shared between the
// producer and the renderable, hence held through a shared pointer.
struct ProjectedGeometry
{
    QList<ProjectedVertex> vertices;
    QList<quint32> indices;
    QColor fillColor;
    double fillAlpha = 1.0;
    QList<ProjectedSegment> segments;

    bool hasContent() const { return !indices.isEmpty() || !segments.isEmpty(); }
};

} // namespace Vorn
