#pragma once

// Only for .cpp files: pulls in the private QRhi header.
#include <QtGui/private/qrhi_p.h>

namespace Vorn {

// releaseRhiObject: deletes a QRhi resource at once and nulls the pointer;
// a null pointer is fine.
template <typename T>
inline void releaseRhiObject(T *&object)
{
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
