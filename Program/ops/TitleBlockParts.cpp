#include "ops/TitleBlockParts.h"

#include "scene/data/Asset.h"
#include "scene/data/Document.h"

namespace Vorn::Ops {

Asset *newTitleBlockPart(Document *document)
{
    if (!document)
        return nullptr;
    document->openTransaction(QStringLiteral("New Title Block Part"));
    auto *asset = document->createObject<Asset>();
    asset->nameAttribute().set(QStringLiteral("Title Block Part"));
    asset->isTitleBlockPartAttribute().set(true);
    document->commitTransaction();
    return asset;
}

} // namespace Vorn::Ops
