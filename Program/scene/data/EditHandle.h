#pragma once

#include <QPointF>

namespace Vorn {

// EditHandle: one vertex-edit handle of a 2D object, in the object's local coordinates.
struct EditHandle
{
    int index = 0;             // what moveHandle and removeVertex take for this handle
    QPointF position;
    bool removable = false;    // whether removeVertex would accept it
};

} // namespace Vorn
