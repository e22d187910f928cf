#include "io/mvr/import/MvrFixtureTypes.h"

#include "io/GdtfImportSource.h"
#include "io/gdtf/fixture/GdtfArchiveLoader.h"
#include "io/gdtf/fixture/GdtfFixtureCache.h"
#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "io/mvr/MvrArchive.h"
#include "io/mvr/MvrRecords.h"
#include "library/GdtfResourceIndex.h"
#include "scene/data/Asset.h"
#include "store/DocumentAssetStore.h"
#include "store/ImageAsset.h"

#include <QCryptographicHash>
#include <QSet>

namespace Vorn {

namespace {

struct MvrFixtureTypesWalk
{
    const MvrArchive &archive;
    MvrFixtureTypes &out;
    QStringList fixtureSpecs;
    QHash<QString, int> fixtureCounts;
    QStringList otherSpecs;
    QSet<QString> otherSet;
    QSet<QString> countedEntries;
    int fixturesWithoutSpec = 0;

    void collect(const std::vector<MvrObject> &objects)
    {
        for (const MvrObject &object : objects) {
            const QString spec = object.gdtfSpec.trimmed();
            if (object.kind == MvrObject::Fixture) {
                if (spec.isEmpty()) {
                    ++fixturesWithoutSpec;
                } else {
                    if (!fixtureCounts.contains(spec))
                        fixtureSpecs.append(spec);
                    ++fixtureCounts[spec];
                }
            } else if (!spec.isEmpty() && !otherSet.contains(spec)) {
                otherSet.insert(spec);
                otherSpecs.append(spec);
            }
            collect(object.children);
        }
    }

    void resolve(const QString &spec, bool fixtureUse)
    {
        const QString name = resolveMvrResource(archive, spec, true);
        out.specFiles.insert(spec, name);
        const int count = fixtureCounts.value(spec, 0);
        if (name.isEmpty()) {
            if (fixtureUse) {
                out.missingSpecs.append(spec);
                out.missingFixtureCounts[spec] += count;
            }
            return;
        }
        auto file = out.files.find(name);
        if (file == out.files.end()) {
            MvrFixtureTypeFile record;
            record.fileName = name;
            if (!archive.readEntry(name, record.bytes) || record.bytes.isEmpty()) {
                record.bytes.clear();
                record.error = QStringLiteral("could not be extracted from the MVR file");
            } else {
                record.sha1 = sha1Hex(record.bytes);
            }
            file = out.files.insert(name, record);
        }
        if (!file->specs.contains(spec))
            file->specs.append(spec);
        if (fixtureUse) {
            file->usedByFixtures = true;
            file->fixtureCount += count;
            if (!countedEntries.contains(name)) {
                countedEntries.insert(name);
                ++out.fixtureTypeCount;
            }
        }
    }
};

} // namespace

MvrFixtureTypes scanMvrFixtureTypes(const MvrScene &scene, const MvrArchive &archive)
{
    MvrFixtureTypes out;
    MvrFixtureTypesWalk walk{archive, out, {}, {}, {}, {}, {}, 0};
    for (const MvrLayer &layer : scene.layers)
        walk.collect(layer.objects);
    if (walk.fixturesWithoutSpec > 0)
        out.missingFixtureCounts.insert(QString(), walk.fixturesWithoutSpec);
    for (const QString &spec : std::as_const(walk.fixtureSpecs))
        walk.resolve(spec, true);
    for (const QString &spec : std::as_const(walk.otherSpecs)) {
        if (!out.specFiles.contains(spec))
            walk.resolve(spec, false);
    }
    out.fixtureTypeCount += int(out.missingSpecs.size());

    for (MvrFixtureTypeFile &file : out.files) {
        if (!file.usedByFixtures)
            continue;
        GdtfImporter::GdtfFixture parsed;
        if (file.bytes.isEmpty())
            parsed.error = file.error;
        else
            parsed = GdtfImporter::loadArchive(file.bytes, nullptr, true);
        if (parsed.ok)
            file.resourceKey = gdtfResourceKey(parsed);
        else if (file.error.isEmpty())
            file.error = parsed.error.isEmpty() ? QStringLiteral("not a readable GDTF file") : parsed.error;
        file.fixture = std::make_shared<const GdtfImporter::GdtfFixture>(std::move(parsed));
    }
    return out;
}

QHash<QString, Asset *> registerMvrFixtureTypes(Document *document, DocumentAssetStore *store,
                                                const MvrFixtureTypes &types,
                                                const std::function<void(int done, int total)> &progress)
{
    QHash<QString, Asset *> out;
    if (!document || !store || types.files.isEmpty())
        return out;
    QList<const MvrFixtureTypeFile *> usable;
    for (const MvrFixtureTypeFile &file : types.files) {
        if (file.usedByFixtures && file.fixture && file.fixture->ok)
            usable.append(&file);
    }
    const int total = int(usable.size());
    for (int i = 0; i < total; ++i) {
        const MvrFixtureTypeFile &file = *usable.at(i);
        if (progress)
            progress(i, total);
        Asset *asset = findDocumentGdtfAsset(document, file.resourceKey);
        if (asset) {
            // Reused only when it holds these very bytes.
            const QString archiveId = asset->attribute(QStringLiteral("GdtfArchiveId"))
                                          ? asset->attribute(QStringLiteral("GdtfArchiveId"))->value().toString()
                                          : QString();
            const std::shared_ptr<ImageAsset> held =
                archiveId.isEmpty() ? nullptr : GdtfImporter::cachedFixture(store, archiveId);
            if (!held || sha1Hex(held->data()) != file.sha1)
                asset = nullptr;
        }
        if (!asset) {
            const QString itemId = file.resourceKey + QLatin1Char('-') + file.sha1.left(12);
            asset = addFixtureToLibrary(document, file.bytes, itemId, store, file.fixture.get());
            if (!asset)
                continue;
        }
        const Attribute *archiveAttribute = asset->attribute(QStringLiteral("GdtfArchiveId"));
        const QString archiveId = archiveAttribute ? archiveAttribute->value().toString() : QString();
        if (!archiveId.isEmpty()) {
            const QString key = QStringLiteral("doc:") + archiveId;
            if (!GdtfFixtureCache::instance().lookup(key)) {
                GdtfImporter::GdtfFixture copy = *file.fixture;
                GdtfFixtureCache::instance().store(key, std::move(copy));
            }
        }
        out.insert(file.fileName, asset);
    }
    if (progress && total > 0)
        progress(total, total);
    return out;
}

QString gdtfResourceKey(const GdtfImporter::GdtfFixture &fixture)
{
    return gdtfFixtureTypeId(fixture);
}

QString sha1Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

int gdtfModeIndex(const GdtfImporter::GdtfFixture &fixture, const QString &name, bool *matched)
{
    if (matched)
        *matched = true;
    const QString wanted = name.trimmed();
    if (fixture.modes.isEmpty() || wanted.isEmpty())
        return -1;
    for (int i = 0; i < fixture.modes.size(); ++i) {
        if (fixture.modes.at(i).name == wanted)
            return i;
    }
    for (int i = 0; i < fixture.modes.size(); ++i) {
        if (fixture.modes.at(i).name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    if (matched)
        *matched = false;
    return 0;
}

} // namespace Vorn
