#pragma once

#include "io/Importer.h"
#include "io/gdtf/GdtfFixture.h"

#include <QByteArray>
#include <QPointF>

#include <functional>

namespace Vorn {

class Asset;
class Document;
class DocumentAssetStore;
class DocumentObject;

// GdtfImportServices: what the fixture import needs of the GDTF subsystem,
// kept this narrow so that the archive loader and the fixture builders plug
// in when they exist. Until they are installed the defaults read the
// description straight from the archive, keep the archive as the library
// item's data, and build a plain lighting device.
struct GdtfImportServices
{
    // Reads an archive (the whole file) into a fixture record; failure is a
    // record without `ok` and with its message. Runs on a pool thread.
    std::function<GdtfImporter::GdtfFixture(const QByteArray &archive)> loadArchive;
    // The document's library asset for the fixture type `itemId` (the
    // existing one when the document holds it already); null on failure.
    std::function<Asset *(Document *, const QByteArray &archive, const QString &itemId, DocumentAssetStore *,
                          const GdtfImporter::GdtfFixture &)>
        addFixtureToLibrary;
    // One lighting device of the fixture type at the point, inside the
    // caller's step; null on failure.
    std::function<DocumentObject *(Document *, const GdtfImporter::GdtfFixture &, const QPointF &at)> buildFixtureInDocument;
};

// installGdtfImportServices: replaces the services a later GDTF subsystem
// provides; a service left empty keeps its default.
void installGdtfImportServices(const GdtfImportServices &services);
[[nodiscard]] const GdtfImportServices &gdtfImportServices();

// gdtfFixtureTypeId: "gdtf-" and the trimmed fixture type id, or the MD5 of
// "manufacturer|long name" when the file gives none, so that one fixture type
// keeps one id on every import.
[[nodiscard]] QString gdtfFixtureTypeId(const GdtfImporter::GdtfFixture &fixture);

// GdtfImportSource: the importer of GDTF fixture files. Into a saved document
// the fixture type joins the document's library; into one never saved it is
// placed as one lighting device.
class GdtfImportSource : public Importer
{
public:
    QString title() const override;
    QString fileFilter() const override;
    QString settingsKey() const override;
    ImportReport read(const QString &path, const ImportContext &context) override;
    QList<ImportOption> options(const ImportReport &report) const override;
    ImportOutcome apply(const ImportReport &report, const ImportOptionValues &values,
                        const ImportContext &context) override;
    bool readsOnGuiThread() const override { return false; }
    bool needsSavedDocument() const override { return false; }

private:
    GdtfImporter::GdtfFixture m_fixture;
    QByteArray m_archive;
    QString m_fileName;
};

} // namespace Vorn
