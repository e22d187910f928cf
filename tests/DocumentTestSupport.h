#pragma once

// Small helpers shared by tests that look at a document's contents.

#include "scene/data/Document.h"

#include <QList>

namespace Vorn::Testing {

// The document's objects of class T, in document order.
template <typename T>
QList<T *> objectsOf(const Document &document)
{
    QList<T *> out;
    for (const auto &o : document.objects()) {
        if (auto *t = qobject_cast<T *>(o.get()))
            out.append(t);
    }
    return out;
}

} // namespace Vorn::Testing
