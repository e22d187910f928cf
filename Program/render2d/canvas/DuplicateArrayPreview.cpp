#include "render2d/canvas/DuplicateArrayPreview.h"

#include "scene/data/Document.h"

#include <QtGlobal>

#include <memory>

namespace Vorn {

DuplicateArrayPreview *DuplicateArrayPreview::instance()
{
    static std::unique_ptr<DuplicateArrayPreview> preview(new DuplicateArrayPreview());
    return preview.get();
}

void DuplicateArrayPreview::setPreview(Document *doc, const QList<Entry> &list)
{
    const bool sameDocument = (document && document == doc) || (!document && !doc);
    if (sameDocument && entries.size() == list.size()) {
        bool equal = true;
        for (qsizetype i = 0; i < list.size() && equal; ++i) {
            const Entry &a = entries[i];
            const Entry &b = list[i];
            equal = a.sourceId == b.sourceId && a.transform == b.transform
                    && qFuzzyCompare(a.elevationDelta + 1.0, b.elevationDelta + 1.0);
        }
        if (equal)
            return;
    }
    document = doc;
    entries = list;
    emit changed();
}

void DuplicateArrayPreview::clear()
{
    if (!document && entries.isEmpty())
        return;
    document = nullptr;
    if (entries.isDetached())
        entries.resize(0);
    else
        entries = {};
    emit changed();
}

} // namespace Vorn
