#include "io/DwgImporter.h"

#include "io/DwgColour.h"
#include "io/DwgCompressImport.h"
#include "io/DwgEntities.h"
#include "io/DwgLayouts.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/ObjectType.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace Vorn {

namespace {

QJsonArray dwgImportApplyArray(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toArray();
}

DesignLayer *dwgImportApplyLayer(Document *document, const QString &name)
{
    for (const auto &object : document->objects()) {
        if (auto *layer = qobject_cast<DesignLayer *>(object.get()); layer && layer->nameAttribute().get() == name)
            return layer;
    }
    return document->addDesignLayer(name);
}

// The blocks that a block places, by name, from its INSERT records.
QHash<QString, QStringList> dwgImportApplyInserts(const QJsonArray &assets)
{
    QHash<QString, QStringList> inserts;
    for (const QJsonValue &value : assets) {
        const QJsonObject block = value.toObject();
        QStringList &placed = inserts[block.value(QLatin1String("name")).toString()];
        for (const QJsonValue &entity : dwgImportApplyArray(block, "entities")) {
            const QJsonObject record = entity.toObject();
            if (record.value(QLatin1String("type")).toString() == QLatin1String("INSERT"))
                placed.append(record.value(QLatin1String("blockName")).toString());
        }
    }
    return inserts;
}

// Whether placing `block` inside `owner` would make `owner` contain itself.
bool dwgImportApplyReaches(const QHash<QString, QStringList> &inserts, const QString &block, const QString &owner)
{
    QSet<QString> seen;
    QStringList pending{block};
    while (!pending.isEmpty()) {
        const QString name = pending.takeLast();
        if (name == owner)
            return true;
        if (seen.contains(name))
            continue;
        seen.insert(name);
        pending.append(inserts.value(name));
    }
    return false;
}

// The times of one apply, for the debug side file (milliseconds since the
// apply began, the compressed import's own duration excepted).
struct DwgImportApplyTimings
{
    qint64 jsonParseMs = 0;
    qint64 pass1LayersMs = 0;
    qint64 pass2AssetsMs = 0;
    qint64 pass3EntitiesMs = 0;
    qint64 vpFlushMs = 0;
    qint64 applyTotalMs = 0;
    bool compressMode = false;
    int compressWipeoutCount = 0;
    int compressMergedCount = -1;
    qint64 compressMs = 0;
};

// Adds the apply's times to the worker's debug side file as the member
// "importer" of its "timings"; a file that does not open is left alone.
void dwgImportApplyWriteTimings(const QString &path, const DwgImportApplyTimings &t)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject timings = root.value(QLatin1String("timings")).toObject();
    timings.insert(QLatin1String("importer"),
                   QJsonObject{{QLatin1String("jsonParseMs"), t.jsonParseMs},
                               {QLatin1String("pass1LayersMs"), t.pass1LayersMs},
                               {QLatin1String("pass2AssetsMs"), t.pass2AssetsMs},
                               {QLatin1String("pass3EntitiesMs"), t.pass3EntitiesMs},
                               {QLatin1String("vpFlushMs"), t.vpFlushMs},
                               {QLatin1String("applyTotalMs"), t.applyTotalMs},
                               {QLatin1String("compressMode"), t.compressMode},
                               {QLatin1String("compressWipeoutCount"), t.compressWipeoutCount},
                               {QLatin1String("compressMergedCount"), t.compressMergedCount},
                               {QLatin1String("compressMs"), t.compressMs}});
    root.insert(QLatin1String("timings"), timings);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

struct DwgImportApplyPass
{
    DwgEntityTarget target;
    QMap<QString, Asset *> assets;
};

Actor *dwgImportApplyInsert(const QJsonObject &insert, const DwgImportApplyPass &pass)
{
    const DwgLayerTables &tables = *pass.target.tables;
    const QString layer = insert.value(QLatin1String("layer")).toString();
    auto *actor = pass.target.document->createObject<Actor>(pass.target.importLayer, tables.typeOf(layer));
    const double k = pass.target.scale;
    const auto number = [&insert](const char *key, double fallback) {
        const QJsonValue value = insert.value(QLatin1String(key));
        return value.isDouble() ? value.toDouble() : fallback;
    };
    actor->locationAttribute().set(number("x", 0.0) * k, -number("y", 0.0) * k, 0.0);
    actor->rotationAttribute().set(0.0, 0.0, -number("rotationRad", 0.0));
    actor->scaleAttribute().set(number("scaleX", 1.0), number("scaleY", 1.0), number("scaleZ", 1.0));
    bool byBlock = false;
    const QColor colour = readDwgColour(insert.value(QLatin1String("color")), layer, tables.colours, &byBlock);
    if (byBlock)
        actor->blockColorInheritedAttribute().set(true);
    else
        actor->blockColorAttribute().set(colour.isValid() ? static_cast<qint32>(colour.rgba()) : 0);
    if (Asset *asset = pass.assets.value(insert.value(QLatin1String("blockName")).toString()))
        actor->assetDefLink().set(asset);
    return actor;
}

void dwgImportApplyLayers(const QJsonArray &layers, Document *document, DwgLayerTables &tables)
{
    for (const auto &object : document->objects()) {
        if (auto *type = qobject_cast<ObjectType *>(object.get()))
            tables.types.insert(type->path(), type);
    }
    for (const QJsonValue &value : layers) {
        const QJsonObject record = value.toObject();
        const QString name = record.value(QLatin1String("name")).toString();
        const QJsonValue colour = record.value(QLatin1String("color"));
        tables.colours.insert(name, readDwgColour(colour.isObject() ? colour : QJsonValue(QJsonObject()), name, {}));
        const QJsonValue lw = record.value(QLatin1String("lw"));
        tables.lineWeights.insert(name, lw.isDouble() ? std::trunc(lw.toDouble()) / 10.0 : 1.0);
        if (record.contains(QLatin1String("alpha")))
            tables.alphas.insert(name, record.value(QLatin1String("alpha")).toInt(255) / 255.0);
        if (tables.types.value(name))
            continue;
        ObjectType *type = document->addObjectTypePath(name, nullptr);
        if (!type)
            continue;
        type->visibilityAttribute().set(record.value(QLatin1String("visible")).toBool(true) ? 1.0 : 0.0);
        tables.types.insert(name, type);
    }
    if (!tables.types.contains(QStringLiteral("0")))
        tables.types.insert(QStringLiteral("0"), document->addObjectType(QStringLiteral("0")));
}

} // namespace

QStringList DwgImporter::apply(const WorkerResult &drawing, Document *document, double scale,
                               DocumentAssetStore *assetStore, bool compress)
{
    QElapsedTimer clock;
    clock.start();
    DwgImportApplyTimings timings;
    const QJsonObject root = QJsonDocument::fromJson(drawing.json).object();
    timings.jsonParseMs = clock.elapsed();
    qDebug() << "[DwgImporter] apply() JSON parse:" << timings.jsonParseMs << "ms";
    QStringList notes;

    // Every record makes at least one object: room for them all at once
    // keeps the object list and its index from growing step by step.
    const QJsonArray blocks = dwgImportApplyArray(root, "assets");
    qsizetype records = dwgImportApplyArray(root, "entities").size() + blocks.size();
    for (const QJsonValue &value : blocks)
        records += dwgImportApplyArray(value.toObject(), "entities").size();
    document->reserveObjects(qsizetype(document->objects().size()) + records);

    document->openTransaction(QStringLiteral("Import DWG"));
    document->beginBulkAdd();
    DocumentObject *previousContainer = document->activeContainer();
    for (const auto &object : document->objects()) {
        auto *scene = qobject_cast<GeneralSceneDescription *>(object.get());
        if (scene && scene->paperSetupAttribute().targetId().isNull()) {
            document->setActiveContainer(scene);
            break;
        }
    }

    DwgLayerTables tables;
    DwgImportApplyPass pass;
    pass.target.document = document;
    pass.target.importLayer =
        dwgImportApplyLayer(document, drawing.baseName.isEmpty() ? QStringLiteral("Imported DWG") : drawing.baseName);
    pass.target.tables = &tables;
    pass.target.scale = scale;
    pass.target.assetStore = assetStore;
    pass.target.sourceFolder = drawing.directory;

    dwgImportApplyLayers(dwgImportApplyArray(root, "layers"), document, tables);
    timings.pass1LayersMs = clock.elapsed();
    qDebug() << "[DwgImporter] Pass 1 (layers\u2192classes):" << timings.pass1LayersMs << "ms";

    for (const QJsonValue &value : blocks) {
        auto *asset = document->createObject<Asset>();
        const QString name = value.toObject().value(QLatin1String("name")).toString();
        asset->nameAttribute().set(name);
        pass.assets.insert(name, asset);
    }
    const QHash<QString, QStringList> inserts = dwgImportApplyInserts(blocks);
    for (const QJsonValue &value : blocks) {
        const QJsonObject block = value.toObject();
        const QString name = block.value(QLatin1String("name")).toString();
        Asset *asset = pass.assets.value(name);
        if (!asset)
            continue;
        const double bx = block.value(QLatin1String("baseX")).toDouble();
        const double by = block.value(QLatin1String("baseY")).toDouble();
        for (const QJsonValue &entityValue : dwgImportApplyArray(block, "entities")) {
            const QJsonObject entity = entityValue.toObject();
            SceneObject *made = nullptr;
            if (entity.value(QLatin1String("type")).toString() == QLatin1String("INSERT")) {
                const QString placed = entity.value(QLatin1String("blockName")).toString();
                // A block that would contain itself could never be drawn.
                if (dwgImportApplyReaches(inserts, placed, name)) {
                    notes.append(QStringLiteral("Block \"%1\" inserts itself; that insert was left out.").arg(name));
                    continue;
                }
                made = dwgImportApplyInsert(entity, pass);
            } else {
                made = importEntities(entity, pass.target, asset);
            }
            if (!made)
                continue;
            if (bx != 0.0 || by != 0.0) {
                const glm::dvec3 at = made->locationAttribute().get();
                made->locationAttribute().set(at.x - bx * scale, at.y + by * scale, at.z);
            }
            made->parentAssetLink().set(asset);
            asset->childObjectsAttribute().append(made);
        }
    }
    timings.pass2AssetsMs = clock.elapsed();
    qDebug() << "[DwgImporter] Pass 2 (assets):" << timings.pass2AssetsMs << "ms";

    QList<SceneObject *> wipeouts;
    QList<SceneObject *> others;
    for (const QJsonValue &value : dwgImportApplyArray(root, "entities")) {
        const QJsonObject entity = value.toObject();
        const QString type = entity.value(QLatin1String("type")).toString();
        if (type == QLatin1String("INSERT")) {
            dwgImportApplyInsert(entity, pass);
            continue;
        }
        SceneObject *made = importEntities(entity, pass.target, nullptr);
        if (compress && made)
            (type == QLatin1String("WIPEOUT") ? wipeouts : others).append(made);
    }
    timings.pass3EntitiesMs = clock.elapsed();
    qDebug() << "[DwgImporter] Pass 3 (entities):" << timings.pass3EntitiesMs << "ms";

    if (compress) {
        timings.compressMergedCount = compressDwgImport(document, wipeouts, others);
        timings.compressWipeoutCount = int(wipeouts.size());
        timings.compressMs = clock.elapsed() - timings.pass3EntitiesMs;
        qDebug() << "[DwgImporter] Compressed import: merged" << timings.compressMergedCount << "of"
                 << wipeouts.size() << "wipeouts into edges in" << timings.compressMs << "ms";
    }

    const qint64 layoutsStart = clock.elapsed();
    importLayouts(dwgImportApplyArray(root, "layouts"), blocks, pass.target, notes);
    document->setActiveContainer(previousContainer);
    qDebug() << "[DwgImporter] Pass 4 (layouts):" << clock.elapsed() - layoutsStart << "ms";

    document->endBulkAdd();
    timings.vpFlushMs = clock.elapsed();
    qDebug() << "[DwgImporter] VP flush (bulk signal):" << timings.vpFlushMs << "ms";
    document->commitTransaction();
    timings.applyTotalMs = clock.elapsed();
    qDebug() << "[DwgImporter] apply() total:" << timings.applyTotalMs << "ms";
    timings.compressMode = compress;
    dwgImportApplyWriteTimings(drawing.debugJsonPath, timings);
    return notes;
}

} // namespace Vorn
