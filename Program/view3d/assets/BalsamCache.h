#pragma once

#include "view3d/assets/ModelBounds.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QTemporaryDir;

namespace Vorn {

// BalsamCache: the process-wide conversion of model assets into Qt Quick 3D
// components (a generated QML file and native meshes in a folder per asset
// key), done by Qt's asset converter in a child process, plus a cache of
// model bounds. Created on first use on the GUI thread; GUI thread only.
// With the synchronous flag a conversion runs to its end inside request.
class BalsamCache : public QObject
{
    Q_OBJECT

public:
    enum Answer : int { Ready = 0, Pending = 1, Failed = 2, NoSource = 3 };

    static BalsamCache *instance();
    ~BalsamCache() override;

    void setSynchronous(bool on) { m_synchronous = on; }
    [[nodiscard]] bool synchronous() const { return m_synchronous; }

    // request: the state of the key's conversion, starting one when there is
    // none (the source is asked for the bytes only then).
    int request(const QString &key, const QString &extension, const std::function<QByteArray()> &source);
    [[nodiscard]] bool isInFlight(const QString &key) const { return m_inFlight.contains(key); }
    [[nodiscard]] bool nothingInFlight() const { return m_inFlight.isEmpty(); }
    [[nodiscard]] QString qmlPathFor(const QString &key) const { return m_qmlPaths.value(key); }
    // folderFor: the key's folder under the cache's temporary directory, the
    // key with every ASCII character other than letters, digits and "-"
    // replaced by "_"; empty for an empty key.
    [[nodiscard]] QString folderFor(const QString &key);

    [[nodiscard]] bool hasBounds(const QString &key) const { return m_bounds.contains(key); }
    [[nodiscard]] ModelBounds cachedBounds(const QString &key) const { return m_bounds.value(key); }
    void storeBounds(const QString &key, const ModelBounds &bounds) { m_bounds.insert(key, bounds); }

    // converterPath: the converter executable this cache starts.
    static QString converterPath();

Q_SIGNALS:
    void assetConverted(const QString &key);

private:
    BalsamCache();
    bool startConversion(const QString &key, const QString &folder, const QString &sourceFile);
    void finishConversion(const QString &key, const QString &folder, bool processOk);

    bool m_synchronous = false;
    std::unique_ptr<QTemporaryDir> m_root;
    QSet<QString> m_inFlight;
    QSet<QString> m_failed;
    QHash<QString, QString> m_qmlPaths;
    QHash<QString, ModelBounds> m_bounds;
};

} // namespace Vorn
