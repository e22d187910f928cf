#pragma once

#include <QList>
#include <QObject>

namespace Vorn {

// disconnectAll: ends every connection of the list and empties it; for the
// windows and panels that rewire themselves to whatever they follow now.
inline void disconnectAll(QList<QMetaObject::Connection> &connections)
{
    for (const QMetaObject::Connection &connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
}

} // namespace Vorn
