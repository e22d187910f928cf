#include "io/mvr/import/MvrModels.h"

#include "io/mvr/MvrArchive.h"
#include "view3d/assets/ModelToGlb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

namespace Vorn {

namespace {

// Symbol definitions inside one another are expanded down to this depth; a
// deeper or cyclic reference is refused and counted.
constexpr int kMvrModelsMaxSymbolDepth = 33;

void mvrModelsAppendOnce(QStringList &list, const QString &name)
{
    if (!name.isEmpty() && !list.contains(name))
        list.append(name);
}

// MvrModelCollector: the state of one collection, dropped at its end.
struct MvrModelCollector
{
    const MvrScene &scene;
    const MvrArchive &archive;
    MvrModelScan scan;
    QHash<QString, int> symdefIndex;
    QStringList extraction;
    QSet<QString> extractionSet;

    QString resolve(const QString &fileName)
    {
        const auto known = scan.resolvedNames.constFind(fileName);
        if (known != scan.resolvedNames.constEnd())
            return known.value();
        const QString entry = resolveMvrResource(archive, fileName, false);
        scan.resolvedNames.insert(fileName, entry);
        if (!entry.isEmpty() && !extractionSet.contains(entry)) {
            extractionSet.insert(entry);
            extraction.append(entry);
        }
        if (entry.isEmpty())
            mvrModelsAppendOnce(scan.missingFiles, fileName);
        return entry;
    }

    QList<MvrModelPlacement> flatten(const QString &uuid, QSet<QString> &inProgress, int depth)
    {
        const auto done = scan.symdefPlacements.constFind(uuid);
        if (done != scan.symdefPlacements.constEnd())
            return done.value();
        if (inProgress.contains(uuid) || depth == kMvrModelsMaxSymbolDepth) {
            ++scan.refusedSymbolRefs;
            return {};
        }
        const auto index = symdefIndex.constFind(uuid);
        if (index == symdefIndex.constEnd()) {
            scan.missingSymdefs.insert(uuid);
            return {};
        }
        inProgress.insert(uuid);
        QList<MvrModelPlacement> out;
        for (const MvrGeometryRef &ref : scene.symdefs.at(index.value()).geometries) {
            if (ref.kind == 1) {
                for (const MvrModelPlacement &inner : flatten(ref.symdef, inProgress, depth + 1))
                    out.append({inner.entryName, inner.fileName, MvrMatrix::compose(ref.matrix, inner.matrix)});
            } else {
                out.append({resolve(ref.fileName), ref.fileName, ref.matrix});
            }
        }
        inProgress.remove(uuid);
        scan.symdefPlacements.insert(uuid, out);
        return out;
    }

    void walk(const std::vector<MvrObject> &objects)
    {
        for (const MvrObject &object : objects) {
            for (const MvrGeometryRef &ref : object.geometries) {
                if (ref.kind == 1) {
                    if (!symdefIndex.contains(ref.symdef)) {
                        scan.missingSymdefs.insert(ref.symdef);
                        continue;
                    }
                    for (const MvrModelPlacement &p : scan.symdefPlacements.value(ref.symdef)) {
                        if (!p.entryName.isEmpty() && MvrMatrix::isMirrored(MvrMatrix::compose(ref.matrix, p.matrix)))
                            mvrModelsAppendOnce(scan.mirrored, p.entryName);
                    }
                } else {
                    const QString entry = resolve(ref.fileName);
                    if (!entry.isEmpty() && MvrMatrix::isMirrored(ref.matrix))
                        mvrModelsAppendOnce(scan.mirrored, entry);
                }
            }
            walk(object.children);
        }
    }

    MvrModel extract(const QString &name)
    {
        MvrModel model{name, {}, {}};
        QByteArray bytes;
        if (!archive.readEntry(name, bytes) || bytes.isEmpty()) {
            model.note = QStringLiteral("could not be extracted from the MVR file");
            mvrModelsAppendOnce(scan.failed, name);
            return model;
        }
        const QString fileName = name.mid(name.lastIndexOf(u'/') + 1);
        const qsizetype dot = fileName.lastIndexOf(u'.');
        QString suffix = dot >= 0 ? fileName.mid(dot + 1).toLower() : QString();
        if (suffix != QLatin1String("glb") && suffix != QLatin1String("3ds") && suffix != QLatin1String("gltf"))
            suffix = bytes.startsWith("glTF") ? QStringLiteral("glb") : QStringLiteral("3ds");

        bool converted = false;
        if (suffix == QLatin1String("glb")) {
            const QJsonArray required = glbJsonChunk(bytes).value(QStringLiteral("extensionsRequired")).toArray();
            if (required.contains(QStringLiteral("KHR_draco_mesh_compression"))) {
                model.note = QStringLiteral("Draco-compressed");
                mvrModelsAppendOnce(scan.draco, name);
            } else {
                model.glb = bytes;
            }
        } else if (suffix == QLatin1String("gltf")) {
            const QJsonDocument json = QJsonDocument::fromJson(bytes);
            if (!json.isObject() || json.object().isEmpty() || !gltfUsesEmbeddedDataOnly(json.object())) {
                model.note = QStringLiteral("references separate files");
                mvrModelsAppendOnce(scan.externalRefs, name);
            } else {
                model.glb = convertModelToGlb(bytes, QStringLiteral("gltf"), 1.0);
                converted = true;
            }
        } else {
            // MVR lengths are millimetres; 3DS files carry no unit of their own.
            model.glb = convertModelToGlb(bytes, QStringLiteral("3ds"), 0.001);
            converted = true;
        }
        if (converted && model.glb.isEmpty()) {
            model.note = QStringLiteral("could not be converted");
            mvrModelsAppendOnce(scan.failed, name);
        }
        return model;
    }
};

} // namespace

MvrModelScan collectMvrModels(const MvrScene &scene, const MvrArchive &archive)
{
    MvrModelCollector collector{scene, archive, {}, {}, {}, {}};
    for (int i = 0; i < scene.symdefs.size(); ++i)
        collector.symdefIndex.insert(scene.symdefs.at(i).uuid, i);
    for (const MvrSymdef &symdef : scene.symdefs) {
        QSet<QString> inProgress;
        collector.flatten(symdef.uuid, inProgress, 0);
    }
    for (const MvrLayer &layer : scene.layers)
        collector.walk(layer.objects);
    for (const QString &name : std::as_const(collector.extraction))
        collector.scan.models.insert(name, collector.extract(name));
    return std::move(collector.scan);
}

QList<MvrModelPlacement> mvrModelPlacements(const QList<MvrGeometryRef> &geometries, const MvrModelScan &scan)
{
    QList<MvrModelPlacement> out;
    for (const MvrGeometryRef &ref : geometries) {
        if (ref.kind == 1) {
            const auto list = scan.symdefPlacements.constFind(ref.symdef);
            if (list == scan.symdefPlacements.constEnd())
                continue;
            for (const MvrModelPlacement &p : list.value())
                out.append({p.entryName, p.fileName, MvrMatrix::compose(ref.matrix, p.matrix)});
        } else {
            out.append({scan.resolvedNames.value(ref.fileName), ref.fileName, ref.matrix});
        }
    }
    return out;
}

QJsonObject glbJsonChunk(const QByteArray &bytes)
{
    if (bytes.size() < 20 || !bytes.startsWith("glTF"))
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const quint32 length = qFromLittleEndian<quint32>(data + 12);
    const quint32 type = qFromLittleEndian<quint32>(data + 16);
    if (type != 0x4E4F534Au || quint64(length) + 20 > quint64(bytes.size()))
        return {};
    return QJsonDocument::fromJson(bytes.mid(20, qsizetype(length))).object();
}

bool gltfUsesEmbeddedDataOnly(const QJsonObject &gltf)
{
    for (const char *member : {"images", "buffers"}) {
        const QJsonArray list = gltf.value(QLatin1String(member)).toArray();
        for (const QJsonValue &element : list) {
            const QString uri = element.toObject().value(QStringLiteral("uri")).toString();
            if (!uri.isEmpty() && !uri.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                return false;
        }
    }
    return true;
}

bool isSelfContainedGltf(const QByteArray &bytes)
{
    const QJsonObject gltf = bytes.startsWith("glTF") ? glbJsonChunk(bytes) : QJsonDocument::fromJson(bytes).object();
    if (gltf.isEmpty() || !gltf.value(QStringLiteral("extensionsRequired")).toArray().isEmpty())
        return false;
    return gltfUsesEmbeddedDataOnly(gltf);
}

} // namespace Vorn
