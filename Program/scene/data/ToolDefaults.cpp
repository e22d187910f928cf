#include "scene/data/ToolDefaults.h"

#include "scene/data/SceneObject2D.h"

#include <QtNumeric>

#include <type_traits>

namespace Vorn {

ToolDefaults &ToolDefaults::instance()
{
    static ToolDefaults defaults;
    return defaults;
}

void ToolDefaults::setStrokeColor(quint32 color)
{
    update(m_strokeColor, color);
}

void ToolDefaults::setStrokeWidth(double width)
{
    update(m_strokeWidth, width);
}

void ToolDefaults::setStrokeStyle(int style)
{
    update(m_strokeStyle, style);
}

void ToolDefaults::setFillColor(quint32 color)
{
    update(m_fillColor, color);
}

void ToolDefaults::setFillOpacity(double opacity)
{
    update(m_fillOpacity, opacity);
}

void ToolDefaults::setClosed(bool closed)
{
    update(m_closed, closed);
}

template <typename T>
void ToolDefaults::update(T &slot, T value)
{
    // Doubles compare fuzzily (relative 1e-12), the rest exactly.
    if constexpr (std::is_floating_point_v<T>) {
        if (qFuzzyCompare(slot, value))
            return;
    } else if (slot == value) {
        return;
    }
    slot = value;
    Q_EMIT changed();
}

void ToolDefaults::applyTo(SceneObject2D *object, bool withClosed) const
{
    if (!object)
        return;
    StrokeFillAttributes &group = object->strokeFill();
    group.strokeColor.set(qint32(m_strokeColor));
    group.strokeWidth.set(m_strokeWidth);
    group.strokeStyle.set(m_strokeStyle);
    group.fillColor.set(qint32(m_fillColor));
    group.fillOpacity.set(m_fillOpacity);
    if (withClosed)
        group.isClosed.set(m_closed);
}

} // namespace Vorn
