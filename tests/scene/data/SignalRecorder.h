#pragma once

// SignalRecorder: connects every signal of a Document, and objectChanged of every
// object it is shown, into one ordered event log of short texts such as
// "added:a", "aboutToRemove:a", "removed:a", "layer:null", "changed:b",
// "undone:Edit". Objects are named by their Label (their id text when it is empty);
// removed ids are named by the label last seen for them.

#include "scene/data/Document.h"
#include "scene/data/DocumentObject.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Vorn::Testing {

class SignalRecorder
{
public:
    explicit SignalRecorder(Document &doc) : m_doc(doc)
    {
        QObject::connect(&doc, &Document::transactionOpened, &m_context,
                         [this](const QString &name) { log(QStringLiteral("opened:") + name); });
        QObject::connect(&doc, &Document::transactionCommitted, &m_context, [this] { log(QStringLiteral("committed")); });
        QObject::connect(&doc, &Document::transactionAborted, &m_context, [this] { log(QStringLiteral("aborted")); });
        QObject::connect(&doc, &Document::undone, &m_context,
                         [this](const QString &name) { log(QStringLiteral("undone:") + name); });
        QObject::connect(&doc, &Document::redone, &m_context,
                         [this](const QString &name) { log(QStringLiteral("redone:") + name); });
        QObject::connect(&doc, &Document::objectAdded, &m_context, [this](DocumentObject *obj) {
            watch(obj);
            log(QStringLiteral("added:") + nameOf(obj));
        });
        QObject::connect(&doc, &Document::bulkObjectsAdded, &m_context, [this](const QList<DocumentObject *> &objects) {
            QStringList names;
            for (DocumentObject *obj : objects) {
                watch(obj);
                names.append(nameOf(obj));
            }
            log(QStringLiteral("bulk:") + names.join(QLatin1Char(',')));
        });
        QObject::connect(&doc, &Document::aboutToRemoveObject, &m_context, [this](DocumentObject *obj) {
            remember(obj);
            log(QStringLiteral("aboutToRemove:") + nameOf(obj));
        });
        QObject::connect(&doc, &Document::objectRemoved, &m_context, [this](const UniqueId &id) {
            log(QStringLiteral("removed:") + m_names.value(id, id.toString()));
        });
        QObject::connect(&doc, &Document::documentModified, &m_context, [this](bool modified) {
            log(modified ? QStringLiteral("modified:true") : QStringLiteral("modified:false"));
        });
        QObject::connect(&doc, &Document::activeDesignLayerChanged, &m_context,
                         [this](DocumentObject *obj) { log(QStringLiteral("layer:") + nameOf(obj)); });
        QObject::connect(&doc, &Document::activeObjectTypeChanged, &m_context,
                         [this](DocumentObject *obj) { log(QStringLiteral("type:") + nameOf(obj)); });
        QObject::connect(&doc, &Document::activeDepartmentChanged, &m_context,
                         [this](DocumentObject *obj) { log(QStringLiteral("dept:") + nameOf(obj)); });
        QObject::connect(&doc, &Document::activeContainerChanged, &m_context,
                         [this](DocumentObject *obj) { log(QStringLiteral("container:") + nameOf(obj)); });
        for (const auto &obj : doc.objects())
            watch(obj.get());
    }

    // Records objectChanged of this object from now on (once per object instance).
    void watch(DocumentObject *obj)
    {
        if (!obj || m_watched.contains(obj))
            return;
        m_watched.insert(obj);
        remember(obj);
        QObject::connect(obj, &DocumentObject::objectChanged, &m_context,
                         [this, obj] { log(QStringLiteral("changed:") + nameOf(obj)); });
        QObject::connect(obj, &QObject::destroyed, &m_context, [this, obj] { m_watched.remove(obj); });
    }

    const QStringList &events() const { return m_events; }
    void clear()
    {
        m_events.clear();
        m_replay.clear();
    }
    // Replay-flag state seen by each event, in step with events().
    const QList<bool> &replayFlags() const { return m_replay; }

private:
    void remember(DocumentObject *obj) { m_names.insert(obj->id(), nameOf(obj)); }
    static QString nameOf(DocumentObject *obj)
    {
        if (!obj)
            return QStringLiteral("null");
        const QString label = obj->label();
        return label.isEmpty() ? obj->id().toString() : label;
    }
    void log(const QString &event)
    {
        m_events.append(event);
        m_replay.append(m_doc.replaying);
    }

    Document &m_doc;
    QObject m_context;
    QStringList m_events;
    QList<bool> m_replay;
    QHash<UniqueId, QString> m_names;
    QSet<DocumentObject *> m_watched;
};

} // namespace Vorn::Testing
