#include "tools/GrowingPathTool.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject2D.h"

#include <cmath>

namespace Vorn {

GrowingPathTool::GrowingPathTool(QString pathName, QObject *parent)
    : DrawingTool(parent)
    , m_pathName(std::move(pathName))
{
}

void GrowingPathTool::placePoint(QPointF p, Document *document)
{
    if (!m_armed) {
        m_armed = true;
        return;
    }
    if (!document)
        return;
    if (!m_current) {
        document->openTransaction(QStringLiteral("Draw ") + m_pathName);
        SceneObject2D *path = createPath(document);
        m_current = path;
        m_currentId = path->id();
        applyDefaults(path, true);
        const QPointF m = (anchorPoint + p) / 2.0;
        path->locationAttribute().set(m.x(), m.y(), 0.0);
        setPathPoints(path, {glm::dvec3(anchorPoint.x() - m.x(), anchorPoint.y() - m.y(), 0.0),
                             glm::dvec3(p.x() - m.x(), p.y() - m.y(), 0.0)});
        document->commitTransaction();
        Q_EMIT objectInserted(path);
        return;
    }
    const glm::dvec3 location = m_current->locationAttribute().get();
    std::vector<glm::dvec3> points = pathPoints(m_current);
    if (points.size() >= 2) {
        const QPointF first(location.x + points.front().x, location.y + points.front().y);
        if (std::hypot(p.x() - first.x(), p.y() - first.y()) < 1e-5) {
            document->openTransaction(QStringLiteral("Close ") + m_pathName);
            m_current->strokeFill().isClosed.set(true);
            document->commitTransaction();
            forget(true);
            return;
        }
    }
    document->openTransaction(QStringLiteral("Extend ") + m_pathName);
    points.emplace_back(p.x() - location.x, p.y() - location.y, 0.0);
    setPathPoints(m_current, points);
    document->commitTransaction();
}

void GrowingPathTool::forget(bool finish)
{
    m_current = nullptr;
    m_currentId = UniqueId();
    m_armed = false;
    if (finish)
        finishObject();
}

bool GrowingPathTool::mouseDoubleClickEvent(QMouseEvent *, QPointF, Document *)
{
    forget(true);
    return true;
}

void GrowingPathTool::objectRemoved(const UniqueId &id)
{
    DrawingTool::objectRemoved(id);
    if (m_current && id == m_currentId)
        forget(true);
}

void GrowingPathTool::resetPoints()
{
    forget(false);
}

} // namespace Vorn
