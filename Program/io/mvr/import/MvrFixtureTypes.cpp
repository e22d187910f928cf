#include "io/mvr/import/MvrFixtureTypes.h"

#include "io/GdtfImportSource.h"
#include "io/gdtf/fixture/GdtfArchiveLoader.h"
#include "io/mvr/MvrArchive.h"
#include "io/mvr/MvrRecords.h"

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

    // Entries with the same bytes (one fixture type under several names)
    // share one parse: it converts the type's models, which takes a process
    // each.
    QHash<QString, std::shared_ptr<const GdtfImporter::GdtfFixture>> parsedBySha1;
    for (MvrFixtureTypeFile &file : out.files) {
        if (!file.usedByFixtures)
            continue;
        if (const auto same = parsedBySha1.constFind(file.sha1); !file.sha1.isEmpty() && same != parsedBySha1.constEnd()) {
            file.fixture = same.value();
            if (file.fixture->ok)
                file.resourceKey = gdtfResourceKey(*file.fixture);
            else
                file.error = file.fixture->error.isEmpty() ? QStringLiteral("not a readable GDTF file") : file.fixture->error;
            continue;
        }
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
        if (!file.sha1.isEmpty())
            parsedBySha1.insert(file.sha1, file.fixture);
    }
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
