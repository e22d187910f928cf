#include "library/DataTagStylePropagation.h"

#include "scene/data/Asset.h"
#include "scene/data/Attribute.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/Document.h"

namespace Vorn {

QList<DataTagInstance *> dataTagInstancesOfStyle(Document *document, const Asset *style)
{
    QList<DataTagInstance *> tags;
    if (!document || !style)
        return tags;
    const UniqueId id = style->id();
    for (const auto &owned : document->objects()) {
        auto *tag = qobject_cast<DataTagInstance *>(owned.get());
        if (tag && tag->styleLink().targetId() == id)
            tags.append(tag);
    }
    return tags;
}

bool refreshDataTagFromStyle(Document *document, DataTagInstance *tag)
{
    if (!document || !tag || !document->hasOpenTransaction())
        return false;
    Asset *style = tag->style();
    const Attribute *built = tag->attribute(QStringLiteral("BuiltStyleRevision"));
    if (!style || (built && built->value().toInt() == style->tagStyleRevisionAttribute().get()))
        return false;
    tag->rebuild(document);
    return true;
}

int propagateDataTagStyle(Document *document, Asset *style)
{
    if (!document || !style || !document->hasOpenTransaction())
        return 0;
    style->tagStyleRevisionAttribute().set(style->tagStyleRevisionAttribute().get() + 1);
    int changed = 0;
    for (DataTagInstance *tag : dataTagInstancesOfStyle(document, style))
        changed += refreshDataTagFromStyle(document, tag) ? 1 : 0;
    return changed;
}

} // namespace Vorn
