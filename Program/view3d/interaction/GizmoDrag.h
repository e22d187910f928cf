#pragma once

#include <QString>

#include <glm/vec3.hpp>

#include <functional>

namespace Vorn {

class Document;
class TransformTool;

// closestAxisParameter: the parameter s along the axis line P + s a of its
// point closest to the ray O + t d (a and d unit length); false when the two
// run parallel (|(a.d)^2 - 1| < 1e-9). The gizmo, the face tool and the
// move drag's axis inference share it.
bool closestAxisParameter(const glm::dvec3 &point, const glm::dvec3 &axis, const glm::dvec3 &origin,
                          const glm::dvec3 &direction, double *parameter);

// GizmoDrag: the geometry of a gizmo or move drag in document space: which
// handle, the axis and centre, and the start value the drag measures from
// (an axis parameter, a plane hit, a start direction or a distance). The
// transforms and their one undo step belong to the transform tool.
//
// Kinds: 1 move along an axis, 2 move in the plane normal to the axis,
// 3 rotate about the axis, 4 scale along an axis, 5 scale uniformly.
class GizmoDrag
{
public:
    using SnapCallback = std::function<double(double)>;
    using PlaneCallback = std::function<glm::dvec3(const glm::dvec3 &)>;

    // begin: refuses without a document, tool or kind, while a drag runs, or
    // when the start geometry is degenerate; otherwise opens the tool's step.
    bool begin(TransformTool *tool, const QString &handle, int kind, const glm::dvec3 &axis,
               const glm::dvec3 &centre, const glm::dvec3 &rayOrigin, const glm::dvec3 &rayDirection,
               const QString &undoText, Document *document, int axisIndex, int modifiers);
    // drag: the live transform for the ray (typed values win when present).
    void drag(const glm::dvec3 &rayOrigin, const glm::dvec3 &rayDirection, const SnapCallback &snap,
              const PlaneCallback &plane);
    // applyTyped: the tool's typed values for this kind, else the last ray.
    void applyTyped();
    void commit(Document *document);
    void cancel(Document *document);

    [[nodiscard]] bool active() const { return m_tool != nullptr; }
    [[nodiscard]] int kind() const { return m_kind; }
    [[nodiscard]] const QString &handle() const { return m_handle; }
    [[nodiscard]] TransformTool *tool() const { return m_tool; }
    [[nodiscard]] const glm::dvec3 &axis() const { return m_axis; }
    [[nodiscard]] const glm::dvec3 &centre() const { return m_centre; }

    // axisParameter: the parameter along the axis line (through the centre)
    // of its point closest to the ray; false when they are parallel.
    static bool axisParameter(const glm::dvec3 &centre, const glm::dvec3 &axis, const glm::dvec3 &origin,
                              const glm::dvec3 &direction, double *parameter);
    // planeHit: where the ray meets the plane through the centre normal to the axis.
    static bool planeHit(const glm::dvec3 &centre, const glm::dvec3 &axis, const glm::dvec3 &origin,
                         const glm::dvec3 &direction, glm::dvec3 *hit);

private:
    void applyRay();
    void reset();

    TransformTool *m_tool = nullptr;
    Document *m_document = nullptr;
    QString m_handle;
    int m_kind = 0;
    int m_axisIndex = -1;
    glm::dvec3 m_axis{0.0, 0.0, 1.0};
    glm::dvec3 m_centre{0.0};
    double m_startParameter = 0.0;
    glm::dvec3 m_startHit{0.0};
    double m_startDistance = 0.0;
    glm::dvec3 m_rayOrigin{0.0};
    glm::dvec3 m_rayDirection{0.0, 0.0, -1.0};
    bool m_haveRay = false;
    SnapCallback m_snap;
    PlaneCallback m_plane;
};

} // namespace Vorn
