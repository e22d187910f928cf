#pragma once

#include "scene/data/UniqueId.h"

#include <QList>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace Vorn {

class Attribute;

// DocumentTransaction: one undo step. Records the first prior value and stamp of
// every attribute it changed, the objects it created and the objects it removed
// with their full state. Moved between the open slot and the stacks as an owned
// pointer, never copied.
class DocumentTransaction
{
public:
    struct AttributeSnapshot
    {
        Attribute *attribute = nullptr; // live binding; null when read back from a file
        QVariant priorValue;
        UniqueId objectId;
        QString propertyName;
        quint32 priorModified = 0;
    };

    struct CreationRecord
    {
        UniqueId objectId;
        QString typeName;
        QVariantMap fullState; // empty when recorded at addition
    };

    struct DeletionRecord
    {
        UniqueId objectId;
        QString typeName;
        QVariantMap fullState;
        UniqueId layerId;
    };

    explicit DocumentTransaction(const QString &name) : m_name(name) {}
    DocumentTransaction(const DocumentTransaction &) = delete;
    DocumentTransaction &operator=(const DocumentTransaction &) = delete;

    QString name() const { return m_name; }
    const QList<AttributeSnapshot> &snapshots() const { return m_snapshots; }
    const QList<CreationRecord> &creations() const { return m_creations; }
    const QList<DeletionRecord> &deletions() const { return m_deletions; }
    bool isEmpty() const { return m_snapshots.isEmpty() && m_creations.isEmpty() && m_deletions.isEmpty(); }

    // Keeps only the first prior value of each attribute; skips attributes of
    // objects whose creation this transaction records.
    bool recordAttributeChange(Attribute *attribute);
    void recordCreation(const UniqueId &id, const QString &typeName, const QVariantMap &fullState);
    // A deletion of an object created in this same transaction cancels its creation.
    void recordDeletion(const UniqueId &id, const QString &typeName, const QVariantMap &fullState,
                        const UniqueId &layerId);

    // The stored form: {"name", "snapshots", "creations", "deletions"}.
    QVariantMap toVariantMap() const;
    // Never fails: missing or mistyped parts read as their defaults.
    static std::unique_ptr<DocumentTransaction> fromVariantMap(const QVariantMap &map);

private:
    QString m_name;
    QList<AttributeSnapshot> m_snapshots;
    // attribute address -> its snapshot; the snapshot's object id and name confirm
    // the entry, so an address reused by a later attribute is not taken for it.
    QHash<const Attribute *, qsizetype> m_recordedAttributes;
    QList<CreationRecord> m_creations;
    QList<DeletionRecord> m_deletions;
    QSet<UniqueId> m_createdIds;
};

} // namespace Vorn
