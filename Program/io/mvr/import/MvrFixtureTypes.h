#pragma once

#include "io/gdtf/GdtfFixture.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Vorn {

class Asset;
class Document;
class DocumentAssetStore;
struct MvrArchive;
struct MvrScene;

// MvrFixtureTypeFile: one .gdtf entry of the archive that a GDTFSpec of the
// scene names, extracted and fingerprinted once; parsed when fixtures use it.
struct MvrFixtureTypeFile
{
    QString fileName;
    QStringList specs; // distinct trimmed GDTFSpec texts that found it
    QByteArray bytes;
    QString sha1;
    bool usedByFixtures = false;
    int fixtureCount = 0;
    std::shared_ptr<const GdtfImporter::GdtfFixture> fixture; // also a failed parse
    QString resourceKey;
    QString error;
};

// MvrFixtureTypes: the fixture types a scene asks for, found or not.
struct MvrFixtureTypes
{
    QHash<QString, MvrFixtureTypeFile> files;  // by archive entry name
    QHash<QString, QString> specFiles;         // trimmed spec -> entry name, empty when none
    QStringList missingSpecs;                  // fixture specs that found no entry
    QHash<QString, int> missingFixtureCounts;  // per missing spec; "" for fixtures naming none
    int fixtureTypeCount = 0;
};

// scanMvrFixtureTypes: the read step's scan, on the import's worker thread;
// never fails as a whole, every problem lands in the record.
MvrFixtureTypes scanMvrFixtureTypes(const MvrScene &scene, const MvrArchive &archive);

// registerMvrFixtureTypes: the usable fixture types as the document's
// fixture-type assets inside the caller's open step, reusing an asset with
// identical bytes; archive entry name -> asset. GUI thread.
QHash<QString, Asset *> registerMvrFixtureTypes(Document *document, DocumentAssetStore *store,
                                                const MvrFixtureTypes &types,
                                                const std::function<void(int done, int total)> &progress);

// gdtfResourceKey: the key that names one fixture type in the document, the
// user library and the MVR import alike.
QString gdtfResourceKey(const GdtfImporter::GdtfFixture &fixture);
QString sha1Hex(const QByteArray &bytes);
// gdtfModeIndex: the DMX mode of that name (exact, then ignoring case, both
// trimmed); 0 with `matched` false for an unknown name, -1 for a blank name
// or a fixture type without modes.
int gdtfModeIndex(const GdtfImporter::GdtfFixture &fixture, const QString &name, bool *matched = nullptr);

} // namespace Vorn
