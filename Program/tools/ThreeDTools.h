#pragma once

#include "tools/DrawingTool.h"

#include <glm/vec3.hpp>

namespace Vorn {

class SceneObject;

// The small tools of the 3D viewport. They do not read mouse events
// themselves (except the primitives tool, a drawing tool fed by the viewport's
// work-plane drawing): the viewport picks and calls their operations.

// ConnectionsTool: "Connections". Two picks of objects of the same object type
// link them end to end with one "end-to-end" connection ("Connect Objects").
class ConnectionsTool : public Tool
{
    Q_OBJECT

public:
    explicit ConnectionsTool(QObject *parent = nullptr);

    int surface() const override { return 1; }
    void deactivate() override;
    // The status text of the pick: "Select second object", "Connected", or why not.
    QString pickObject(SceneObject *object, Document *document);
    void clearFirstPick();
    // The key point of the object nearest to `target`, in its local frame (z 0);
    // its bounds' centre when it has none.
    static glm::dvec3 anchorPoint(SceneObject *object, QPointF target);

private:
    UniqueId m_firstPick;
};

// Primitives3DTool: "3D Primitives". Two points on the working plane make a box
// (a rectangle with a height), a cylinder (a circle with a height) or a sphere.
class Primitives3DTool : public DrawingTool
{
    Q_OBJECT

public:
    enum Mode { Box = 0, Cylinder = 1, Sphere = 2 };

    explicit Primitives3DTool(QObject *parent = nullptr);

    int surface() const override { return 1; }
    QList<ToolInsertionMode> insertionModes() const override;
    void placePoint(QPointF point, Document *document) override;
    void resetPoints() override;
    QLineF previewLine() const override { return QLineF(); }
    QPainterPath previewPath() const override;

private:
    bool m_firstPlaced = false;
    QPointF m_first;
};

// SetOriginTool: "Set Origin" in 3D. Moves a mesh object's, push/pull solid's
// or group's origin to a picked world point ("Move pivot": the geometry stays),
// or moves its geometry so that the picked point sits on the origin ("Move
// mesh"), in one step "Set Origin". Parametric and flat objects are refused.
class SetOriginTool : public Tool
{
    Q_OBJECT

public:
    explicit SetOriginTool(QObject *parent = nullptr);

    int surface() const override { return 1; }
    void pickOrigin(SceneObject *object, const glm::dvec3 &worldPoint, Document *document);

    bool meshMode = false;
};

// WorkingPlanesTool: "Working Planes". No behaviour of its own: while it is
// active the 3D viewport lets the user place the working plane on a face.
class WorkingPlanesTool : public Tool
{
    Q_OBJECT

public:
    explicit WorkingPlanesTool(QObject *parent = nullptr);
    int surface() const override { return 1; }
};

} // namespace Vorn
