#pragma once

#include "tools/DrawingTool.h"

#include "scene/data/UniqueId.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

// GrowingPathTool: the common part of the tools that draw one path object
// point by point. The object goes into the document with its second point
// ("Draw <name>") and grows in place: every further click is its own step
// ("Extend <name>"), a click on the first point closes it ("Close <name>").
// A double click, a tool switch or the path's removal end it as drawn.
class GrowingPathTool : public DrawingTool
{
    Q_OBJECT

public:
    void placePoint(QPointF point, Document *document) override;
    bool mouseDoubleClickEvent(QMouseEvent *event, QPointF point, Document *document) override;
    void objectRemoved(const UniqueId &id) override;
    void resetPoints() override;
    // The path still growing by further clicks (null once it is ended).
    [[nodiscard]] UniqueId growingPathId() const { return m_current ? m_currentId : UniqueId(); }

protected:
    GrowingPathTool(QString pathName, QObject *parent);

    // A new, empty path object of the tool's class.
    virtual SceneObject2D *createPath(Document *document) const = 0;
    // The path's points, relative to its location.
    virtual std::vector<glm::dvec3> pathPoints(const SceneObject2D *path) const = 0;
    // Stores `points` (relative to the location), the last of them new.
    virtual void setPathPoints(SceneObject2D *path, const std::vector<glm::dvec3> &points) const = 0;
    // Stops growing the path; `finish` ends the object as drawn.
    void forget(bool finish);

    QString m_pathName;
    bool m_armed = false;
    SceneObject2D *m_current = nullptr;
    UniqueId m_currentId;
};

} // namespace Vorn
