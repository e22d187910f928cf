#include "render2d/canvas/AlignDistributePreview.h"

#include "scene/data/Document.h"

#include <memory>

namespace Vorn {

AlignDistributePreview *AlignDistributePreview::instance()
{
    static std::unique_ptr<AlignDistributePreview> preview(new AlignDistributePreview());
    return preview.get();
}

void AlignDistributePreview::setPreview(Document *doc, const QHash<UniqueId, glm::dvec3> &planned)
{
    bool update = (document && document != doc) || (!document && doc);
    if (!update && !positions.isSharedWith(planned)) {
        if (positions.size() != planned.size()) {
            update = true;
        } else {
            for (auto it = planned.constBegin(); it != planned.constEnd() && !update; ++it) {
                const auto found = positions.constFind(it.key());
                // NaN differs from everything, itself included.
                update = found == positions.constEnd() || !(found->x == it->x) || !(found->y == it->y)
                         || !(found->z == it->z);
            }
        }
    }
    if (!update)
        return;
    document = doc;
    positions = planned;
    emit changed();
}

} // namespace Vorn
