#pragma once

#include <QHash>
#include <QMultiHash>
#include <QObject>
#include <QString>

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace Vorn {

struct GlbMeshData;

// MeshSoupCache: the process-wide cache of the triangle soups of model
// assets (three consecutive points a triangle, model coordinates), whole
// models or one converted mesh part ("meshes/<file>.mesh"). GLB and glTF
// models are read by the GLB reader, in the background on the global pool
// unless the converted-model cache is synchronous; every other format, every
// part and GLB files the reader got nothing from come from the converted
// meshes. A request that cannot be answered at once returns null, and
// soupReady follows when the soup arrives. GUI thread only; soups are
// immutable and may be read on any thread.
class MeshSoupCache : public QObject
{
    Q_OBJECT

public:
    using Soup = std::shared_ptr<const std::vector<glm::dvec3>>;
    using BytesFunction = std::function<QByteArray()>;

    enum class SoupState : int { Pending = 0, Ready = 1, Failed = 2 };
    struct SoupEntry
    {
        SoupState state = SoupState::Pending;
        QString partKey;
        Soup soup;
    };

    static MeshSoupCache *instance();

    // soupFor: the soup when it is ready now, else null. `bytes` gives the
    // asset's model bytes, called on this thread.
    Soup soupFor(const QString &assetId, const QString &extension, const QString &partKey, const BytesFunction &bytes);
    [[nodiscard]] bool isPending(const QString &assetId, const QString &partKey) const;
    // invalidate: forgets every entry of the asset (the asset changed or went).
    void invalidate(const QString &assetId);
    // clear: forgets everything and makes running background reads stale.
    void clear();

Q_SIGNALS:
    void soupReady(const QString &assetId);

private:
    MeshSoupCache();
    static QString soupKey(const QString &assetId, const QString &partKey);
    Soup buildFromConvertedMeshes(const QString &assetId, const QString &partKey);
    void onAssetConverted(const QString &assetId);
    void onGlbJobDone(const QString &assetId, const QString &extension, const QString &key, const QString &partKey,
                      const QByteArray &bytes, quint64 generation, qint64 elapsedNs, const Soup &soup);
    // Asks the converted-model cache and records the answer in the key's entry.
    Soup requestConverted(const QString &assetId, const QString &extension, const QString &key,
                          const QString &partKey, const BytesFunction &bytes, const char *pendingWord, bool fromCompletion);

    QHash<QString, SoupEntry> m_entries;
    QMultiHash<QString, QString> m_waiting;
    quint64 m_generation = 0;
};

// soupFromGlbMesh: the GLB read expanded into a soup, one point per index;
// null when the read failed or gave no point.
MeshSoupCache::Soup soupFromGlbMesh(const GlbMeshData &mesh);

} // namespace Vorn
