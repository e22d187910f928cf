#pragma once

#include "render2d/GroupViewProvider.h"
#include "scene/data/UniqueId.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <glm/vec3.hpp>

namespace Vorn {

class DataTagInstance;
class Renderable2D;

// DataTagInstanceViewProvider: a placed data tag. Its children (copies of the
// style's drawing) are drawn by their own providers; this provider adds the
// leader to the target, a dashed red frame while the tag has lost its target,
// keeps the tag following its target (on a zero-delay timer, so several
// triggers in one event collapse into one refresh) and redraws the field texts
// when the project information changes. A move of the tag by the user inside
// a transaction re-derives its offset from the target.
class DataTagInstanceViewProvider : public GroupViewProvider
{
    Q_OBJECT

public:
    DataTagInstanceViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~DataTagInstanceViewProvider() override;

    bool frameShown() const { return m_frameShown; }
    UniqueId frameId() const { return m_frameId; }
    const QList<UniqueId> &leaderRenderableIds() const { return m_leaderRenderableIds; }
    bool refreshPending() const { return m_refreshPending; }

private Q_SLOTS:
    void onInstanceChanged();
    void onTargetChanged();
    void onViewportIndexChanged();
    void onStyleChanged();
    void onProjectInfoChanged();

private:
    DataTagInstance *instance() const;
    void rebuildLeader();
    void connectSources();
    void syncPlacement();
    void scheduleRefresh();
    void deferredRefresh();

    QList<UniqueId> m_leaderRenderableIds;
    UniqueId m_frameId;
    bool m_frameShown = false;
    bool m_refreshPending = false;
    glm::dvec3 m_cachedLocation{0.0};
    glm::dvec3 m_cachedRotation{0.0};
    QList<QMetaObject::Connection> m_sourceConnections;
};

// applyDetachedFrameStyle: the dashed red style of the frame that marks a
// detached tag; neither snapped to nor picked.
void applyDetachedFrameStyle(Renderable2D &renderable);

} // namespace Vorn
