#include "scene/data/Connection.h"

namespace Vorn {

Connection::Connection()
    : DocumentObject(nullptr)
{
    registerAttribute(&m_fromObject, QStringLiteral("FromObject"));
    registerAttribute(&m_toObject, QStringLiteral("ToObject"));
    registerAttribute(&m_connectionType, QStringLiteral("ConnectionType"));
    registerAttribute(&m_fromPoint, QStringLiteral("FromPoint"));
    registerAttribute(&m_toPoint, QStringLiteral("ToPoint"));
}

void Connection::recompute() {}

void Connection::dropLinksTo(DocumentObject *removed)
{
    DocumentObject::dropLinksTo(removed);
    if (!removed)
        return;
    const UniqueId removedId = removed->id();
    // Both ends are checked: a connection may join an object to itself.
    if (m_fromObject.targetId() == removedId)
        m_fromObject.clear();
    if (m_toObject.targetId() == removedId)
        m_toObject.clear();
}

} // namespace Vorn
