#pragma once

// Only for .cpp files: pulls in the private QRhi header.
#include <QtGui/private/qrhi_p.h>

namespace Vorn {

// RhiResourceOwner: tells whether a resource still has its QRhi (a QRhi that
// goes away leaves its leftover resources without one, and QRhi's own
// deferred release does not check for that).
struct RhiResourceOwner : QRhiResource
{
    static bool alive(const QRhiResource *resource) { return resource->*(&RhiResourceOwner::m_rhi) != nullptr; }
};

// releaseRhiObject: releases a QRhi resource and nulls the pointer; a null
// pointer is fine. Outside a frame the resource is deleted at once; inside
// one, at the end of the frame: the frame's resource update batch may still
// name it (an upload queued into a buffer that the same frame then replaces),
// and the batch only runs when the pass begins. A resource whose QRhi is
// gone is deleted at once.
template <typename T>
inline void releaseRhiObject(T *&object)
{
    if (object && RhiResourceOwner::alive(object))
        object->deleteLater();
    else
        delete object;
    object = nullptr;
}

// releaseRhiObjects: releaseRhiObject of each, in the order given.
template <typename... T>
inline void releaseRhiObjects(T *&...objects)
{
    (releaseRhiObject(objects), ...);
}

} // namespace Vorn
