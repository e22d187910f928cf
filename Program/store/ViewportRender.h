#pragma once

#include "store/CachedPicture.h"

#include <QRectF>
#include <QSet>
#include <QString>

namespace Vorn {

// ViewportRender: the cached picture of one sheet viewport with the state it was
// drawn for. The viewport's view provider composes stateKey and the id sets and
// accepts the picture only while its current state key is equal; the store keeps
// them unchanged. fromFile marks entries read from the project file and is never
// written.
class ViewportRender : public CachedPicture
{
public:
    // The picture as RGBA8888, decoded from the PNG bytes on first use.
    QImage image() { return decoded(true); }

    QString stateKey;
    QRectF sourceRect;
    QSet<QString> visibleIds;
    QSet<QString> dependencyIds;
    bool fromFile = false;
};

} // namespace Vorn
