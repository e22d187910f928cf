#include "io/GdtfImportSource.h"

#include "io/gdtf/GdtfDescription.h"
#include "io/zip/ZipReader.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/LightingDevice.h"
#include "store/DocumentAssetStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace Vorn {

namespace {

// The description of an archive, read with the program's ZIP reader.
GdtfImporter::GdtfFixture gdtfImportSourceLoad(const QByteArray &archive)
{
    GdtfImporter::GdtfFixture failed;
    ZipReader zip;
    if (!zip.open(reinterpret_cast<const std::uint8_t *>(archive.constData()), std::uint64_t(archive.size()))) {
        failed.error = QStringLiteral("Not a valid GDTF (ZIP) archive.");
        return failed;
    }
    for (const ZipReader::Entry &entry : zip.entries) {
        if (entry.name != "description.xml")
            continue;
        std::vector<std::uint8_t> xml;
        if (!zip.read(entry, xml))
            break;
        return GdtfImporter::parseDescription(
            QByteArray(reinterpret_cast<const char *>(xml.data()), qsizetype(xml.size())));
    }
    failed.error = QStringLiteral("GDTF archive has no readable description.xml.");
    return failed;
}

QString gdtfImportSourceDisplayName(const GdtfImporter::GdtfFixture &fixture)
{
    return fixture.longName.isEmpty() ? fixture.name : fixture.longName;
}

// The library asset: the archive kept in the project file, found again by
// the fixture type id on a second import.
Asset *gdtfImportSourceAddToLibrary(Document *document, const QByteArray &archive, const QString &itemId,
                                    DocumentAssetStore *store, const GdtfImporter::GdtfFixture &fixture)
{
    if (!document || !store)
        return nullptr;
    for (const std::unique_ptr<DocumentObject> &object : document->objects()) {
        auto *asset = qobject_cast<Asset *>(object.get());
        if (asset && asset->originRefAttribute().get() == itemId)
            return asset;
    }
    const QString name = gdtfImportSourceDisplayName(fixture);
    const QString archiveId = store->storeRawAsset(archive, QStringLiteral("application/x-gdtf"), name);
    if (archiveId.isEmpty())
        return nullptr;
    document->openTransaction(QStringLiteral("Add Fixture to Library"));
    auto *asset = document->createObject<Asset>();
    asset->nameAttribute().set(name);
    asset->originRefAttribute().set(itemId);
    asset->equipmentTypeAttribute().set(QStringLiteral("Lighting Device"));
    asset->gdtfArchiveIdAttribute().set(archiveId);
    document->commitTransaction();
    return asset;
}

DocumentObject *gdtfImportSourceBuild(Document *document, const GdtfImporter::GdtfFixture &fixture, const QPointF &at)
{
    if (!document)
        return nullptr;
    auto *device = document->createObject<LightingDevice>();
    device->locationAttribute().set(at.x(), at.y(), 0.0);
    device->labelAttribute().set(gdtfImportSourceDisplayName(fixture));
    return device;
}

GdtfImportServices &gdtfImportSourceServices()
{
    static GdtfImportServices services{&gdtfImportSourceLoad, &gdtfImportSourceAddToLibrary,
                                       &gdtfImportSourceBuild};
    return services;
}

} // namespace

void installGdtfImportServices(const GdtfImportServices &services)
{
    GdtfImportServices &installed = gdtfImportSourceServices();
    if (services.loadArchive)
        installed.loadArchive = services.loadArchive;
    if (services.addFixtureToLibrary)
        installed.addFixtureToLibrary = services.addFixtureToLibrary;
    if (services.buildFixtureInDocument)
        installed.buildFixtureInDocument = services.buildFixtureInDocument;
}

const GdtfImportServices &gdtfImportServices()
{
    return gdtfImportSourceServices();
}

QString gdtfFixtureTypeId(const GdtfImporter::GdtfFixture &fixture)
{
    const QString own = fixture.fixtureTypeId.trimmed();
    if (!own.isEmpty())
        return QStringLiteral("gdtf-") + own;
    const QByteArray key = (fixture.manufacturer + QLatin1Char('|') + fixture.longName).toUtf8();
    return QStringLiteral("gdtf-")
           + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Md5).toHex());
}

QString GdtfImportSource::title() const
{
    return QStringLiteral("Import GDTF Fixture");
}

QString GdtfImportSource::fileFilter() const
{
    return QStringLiteral("GDTF Fixture (*.gdtf);;All Files (*)");
}

QString GdtfImportSource::settingsKey() const
{
    return QStringLiteral("ImportGdtf");
}

ImportReport GdtfImportSource::read(const QString &path, const ImportContext &context)
{
    Q_UNUSED(context);
    ImportReport report;
    const QFileInfo info(path);
    m_fileName = info.fileName();
    report.displayName = info.completeBaseName();
    report.folder = info.absolutePath();
    report.format = QStringLiteral("GDTF Fixture");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.error = QStringLiteral("Could not open %1").arg(m_fileName);
        return report;
    }
    m_archive = file.readAll();
    file.close();
    m_fixture = gdtfImportServices().loadArchive(m_archive);
    if (!m_fixture.ok) {
        report.error = m_fixture.error.isEmpty() ? QStringLiteral("Could not parse %1").arg(m_fileName)
                                                 : m_fixture.error;
        return report;
    }
    if (!m_fixture.manufacturer.isEmpty())
        report.info.append({QStringLiteral("Manufacturer"), m_fixture.manufacturer});
    report.info.append({QStringLiteral("Fixture"), gdtfImportSourceDisplayName(m_fixture)});
    if (!m_fixture.revision.isEmpty())
        report.info.append({QStringLiteral("Revision"), m_fixture.revision});
    if (!m_fixture.modes.isEmpty()) {
        QStringList names;
        for (const GdtfImporter::DmxMode &mode : std::as_const(m_fixture.modes))
            names.append(mode.name);
        report.info.append({QStringLiteral("Modes"), names.join(QStringLiteral(", "))});
    }
    report.contents.append({QStringLiteral("DMX Modes"), int(m_fixture.modes.size()), 0});
    report.ok = true;
    return report;
}

QList<ImportOption> GdtfImportSource::options(const ImportReport &report) const
{
    Q_UNUSED(report);
    return {};
}

ImportOutcome GdtfImportSource::apply(const ImportReport &report, const ImportOptionValues &values,
                                      const ImportContext &context)
{
    Q_UNUSED(report);
    Q_UNUSED(values);
    ImportOutcome outcome;
    Document *document = context.document;
    if (document && context.assetStore) {
        Asset *asset = gdtfImportServices().addFixtureToLibrary(document, m_archive, gdtfFixtureTypeId(m_fixture),
                                                                context.assetStore, m_fixture);
        if (!asset) {
            outcome.error = QStringLiteral("Could not add the fixture to the library.");
            return outcome;
        }
        outcome.ok = true;
        outcome.zoomToResult = false;
        outcome.refreshLibrary = true;
        outcome.librarySourceId = QStringLiteral("document");
        outcome.libraryItemId = asset->id().toString();
        outcome.notes.append(QStringLiteral("Added \"%1\" to this document's Library. Drag or double-click it to "
                                            "place the fixture.")
                                 .arg(asset->name()));
        outcome.summary = QStringLiteral("Added %1 to this document's library").arg(m_fixture.longName);
        return outcome;
    }
    if (!document) {
        outcome.error = QStringLiteral("Could not build the fixture.");
        return outcome;
    }
    document->openTransaction(QStringLiteral("Import GDTF Fixture"));
    DocumentObject *device = gdtfImportServices().buildFixtureInDocument(document, m_fixture, context.placeAt);
    if (!device) {
        document->abortTransaction();
        outcome.error = QStringLiteral("Could not build the fixture.");
        return outcome;
    }
    document->commitTransaction();
    outcome.ok = true;
    outcome.objects.append(device);
    outcome.refreshLibrary = true;
    outcome.summary = QStringLiteral("Imported GDTF fixture %1").arg(m_fixture.longName);
    return outcome;
}

} // namespace Vorn
