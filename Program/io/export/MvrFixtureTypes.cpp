#include "io/export/MvrCollector.h"

#include "io/gdtf/fixture/GdtfArchiveLoader.h"
#include "io/gdtf/fixture/GdtfFixtureCache.h"
#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "io/mvr/MvrArchive.h"
#include "store/DocumentStore.h"
#include "store/ImageAsset.h"

#include <QFileInfo>

namespace Vorn {

// The GDTF file is copied as the drawing holds it, never rebuilt: the bytes
// in the archive are the bytes that were imported.
QString Collector::fixtureTypeFileName(const QString &key, const QString &wanted, const QString &fallback)
{
    if (key.isEmpty() || !store || !writer)
        return {};
    if (const auto it = fixtureTypeFiles.constFind(key); it != fixtureTypeFiles.cend())
        return *it;
    QString file;
    const std::shared_ptr<ImageAsset> asset = GdtfImporter::cachedFixture(&store->assetStore(), key);
    const QByteArray bytes = asset ? asset->data() : QByteArray();
    if (!bytes.isEmpty()) {
        QString name = QFileInfo(wanted.trimmed()).fileName().trimmed();
        if (name.isEmpty())
            name = fallback.trimmed();
        if (name.isEmpty())
            name = QStringLiteral("fixture");
        if (!name.endsWith(QStringLiteral(".gdtf"), Qt::CaseInsensitive))
            name += QStringLiteral(".gdtf");
        file = writer->addFile(name, bytes, false);
    }
    fixtureTypeFiles.insert(key, file);
    return file;
}

QStringList Collector::fixtureTypeModeNames(const QString &key)
{
    if (key.isEmpty())
        return {};
    if (const auto it = fixtureTypeModes.constFind(key); it != fixtureTypeModes.cend())
        return *it;
    const QString resource = QStringLiteral("doc:") + key;
    GdtfFixtureCache::Record fixture = GdtfFixtureCache::instance().lookup(resource);
    if (!fixture && store) {
        const std::shared_ptr<ImageAsset> asset = GdtfImporter::cachedFixture(&store->assetStore(), key);
        if (asset && !asset->data().isEmpty()) {
            GdtfImporter::GdtfFixture parsed = GdtfImporter::loadArchive(asset->data(), nullptr, true);
            if (parsed.ok)
                fixture = GdtfFixtureCache::instance().store(resource, std::move(parsed));
        }
    }
    QStringList modes;
    if (fixture && fixture->ok)
        for (const GdtfImporter::DmxMode &mode : fixture->modes)
            if (!mode.name.trimmed().isEmpty())
                modes.append(mode.name.trimmed());
    fixtureTypeModes.insert(key, modes);
    return modes;
}

} // namespace Vorn
