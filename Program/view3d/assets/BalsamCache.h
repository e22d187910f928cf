#pragma once

#include "view3d/assets/ModelBounds.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;
class QThreadPool;

namespace Vorn {

// BalsamJob: what a background conversion hands back to the GUI thread.
struct BalsamJob
{
    bool ok = false;
    QString error;
    QString qmlPath;
    QStringList meshFiles;
    ModelBounds bounds;
    qint64 elapsedNs = 0;
};

// BalsamCache: the process-wide store of model assets converted into Qt Quick
// 3D asset folders (a generated component and its ".mesh" files), one folder
// per key inside one temporary folder that is removed at shutdown, plus the
// model's box per key. Converts on demand through the converter program (in
// this process only when the program is missing), from a pool of its own
// (announced by assetConverted) or the calling thread in synchronous mode.
// A key whose conversion failed is never converted again in this process.
// GUI thread only; only the conversion job runs elsewhere, on copies.
class BalsamCache : public QObject
{
    Q_OBJECT

public:
    enum RequestResult : int { Ready = 0, Pending = 1, Failed = 2, NoSource = 3 };

    static BalsamCache *instance();
    ~BalsamCache() override;

    // request: Ready from the tables, or converts (the provider is called at
    // most once, only when a conversion starts). An empty extension is "glb".
    int request(const QString &key, const QString &extension, const std::function<QByteArray()> &bytes);
    // requestSync: request on the calling thread whatever the mode; a key whose
    // background job runs answers Pending without waiting.
    int requestSync(const QString &key, const QString &extension, const std::function<QByteArray()> &bytes);
    // seed: writes an already converted model (relative path → contents) into
    // the key's folder and records its ".qml"; false when none was written.
    bool seed(const QString &key, const QHash<QString, QByteArray> &files);

    [[nodiscard]] QString qmlPath(const QString &key) const { return m_converted.value(key); }
    // assetDir: the key's folder (not created here); empty for an empty key or
    // when the temporary folder is unusable.
    [[nodiscard]] QString assetDir(const QString &key);
    [[nodiscard]] QString convertedFilePath(const QString &key, const QString &relativePath);
    [[nodiscard]] QStringList meshFiles(const QString &key);

    [[nodiscard]] bool hasBounds(const QString &key) const { return m_boundsByKey.contains(key); }
    [[nodiscard]] ModelBounds bounds(const QString &key) const { return m_boundsByKey.value(key); }
    void setBounds(const QString &key, const ModelBounds &bounds);

    [[nodiscard]] bool isPending(const QString &key) const { return m_pending.contains(key); }
    [[nodiscard]] bool hasPendingConversions() const { return !m_pending.isEmpty(); }
    [[nodiscard]] bool isSynchronous() const { return m_synchronous; }
    void setSynchronous(bool on) { m_synchronous = on; }

    // clear: forgets every table and removes the temporary folder; the mode stays.
    void clear();

    // conversionThreadCount: the pool size for an ideal thread count: 1 up to
    // 3, else half of it.
    [[nodiscard]] static int conversionThreadCount(int idealThreadCount);

Q_SIGNALS:
    void assetConverted(const QString &assetId);

private:
    BalsamCache();
    void onJobFinished(const QString &key, const BalsamJob &job);

    QHash<QString, QString> m_converted;
    QHash<QString, ModelBounds> m_boundsByKey;
    QSet<QString> m_pending;
    QSet<QString> m_failed;
    bool m_synchronous = false;
    std::unique_ptr<QTemporaryDir> m_tempDir;
    bool m_tempDirTried = false;
    QThreadPool *m_pool = nullptr;
};

} // namespace Vorn
