#pragma once

#include "render2d/GroupViewProvider.h"
#include "scene/data/UniqueId.h"

#include <QList>

namespace Vorn {

// AnnotationViewProvider: a note, drawn by its box and text children; on every
// change it lays them out again and redraws the leader (for bubble and arrow
// shapes) from the annotation's leader attributes.
class AnnotationViewProvider : public GroupViewProvider
{
    Q_OBJECT

public:
    AnnotationViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~AnnotationViewProvider() override;

    const QList<UniqueId> &leaderRenderableIds() const { return m_leaderRenderableIds; }

private:
    void rebuildLeader();

    QList<UniqueId> m_leaderRenderableIds;
};

} // namespace Vorn
