#pragma once

#include "scene/data/RigDropTarget.h"

#include <QObject>

#include <optional>

namespace Vorn {

// ChordSnapProvider: the interface of tools that snap to truss and pipe chords
// (the select tool and the rigging placement tools). While the state is
// engaged the canvas draws the snapped chord, and the 3D preview does the same.
// Holds no data; always a tool's second base.
class ChordSnapProvider
{
public:
    virtual ~ChordSnapProvider();
    virtual std::optional<RigChordHit> &chordSnapState() = 0;
};

} // namespace Vorn

Q_DECLARE_INTERFACE(Vorn::ChordSnapProvider, "Vorn.ChordSnapProvider")
