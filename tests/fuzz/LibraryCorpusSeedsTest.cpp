// Writes the seeds of the library targets with the program's own writers
// (run by hand after the library form or the library file changes; the files
// are kept in the repository):
//   build/tests/fuzz/test_fuzz_corpus --gtest_also_run_disabled_tests \
//     --gtest_filter=FuzzLibraryCorpusSeeds.*

#include "FuzzProject.h"

#include "library/CloudCatalogManifest.h"
#include "library/LibraryAssetJson.h"
#include "library/UserLibraryStore.h"
#include "ops/ObjectJson.h"
#include "scene/data/Asset.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TextObject.h"
#include "scene/data/TitleBlockLayout.h"

#include <QCborMap>
#include <QCborValue>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

void librarySeedsWrite(const char *target, const char *name, const QByteArray &bytes)
{
    const QString folder = QString::fromLocal8Bit(qgetenv("VORN_FUZZ_CORPUS")) + QLatin1Char('/')
                           + QLatin1String(target);
    QDir().mkpath(folder);
    ASSERT_TRUE(VornFuzz::writeFile(folder + QLatin1Char('/') + QLatin1String(name), bytes)) << target << "/" << name;
}

// An asset of the three plain kinds of 2D object, made as the drawing tools
// make them.
Vorn::Asset *librarySeedsAsset(Vorn::Document &document)
{
    document.openTransaction(QStringLiteral("Make Asset"));
    auto *asset = document.createObject<Vorn::Asset>();
    asset->nameAttribute().set(QStringLiteral("Riser 2x1"));
    auto *rect = document.createObject<Vorn::RectangleObject>();
    rect->corner2Attribute().set(2000.0, 1000.0, 0.0);
    auto *line = document.createObject<Vorn::LineObject>();
    line->endPointAttribute().set(2000.0, 1000.0, 0.0);
    auto *text = document.createObject<Vorn::TextObject>();
    text->richTextAttribute().set(QStringLiteral("Riser"));
    for (Vorn::SceneObject2D *member : std::initializer_list<Vorn::SceneObject2D *>{rect, line, text}) {
        member->parentAssetLink().set(asset);
        asset->childObjectsAttribute().append(member);
    }
    document.commitTransaction();
    return asset;
}

QByteArray librarySeedsKind(char kind, const QString &json)
{
    return QByteArray(1, kind) + json.toUtf8();
}

} // namespace

TEST(FuzzLibraryCorpusSeeds, DISABLED_Write)
{
    VornFuzz::ensureApplication();
    VornFuzz::registerProjectTypes();
    Vorn::Document scratch;
    Vorn::Asset *asset = librarySeedsAsset(scratch);
    const QString assetJson = Vorn::serializeLibraryAsset(asset);

    scratch.openTransaction(QStringLiteral("Layout"));
    auto *layout = scratch.createObject<Vorn::TitleBlockLayout>();
    layout->nameAttribute().set(QStringLiteral("Company Block"));
    layout->slotsJsonAttribute().set(
        QStringLiteral("[{\"id\":\"a\",\"part\":\"%1\"},{\"id\":\"b\",\"part\":\"missing\"}]")
            .arg(asset->id().toString()));
    scratch.commitTransaction();
    const QString layoutJson = Vorn::serializeTitleBlockLayout(&scratch, layout);

    auto *equipment = scratch.createObject<Vorn::EquipmentObject>();
    QJsonArray records{Vorn::ObjectJson::serializeObject(equipment)};
    for (const QJsonValue &record : Vorn::libraryAssetChildRecords(asset))
        records.append(record);
    const QString equipmentJson = QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));

    // The first byte picks the kind: 0 symbol, 3 title block, 4 its part.
    librarySeedsWrite("LibraryAssetJson", "asset.json", librarySeedsKind(0, assetJson));
    librarySeedsWrite("LibraryAssetJson", "title-block.json", librarySeedsKind(3, layoutJson));
    librarySeedsWrite("LibraryAssetJson", "title-block-part.json", librarySeedsKind(4, assetJson));
    librarySeedsWrite("LibraryAssetJson", "equipment.json", librarySeedsKind(6, equipmentJson));

    // Catalog payloads as the catalog serves them, with converted meshes.
    QCborMap payload;
    payload.insert(QStringLiteral("name"), QStringLiteral("Riser 2x1"));
    payload.insert(QStringLiteral("type"), QStringLiteral("2d-object"));
    payload.insert(QStringLiteral("folder"), QStringLiteral("Stage"));
    payload.insert(QStringLiteral("geometry"), assetJson);
    QCborMap files;
    files.insert(QStringLiteral("meshes/body.mesh"), QCborValue(QByteArray("mesh-bytes")));
    QCborMap balsam;
    balsam.insert(QStringLiteral("glbsrc:Body"), files);
    payload.insert(QStringLiteral("balsam"), balsam);
    const QByteArray riser = payload.toCborValue().toCbor();
    librarySeedsWrite("CatalogPayload", "riser.cbor", riser);
    QCborMap block;
    block.insert(QStringLiteral("name"), QStringLiteral("Company Block"));
    block.insert(QStringLiteral("type"), QStringLiteral("title-block"));
    block.insert(QStringLiteral("geometry"), layoutJson);
    librarySeedsWrite("CatalogPayload", "title-block.cbor", block.toCborValue().toCbor());
    QCborMap spot;
    spot.insert(QStringLiteral("name"), QStringLiteral("Spot 1"));
    spot.insert(QStringLiteral("type"), QStringLiteral("Lighting Device"));
    spot.insert(QStringLiteral("geometry"), equipmentJson);
    spot.insert(QStringLiteral("modelFormat"), QStringLiteral("glb"));
    spot.insert(QStringLiteral("model"), QCborValue(QByteArray("glTF-bytes")));
    librarySeedsWrite("CatalogPayload", "equipment.cbor", spot.toCborValue().toCbor());

    // The manifest that lists them, and one with numbers past any integer.
    const auto entry = [](const QString &id, const QByteArray &bytes, const QJsonValue &modified) {
        const QString sha = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        return QJsonObject{{"id", id},
                           {"name", id.toUpper()},
                           {"type", "2d-object"},
                           {"folder", "Stage"},
                           {"modifiedAt", modified},
                           {"payload", QJsonObject{{"sha256", sha}, {"size", bytes.size()},
                                                   {"url", "assets/" + id + "/" + sha + ".bin"}}},
                           {"thumb", QJsonObject{{"hash", "t1"}, {"url", "thumbs/" + id + "/t1.png"}}}};
    };
    const auto manifest = [](const QJsonArray &assets) {
        return QJsonDocument(QJsonObject{{"assets", assets}, {"version", 3}}).toJson();
    };
    librarySeedsWrite("CatalogManifest", "manifest.json",
                      manifest({entry("riser", riser, 1700000000.0), entry("block", "b", 1700000100.0),
                                entry("../escape", "x", 1.0)}));
    librarySeedsWrite("CatalogManifest", "regression-number-1e300.json", manifest({entry("riser", riser, 1e300)}));

    // A user library file with a row of each kind, folders, tags, a source
    // entry and a converted mesh.
    const QString path = VornFuzz::scratchPath(QStringLiteral("seed-library.db"));
    QFile::remove(path);
    {
        Vorn::UserLibraryStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.createFolder(QStringLiteral("Stage/Risers")));
        ASSERT_TRUE(store.setFolderColour(QStringLiteral("Stage"), 0xff3366ccu));
        ASSERT_TRUE(store.exportAsset("riser", "Riser 2x1", assetJson, {}, "2d-object", "Stage/Risers", {}, {}));
        ASSERT_TRUE(store.setAssetTags("riser", {"stage", "riser"}));
        ASSERT_TRUE(store.exportAsset("block", "Company Block", layoutJson, {}, "title-block", "Stage", {}, {}));
        ASSERT_TRUE(store.exportAsset("spot", "Spot 1", equipmentJson, {}, "Lighting Device", "Stage", {}, {}));
        ASSERT_TRUE(store.setSourceEntry(QStringLiteral("00ff"), QStringLiteral("spot"), 2, 1));
        ASSERT_TRUE(store.putBalsamMesh("spot", "glbsrc:Body", {{"meshes/body.mesh", "mesh-bytes"}}));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    librarySeedsWrite("UserLibraryDatabase", "library.db", file.readAll());
}
