#pragma once

// StoreLoadDump: everything a load leaves behind, as lines of text, so that two
// loads of one file can be compared line by line: each object in document order
// (id, type, every attribute in registration order with its kind, exact value and
// stamp, whether each link resolved to the object its id names), the link index
// around it, both history stacks, the saved views and frames, the library
// organisation, the embedded assets, the document's flags, and the signals and
// progress reports seen during the load.

#include "scene/data/Document.h"
#include "scene/data/LinkAttributes.h"
#include "store/DocumentStore.h"

#include "../scene/data/DocumentState.h"

#include <QObject>
#include <QStringList>

#include <algorithm>

namespace Vorn::Testing {

inline QString storeLoadDumpIds(QList<UniqueId> ids)
{
    std::sort(ids.begin(), ids.end());
    QStringList out;
    for (const UniqueId &id : ids)
        out.append(id.toString());
    return out.join(QLatin1Char(' '));
}

inline QString storeLoadDumpView(const ViewState &v)
{
    return canonical(QVariantList{v.valid, v.is3D, v.hasCam, v.cx, v.cy, v.zoom, v.rot, v.tx, v.ty, v.tz, v.yaw,
                                  v.pitch, v.dist, v.ortho});
}

// Whether a link attribute's cached object is the one its id names: "=" when it
// is, "-" for a null id or one without an object, "!" when the cache disagrees.
inline QString storeLoadDumpLinks(const Document &doc, const Attribute *attribute)
{
    const auto state = [&doc](const UniqueId &id, const DocumentObject *target) {
        const DocumentObject *named = id.isNull() ? nullptr : doc.findObject(id);
        if (target != named)
            return QLatin1Char('!');
        return named ? QLatin1Char('=') : QLatin1Char('-');
    };
    QString out;
    if (const AttributeLink *link = asLink(attribute)) {
        out.append(state(link->targetId(), link->target()));
    } else if (const AttributeLinkList *list = asLinkList(attribute)) {
        const std::vector<UniqueId> &ids = list->idList();
        for (int i = 0; i < int(ids.size()); ++i)
            out.append(state(ids[size_t(i)], list->targetAt(i)));
    }
    return out;
}

// One line per entry: backslashes and line breaks inside values are escaped.
inline QString storeLoadDumpLine(QString line)
{
    return line.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

inline QStringList storeLoadDumpDocument(const Document &doc, const DocumentStore &store)
{
    QStringList lines;
    int index = 0;
    for (const auto &object : doc.objects()) {
        lines.append(QStringLiteral("object %1 %2 %3").arg(index++).arg(object->id().toString(), object->typeName()));
        for (const Attribute *attribute : object->attributes()) {
            QString line = QStringLiteral("  %1 %2 %3 stamp %4")
                               .arg(attribute->name(), attribute->typeName(), canonical(attribute->value()))
                               .arg(attribute->modifiedStamp());
            if (attribute->family() != Attribute::Family::Plain)
                line += QStringLiteral(" links ") + storeLoadDumpLinks(doc, attribute);
            lines.append(storeLoadDumpLine(line));
        }
        lines.append(QStringLiteral("  referrers ") + storeLoadDumpIds(doc.linkIndex().referrersOf(object->id())));
        lines.append(QStringLiteral("  targets ") + storeLoadDumpIds(doc.linkIndex().targetsOf(object->id())));
    }
    for (int i = 0; const DocumentTransaction *t = doc.undoTransactionAt(i); ++i)
        lines.append(storeLoadDumpLine(QStringLiteral("undo %1 %2").arg(i).arg(canonical(t->toVariantMap()))));
    for (int i = 0; const DocumentTransaction *t = doc.redoTransactionAt(i); ++i)
        lines.append(storeLoadDumpLine(QStringLiteral("redo %1 %2").arg(i).arg(canonical(t->toVariantMap()))));
    const SavedView2D &v2 = doc.savedView2D;
    lines.append(QStringLiteral("view2D ") + canonical(QVariantList{v2.centerX, v2.centerY, v2.zoom, v2.rotation, v2.valid}));
    const SavedCamera3D &v3 = doc.savedCamera3D;
    lines.append(QStringLiteral("view3D ")
                 + canonical(QVariantList{v3.targetX, v3.targetY, v3.targetZ, v3.yaw, v3.pitch, v3.dist, v3.ortho,
                                          v3.valid}));
    for (int pane = 0; pane < 4; ++pane)
        lines.append(QStringLiteral("frame %1 %2").arg(pane).arg(storeLoadDumpView(doc.viewState(pane))));
    lines.append(QStringLiteral("split %1 render %2 modified %3 linkIndexStale %4")
                     .arg(doc.splitLayout)
                     .arg(doc.renderMode3D)
                     .arg(doc.isModified())
                     .arg(doc.linkIndexStale));
    lines.append(storeLoadDumpLine(QStringLiteral("organisation ") + store.organisation().toJson()));
    QStringList assets;
    for (const AssetRecord &record : store.assetStore().assetIds())
        assets.append(QStringList{record.id, record.type, record.name, record.mimeType}.join(QLatin1Char('|')));
    assets.sort();
    for (const QString &asset : assets)
        lines.append(storeLoadDumpLine(QStringLiteral("asset ") + asset));
    return lines;
}

// StoreLoadRecorder: the document's signals and the store's progress reports
// during a load, in the order they came.
class StoreLoadRecorder
{
public:
    StoreLoadRecorder(Document &doc, DocumentStore &store)
    {
        QObject::connect(&doc, &Document::objectAdded, &m_context, [this](DocumentObject *object) {
            lines.append(QStringLiteral("signal objectAdded ") + object->id().toString());
            QObject::connect(object, &DocumentObject::objectChanged, &m_context, [this, object] {
                lines.append(QStringLiteral("signal objectChanged ") + object->id().toString());
            });
        });
        QObject::connect(&doc, &Document::documentModified, &m_context, [this](bool modified) {
            lines.append(QStringLiteral("signal documentModified %1").arg(modified));
        });
        QObject::connect(&doc, &Document::bulkObjectsAdded, &m_context, [this](const QList<DocumentObject *> &added) {
            lines.append(QStringLiteral("signal bulkObjectsAdded %1").arg(added.size()));
        });
        QObject::connect(&doc, &Document::objectRemoved, &m_context, [this](const UniqueId &id) {
            lines.append(QStringLiteral("signal objectRemoved ") + id.toString());
        });
        QObject::connect(&doc, &Document::transactionOpened, &m_context, [this](const QString &name) {
            lines.append(QStringLiteral("signal transactionOpened ") + name);
        });
        QObject::connect(&doc, &Document::transactionCommitted, &m_context,
                         [this] { lines.append(QStringLiteral("signal transactionCommitted")); });
        store.progressCallback = [this](int phase, double fraction, const QString &caption) {
            lines.append(QStringLiteral("progress %1 %2 %3").arg(phase).arg(canonical(fraction), caption));
        };
    }

    QStringList lines;

private:
    QObject m_context; // disconnects the lambdas with the recorder
};

} // namespace Vorn::Testing
