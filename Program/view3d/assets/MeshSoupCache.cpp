#include "view3d/assets/MeshSoupCache.h"

#include "diagnostics/PerfCounters.h"
#include "view3d/assets/BalsamCache.h"
#include "view3d/assets/GlbReader.h"
#include "view3d/assets/QssgMeshReader.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThreadPool>

namespace Vorn {

namespace {

bool meshSoupCacheDiagnostics()
{
    static const bool on = qEnvironmentVariableIntValue("VORN_PLACEMENT_DIAG") != 0;
    return on;
}

} // namespace

// traceSoupPlacement: one "[placement-diag]" line of the soup stage.
void traceSoupPlacement(const QString &assetId, const char *cacheWord, qint64 elapsedNs, qint64 vertexCount)
{
    if (!meshSoupCacheDiagnostics())
        return;
    qInfo().noquote() << QStringLiteral("[placement-diag] stage=soup asset=%1 cache=%2 ms=%3 triangles=%4")
                             .arg(assetId, QLatin1String(cacheWord), QString::number(double(elapsedNs) / 1e6, 'f', 3))
                             .arg(vertexCount / 3);
}

MeshSoupCache::Soup soupFromGlbMesh(const GlbMeshData &mesh)
{
    if (!mesh.ok || mesh.indices.empty())
        return nullptr;
    auto soup = std::make_shared<std::vector<glm::dvec3>>();
    soup->reserve(mesh.indices.size());
    const size_t vertexCount = mesh.positions.size() / 3;
    for (uint32_t index : mesh.indices) {
        if (index >= vertexCount)
            continue;
        soup->emplace_back(mesh.positions[3 * size_t(index)], mesh.positions[3 * size_t(index) + 1],
                           mesh.positions[3 * size_t(index) + 2]);
    }
    if (soup->empty())
        return nullptr;
    return soup;
}

MeshSoupCache *MeshSoupCache::instance()
{
    static MeshSoupCache *cache = new MeshSoupCache;
    return cache;
}

MeshSoupCache::MeshSoupCache()
{
    connect(BalsamCache::instance(), &BalsamCache::assetConverted, this, &MeshSoupCache::onAssetConverted);
}

QString MeshSoupCache::soupKey(const QString &assetId, const QString &partKey)
{
    return assetId + QLatin1Char('|') + partKey;
}

MeshSoupCache::Soup MeshSoupCache::soupFor(const QString &assetId, const QString &extension, const QString &partKey,
                                           const BytesFunction &bytes)
{
    if (assetId.isEmpty())
        return nullptr;
    const QString ext = extension.isEmpty() ? QStringLiteral("glb") : extension;
    const QString key = soupKey(assetId, partKey);
    const auto found = m_entries.constFind(key);
    if (found != m_entries.constEnd()) {
        switch (found->state) {
        case SoupState::Ready:
            perf::addCount("meshsoup.hit", 1);
            return found->soup;
        case SoupState::Pending:
            perf::addCount("meshsoup.hit.pending", 1);
            traceSoupPlacement(assetId, "pending", 0, 0);
            return nullptr;
        case SoupState::Failed:
            perf::addCount("meshsoup.hit.failed", 1);
            traceSoupPlacement(assetId, "failed", 0, 0);
            return nullptr;
        }
    }
    const bool gltf = ext.compare(QLatin1String("glb"), Qt::CaseInsensitive) == 0
        || ext.compare(QLatin1String("gltf"), Qt::CaseInsensitive) == 0;
    if (partKey.isEmpty() && gltf) {
        if (!bytes)
            return nullptr;
        const QByteArray data = bytes();
        if (data.isEmpty())
            return nullptr;
        if (BalsamCache::instance()->isSynchronous()) {
            QElapsedTimer timer;
            timer.start();
            const Soup soup = soupFromGlbMesh(parseGlbMesh(data));
            if (soup) {
                const qint64 ns = timer.nsecsElapsed();
                perf::addTiming("meshsoup.build.glb", ns, 1);
                perf::addCount("meshsoup.triangles", qint64(soup->size() / 3));
                traceSoupPlacement(assetId, "glb-miss", ns, qint64(soup->size()));
                m_entries.insert(key, SoupEntry{SoupState::Ready, QString(), soup});
                return soup;
            }
            // Nothing readable as GLB (a .gltf text, say): the conversion may read it.
            return requestConverted(assetId, ext, key, partKey, [data] { return data; }, "balsam-pending", false);
        }
        m_entries.insert(key, SoupEntry{SoupState::Pending, QString(), nullptr});
        const quint64 generation = m_generation;
        // The cache is never destroyed, so the job may post back to it.
        MeshSoupCache *self = this;
        QThreadPool::globalInstance()->start([self, assetId, ext, key, partKey, data, generation] {
            QElapsedTimer timer;
            timer.start();
            const Soup soup = soupFromGlbMesh(parseGlbMesh(data));
            const qint64 ns = timer.nsecsElapsed();
            QMetaObject::invokeMethod(self, [self, assetId, ext, key, partKey, data, generation, ns, soup] {
                self->onGlbJobDone(assetId, ext, key, partKey, data, generation, ns, soup);
            }, Qt::QueuedConnection);
        });
        traceSoupPlacement(assetId, "glb-pending", 0, 0);
        return nullptr;
    }
    return requestConverted(assetId, ext, key, partKey, bytes, "balsam-pending", false);
}

MeshSoupCache::Soup MeshSoupCache::requestConverted(const QString &assetId, const QString &extension,
                                                    const QString &key, const QString &partKey,
                                                    const BytesFunction &bytes, const char *pendingWord,
                                                    bool fromCompletion)
{
    const int answer = BalsamCache::instance()->request(assetId, extension, bytes);
    if (answer == BalsamCache::NoSource) {
        m_entries.remove(key);
        return nullptr;
    }
    SoupEntry &entry = m_entries[key];
    entry.partKey = partKey;
    entry.soup.reset();
    if (answer == BalsamCache::Pending) {
        entry.state = SoupState::Pending;
        m_waiting.insert(assetId, key);
        if (!fromCompletion)
            traceSoupPlacement(assetId, pendingWord, 0, 0);
        return nullptr;
    }
    if (answer == BalsamCache::Failed) {
        entry.state = SoupState::Failed;
        return nullptr;
    }
    QElapsedTimer timer;
    timer.start();
    const Soup soup = buildFromConvertedMeshes(assetId, partKey);
    const qint64 ns = timer.nsecsElapsed();
    perf::addTiming("meshsoup.build.mesh", ns, 1);
    SoupEntry &built = m_entries[key];
    if (!soup) {
        built.state = SoupState::Failed;
        return nullptr;
    }
    perf::addCount("meshsoup.triangles", qint64(soup->size() / 3));
    traceSoupPlacement(assetId, fromCompletion ? "mesh-fallback" : "mesh-miss", ns, qint64(soup->size()));
    built.state = SoupState::Ready;
    built.soup = soup;
    if (fromCompletion)
        Q_EMIT soupReady(assetId);
    return soup;
}

void MeshSoupCache::onGlbJobDone(const QString &assetId, const QString &extension, const QString &key,
                                 const QString &partKey, const QByteArray &bytes, quint64 generation, qint64 elapsedNs,
                                 const Soup &soup)
{
    if (generation != m_generation)
        return;
    const auto found = m_entries.find(key);
    if (found == m_entries.end() || found->state != SoupState::Pending)
        return;
    if (soup) {
        perf::addTiming("meshsoup.build.glb", elapsedNs, 1);
        perf::addCount("meshsoup.triangles", qint64(soup->size() / 3));
        traceSoupPlacement(assetId, "glb-async", elapsedNs, qint64(soup->size()));
        found->state = SoupState::Ready;
        found->soup = soup;
        Q_EMIT soupReady(assetId);
        return;
    }
    m_entries.erase(found);
    requestConverted(assetId, extension, key, partKey, [bytes] { return bytes; }, "balsam-pending", true);
}

void MeshSoupCache::onAssetConverted(const QString &assetId)
{
    const QList<QString> keys = m_waiting.values(assetId);
    if (keys.isEmpty())
        return;
    m_waiting.remove(assetId);
    bool anyReady = false;
    for (const QString &key : keys) {
        const auto found = m_entries.find(key);
        if (found == m_entries.end())
            continue;
        QElapsedTimer timer;
        timer.start();
        const Soup soup = buildFromConvertedMeshes(assetId, found->partKey);
        perf::addTiming("meshsoup.build.mesh", timer.nsecsElapsed(), 1);
        if (soup) {
            perf::addCount("meshsoup.triangles", qint64(soup->size() / 3));
            found->state = SoupState::Ready;
            found->soup = soup;
            anyReady = true;
        } else {
            found->state = SoupState::Failed;
            found->soup.reset();
        }
    }
    if (anyReady)
        Q_EMIT soupReady(assetId);
}

MeshSoupCache::Soup MeshSoupCache::buildFromConvertedMeshes(const QString &assetId, const QString &partKey)
{
    BalsamCache *converted = BalsamCache::instance();
    std::vector<glm::dvec3> all;
    if (!partKey.isEmpty()) {
        const QString path = converted->convertedFilePath(assetId, partKey);
        if (path.isEmpty())
            return nullptr;
        all = readQssgMesh(path);
    } else {
        const QString folder = converted->assetDir(assetId);
        if (folder.isEmpty())
            return nullptr;
        const QDir meshes(folder + QStringLiteral("/meshes"));
        for (const QFileInfo &file : meshes.entryInfoList({QStringLiteral("*.mesh")}, QDir::Files, QDir::Name)) {
            const std::vector<glm::dvec3> part = readQssgMesh(file.absoluteFilePath());
            all.insert(all.end(), part.begin(), part.end());
        }
    }
    if (all.empty())
        return nullptr;
    return std::make_shared<const std::vector<glm::dvec3>>(std::move(all));
}

bool MeshSoupCache::isPending(const QString &assetId, const QString &partKey) const
{
    const auto found = m_entries.constFind(soupKey(assetId, partKey));
    return found != m_entries.constEnd() && found->state == SoupState::Pending;
}

void MeshSoupCache::invalidate(const QString &assetId)
{
    if (assetId.isEmpty())
        return;
    const QString prefix = assetId + QLatin1Char('|');
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it.key().startsWith(prefix))
            it = m_entries.erase(it);
        else
            ++it;
    }
    m_waiting.remove(assetId);
}

void MeshSoupCache::clear()
{
    ++m_generation;
    m_entries.clear();
    m_waiting.clear();
}

} // namespace Vorn
