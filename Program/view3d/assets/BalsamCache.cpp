#include "view3d/assets/BalsamCache.h"

#include "diagnostics/PerfCounters.h"
#include "view3d/assets/BalsamRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace Vorn {

namespace {

void balsamCacheClearAtExit()
{
    BalsamCache::instance()->clear();
}

BalsamJob balsamCacheConvert(const QByteArray &bytes, const QString &extension, const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    const BalsamResult result = convertModelApart(bytes, extension, folder);
    BalsamJob job;
    job.ok = result.ok;
    job.error = result.error;
    job.qmlPath = result.qmlPath;
    job.meshFiles = result.meshFiles;
    if (job.ok)
        job.bounds = modelFileBounds(bytes, extension);
    job.elapsedNs = timer.nsecsElapsed();
    return job;
}

} // namespace

BalsamCache *BalsamCache::instance()
{
    // Never deleted: destroying it would remove the converted models that a
    // late user may still read; the post routine empties it instead.
    static BalsamCache *cache = [] {
        auto *created = new BalsamCache;
        qAddPostRoutine(balsamCacheClearAtExit);
        return created;
    }();
    return cache;
}

BalsamCache::BalsamCache() = default;

BalsamCache::~BalsamCache() = default;

int BalsamCache::conversionThreadCount(int idealThreadCount)
{
    return idealThreadCount <= 3 ? 1 : idealThreadCount / 2;
}

QString BalsamCache::assetDir(const QString &key)
{
    if (key.isEmpty())
        return {};
    if (!m_tempDirTried) {
        m_tempDirTried = true;
        m_tempDir = std::make_unique<QTemporaryDir>();
    }
    if (!m_tempDir || !m_tempDir->isValid())
        return {};
    QString name;
    name.reserve(key.size());
    for (QChar c : key) {
        const bool keep = c.unicode() < 128
            ? ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
            : c.isLetterOrNumber();
        name.append(keep ? c : QLatin1Char('_'));
    }
    return m_tempDir->path() + QLatin1Char('/') + name;
}

int BalsamCache::request(const QString &key, const QString &extension, const std::function<QByteArray()> &bytes)
{
    if (key.isEmpty())
        return NoSource;
    if (m_failed.contains(key)) {
        perf::addCount("balsam.hit.failed", 1);
        return Failed;
    }
    const auto converted = m_converted.constFind(key);
    if (converted != m_converted.constEnd()) {
        if (!converted->isEmpty() && QFileInfo::exists(*converted)) {
            perf::addCount("balsam.hit", 1);
            return Ready;
        }
        m_converted.remove(key);
    }
    if (m_pending.contains(key)) {
        perf::addCount("balsam.hit.pending", 1);
        return Pending;
    }
    const QByteArray data = bytes ? bytes() : QByteArray();
    if (data.isEmpty()) {
        perf::addCount("balsam.nosource", 1);
        return NoSource;
    }
    const QString folder = assetDir(key);
    if (folder.isEmpty())
        return NoSource;
    const QString ext = extension.isEmpty() ? QStringLiteral("glb") : extension;

    if (m_synchronous) {
        QElapsedTimer timer;
        timer.start();
        const BalsamResult result = convertModelApart(data, ext, folder);
        perf::addTiming("balsam.convert", timer.nsecsElapsed(), 1);
        if (result.ok && QFileInfo::exists(result.qmlPath)) {
            m_converted.insert(key, result.qmlPath);
            if (!m_boundsByKey.contains(key))
                m_boundsByKey.insert(key, modelFileBounds(data, ext));
            return Ready;
        }
        perf::addCount("balsam.convert.failed", 1);
        m_failed.insert(key);
        return Failed;
    }

    m_pending.insert(key);
    if (!m_pool) {
        m_pool = new QThreadPool(this);
        m_pool->setMaxThreadCount(conversionThreadCount(QThread::idealThreadCount()));
    }
    auto *watcher = new QFutureWatcher<BalsamJob>(this);
    connect(watcher, &QFutureWatcher<BalsamJob>::finished, this, [this, watcher, key] {
        watcher->deleteLater();
        onJobFinished(key, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(m_pool, balsamCacheConvert, data, ext, folder));
    return Pending;
}

void BalsamCache::onJobFinished(const QString &key, const BalsamJob &job)
{
    // A job that outlived a clear converted into a folder that is gone.
    if (!m_pending.remove(key))
        return;
    perf::addTiming("balsam.convert", job.elapsedNs, 1);
    if (job.ok && QFileInfo::exists(job.qmlPath)) {
        m_converted.insert(key, job.qmlPath);
        m_boundsByKey.insert(key, job.bounds);
        Q_EMIT assetConverted(key);
        return;
    }
    perf::addCount("balsam.convert.failed", 1);
    m_failed.insert(key);
}

int BalsamCache::requestSync(const QString &key, const QString &extension, const std::function<QByteArray()> &bytes)
{
    if (m_pending.contains(key))
        return Pending;
    const bool wasSynchronous = m_synchronous;
    m_synchronous = true;
    const int answer = request(key, extension, bytes);
    m_synchronous = wasSynchronous;
    return answer;
}

bool BalsamCache::seed(const QString &key, const QHash<QString, QByteArray> &files)
{
    if (key.isEmpty() || files.isEmpty())
        return false;
    if (m_converted.contains(key))
        return true;
    // A running conversion writes into the same folder and would replace
    // the seeded component; the seed waits for it to end instead.
    if (m_failed.contains(key) || m_pending.contains(key))
        return false;
    const QString folder = assetDir(key);
    if (folder.isEmpty())
        return false;
    QDir().mkpath(folder);
    QString chosen;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QString path = folder + QLatin1Char('/') + it.key();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            continue;
        file.write(it.value());
        file.close();
        if (it.key().endsWith(QLatin1String(".qml")) && chosen.isEmpty())
            chosen = path;
    }
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return false;
    perf::addCount("balsam.seed", 1);
    m_converted.insert(key, chosen);
    return true;
}

QString BalsamCache::convertedFilePath(const QString &key, const QString &relativePath)
{
    if (key.isEmpty() || relativePath.isEmpty())
        return {};
    const QString qml = m_converted.value(key);
    if (qml.isEmpty() || !QFileInfo::exists(qml))
        return {};
    return assetDir(key) + QLatin1Char('/') + relativePath;
}

QStringList BalsamCache::meshFiles(const QString &key)
{
    if (m_converted.value(key).isEmpty())
        return {};
    const QDir meshes(assetDir(key) + QStringLiteral("/meshes"));
    if (!meshes.exists())
        return {};
    QStringList out;
    for (const QString &name : meshes.entryList({QStringLiteral("*.mesh")}, QDir::Files, QDir::Name))
        out.append(QStringLiteral("meshes/") + name);
    return out;
}

void BalsamCache::setBounds(const QString &key, const ModelBounds &bounds)
{
    if (!key.isEmpty())
        m_boundsByKey.insert(key, bounds);
}

void BalsamCache::clear()
{
    m_converted.clear();
    m_boundsByKey.clear();
    m_pending.clear();
    m_failed.clear();
    // Jobs still running write into folders that are now gone; their
    // results find the key no longer pending and are dropped.
    m_tempDir.reset();
    m_tempDirTried = false;
}

} // namespace Vorn
