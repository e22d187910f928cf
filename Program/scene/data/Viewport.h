#pragma once

#include "scene/data/SceneObject2D.h"
#include "scene/data/UniqueId.h"

#include <QSet>

namespace Vorn {

// Viewport: a sheet viewport that shows part of the model on a sheet. For now it
// only keeps the index of the model objects it currently shows, which tells
// dimensions picked through it whether their ends still see their objects. The
// index is runtime state, never saved: whoever draws the viewport fills it.
class Viewport : public SceneObject2D
{
    Q_OBJECT

public:
    Viewport();
    ~Viewport() override;

    QString typeName() const override;

    // Whether `id` is listed in the current visible-object index; false for a null
    // id, before any index was set and while the index is invalidated.
    bool visibleIndexContains(const UniqueId &id) const;
    // Replaces the index and makes it current.
    void setVisibleIndex(const QSet<UniqueId> &ids);
    // Marks the index out of date (the model or the crop changed) until it is set again.
    void invalidateVisibleIndex();

private:
    QSet<UniqueId> m_visibleIndex;
    bool m_visibleIndexValid = false;
};

} // namespace Vorn
