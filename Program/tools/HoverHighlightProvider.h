#pragma once

#include <QObject>
#include <QPainterPath>

namespace Vorn {

// HoverHighlightProvider: the interface of tools that highlight the outline
// of what lies under the pointer (the 2D and 3D boolean tools). The views tell
// the tool the object under the pointer and draw the path it answers, the 3D
// viewport at the given height. Holds no data; always a tool's second base.
class HoverHighlightProvider
{
public:
    virtual ~HoverHighlightProvider();
    // The outline in document coordinates; empty for nothing.
    virtual QPainterPath hoverPath() const = 0;
    virtual double hoverElevation() const;
    // The document object under the pointer, or none; the tool announces a change.
    virtual void setHoverObject(QObject *object) = 0;
};

} // namespace Vorn

Q_DECLARE_INTERFACE(Vorn::HoverHighlightProvider, "Vorn.HoverHighlightProvider")
