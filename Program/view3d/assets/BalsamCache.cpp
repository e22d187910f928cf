#include "view3d/assets/BalsamCache.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace Vorn {

namespace {

QString balsamCacheFindQml(const QString &folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.qml")}, QDir::Files, QDir::Name);
    return files.isEmpty() ? QString() : files.first().absoluteFilePath();
}

} // namespace

BalsamCache *BalsamCache::instance()
{
    static BalsamCache *cache = new BalsamCache;
    return cache;
}

BalsamCache::BalsamCache() = default;
BalsamCache::~BalsamCache() = default;

QString BalsamCache::converterPath()
{
    const QString fromQt = QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/balsam");
    if (QFileInfo::exists(fromQt))
        return fromQt;
    return QStringLiteral("/usr/lib/qt6/bin/balsam");
}

QString BalsamCache::folderFor(const QString &key)
{
    if (key.isEmpty())
        return {};
    if (!m_root)
        m_root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vorn-models-XXXXXX"));
    if (!m_root->isValid())
        return {};
    QString name;
    name.reserve(key.size());
    for (QChar c : key) {
        const bool ascii = c.unicode() < 128;
        name.append(!ascii || c.isLetterOrNumber() || c == QLatin1Char('-') ? c : QLatin1Char('_'));
    }
    return m_root->path() + QLatin1Char('/') + name;
}

int BalsamCache::request(const QString &key, const QString &extension, const std::function<QByteArray()> &source)
{
    if (key.isEmpty())
        return NoSource;
    const QString qml = m_qmlPaths.value(key);
    if (!qml.isEmpty() && QFileInfo::exists(qml))
        return Ready;
    if (m_inFlight.contains(key))
        return Pending;
    if (m_failed.contains(key))
        return Failed;
    if (!source)
        return NoSource;
    const QByteArray bytes = source();
    if (bytes.isEmpty())
        return NoSource;
    const QString folder = folderFor(key);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return NoSource;
    const QString ext = extension.isEmpty() ? QStringLiteral("glb") : extension.toLower();
    const QString sourceFile = folder + QStringLiteral("/model.") + ext;
    QFile file(sourceFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return NoSource;
    file.close();
    if (!startConversion(key, folder, sourceFile)) {
        m_failed.insert(key);
        return Failed;
    }
    if (!m_synchronous)
        return Pending;
    return m_qmlPaths.contains(key) ? Ready : Failed;
}

bool BalsamCache::startConversion(const QString &key, const QString &folder, const QString &sourceFile)
{
    auto *process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(environment);
    process->setProgram(converterPath());
    process->setArguments({QStringLiteral("-o"), folder, sourceFile});
    process->setProcessChannelMode(QProcess::MergedChannels);
    m_inFlight.insert(key);
    if (m_synchronous) {
        process->start();
        const bool ok = process->waitForStarted(10000) && process->waitForFinished(120000)
            && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        finishConversion(key, folder, ok);
        return true;
    }
    connect(process, &QProcess::finished, this, [this, process, key, folder](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        finishConversion(key, folder, status == QProcess::NormalExit && code == 0);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process, key, folder](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        finishConversion(key, folder, false);
    });
    process->start();
    return true;
}

void BalsamCache::finishConversion(const QString &key, const QString &folder, bool processOk)
{
    m_inFlight.remove(key);
    const QString qml = processOk ? balsamCacheFindQml(folder) : QString();
    if (qml.isEmpty()) {
        m_failed.insert(key);
        qInfo().noquote() << "[balsam] conversion failed for" << key;
    } else {
        m_qmlPaths.insert(key, qml);
    }
    Q_EMIT assetConverted(key);
}

} // namespace Vorn
