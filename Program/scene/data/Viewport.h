#pragma once

#include "scene/data/SceneObject2D.h"
#include "scene/data/UniqueId.h"

#include <QPointF>
#include <QSet>

namespace Vorn {

// Viewport: a sheet viewport that shows part of the model on a sheet. Its 2D
// source is the model around "SourceCenter" at the scale 1 : "SourceScale"
// (model length per paper length), placed on the sheet by its own placement.
// It also keeps the index of the model objects it currently shows, which tells
// dimensions and data tags picked through it whether their ends still see their
// objects. The index is runtime state, never saved: whoever draws the viewport
// fills it, and every change of it is announced by visibleObjectIndexChanged.
class Viewport : public SceneObject2D
{
    Q_OBJECT

public:
    Viewport();
    ~Viewport() override;

    QString typeName() const override;

    // modelToSheet: the sheet point where the model point is shown: minus
    // "SourceCenter", divided by "SourceScale" (0 or less counts as 1), then
    // through the viewport's placement. sheetToModel is its inverse.
    QPointF modelToSheet(QPointF model) const;
    QPointF sheetToModel(QPointF sheet) const;

    // Whether `id` is listed in the current visible-object index; false for a null
    // id, before any index was set and while the index is invalidated.
    bool visibleIndexContains(const UniqueId &id) const;
    // The ids of the current visible-object index in their text order (the
    // index keeps none of its own); empty while the index is not current.
    QList<UniqueId> visibleObjectIds() const;
    // Replaces the index and makes it current.
    void setVisibleIndex(const QSet<UniqueId> &ids);
    // Marks the index out of date (the model or the crop changed) until it is set again.
    void invalidateVisibleIndex();

    AttributeFloat &sourceScaleAttribute() { return m_sourceScale; }
    AttributeVector &sourceCenterAttribute() { return m_sourceCenter; }
    const AttributeFloat &sourceScaleAttribute() const { return m_sourceScale; }
    const AttributeVector &sourceCenterAttribute() const { return m_sourceCenter; }

Q_SIGNALS:
    void visibleObjectIndexChanged();

private:
    double effectiveSourceScale() const;

    AttributeFloat m_sourceScale;
    AttributeVector m_sourceCenter;
    QSet<UniqueId> m_visibleIndex;
    bool m_visibleIndexValid = false;
};

} // namespace Vorn
