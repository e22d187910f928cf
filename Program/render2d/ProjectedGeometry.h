#pragma once

#include <QColor>
#include <QList>

namespace Vorn {

// ProjectedVertex: one point of projected 3D art in plan coordinates; z is
// the height (larger is nearer the viewer looking down) and orders the
// drawing in depth.
struct ProjectedVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// ProjectedGeometry: the projection of 3D content seen from above, attached to
// a renderable (Renderable2D::ProjectedGeometry): the faces as triangles in
// one fill colour and opacity, and the drawn lines, each with its own width
// (pixels), colour and weight. Strong lines are the outlines, silhouettes and
// contours; the selection outline follows them. Shared between the producer
// and the renderable, hence held through a shared pointer.
struct ProjectedGeometry
{
    struct Line
    {
        ProjectedVertex start;
        ProjectedVertex end;
        float width = 1.0f;
        QColor colour;
        bool strong = false;
    };

    QList<ProjectedVertex> vertices;
    QList<quint32> indices;
    QColor fillColour;
    double fillOpacity = 1.0;
    QList<Line> lines;

    bool hasContent() const { return !indices.isEmpty() || !lines.isEmpty(); }
};

} // namespace Vorn
