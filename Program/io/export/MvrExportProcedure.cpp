#include "io/export/MvrCollector.h"

#include "io/export/MvrExportTexts.h"
#include "io/mvr/MvrArchive.h"
#include "io/mvr/MvrIdentifiers.h"
#include "io/mvr/MvrSceneWriter.h"
#include "scene/data/Asset.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/DmxPatch.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/StageObject.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace Vorn {

namespace {

// The warning (or note) of one thing MVR could not carry: the singular or
// plural sentence and the detail lines of its names.
void mvrExportProcedureText(QStringList &sentences, QStringList &details, qint64 count, const QString &one,
                            const QString &many, const QString &title, const QStringList &names)
{
    if (count <= 0)
        return;
    sentences.append(count == 1 ? one : many);
    if (!title.isEmpty())
        appendPrefixed(details, title, names);
}

} // namespace

void Collector::assignIdentities()
{
    for (const std::unique_ptr<Node> &node : nodes) {
        QString candidate = mvrUuidOf(node->object);
        bool keep = !candidate.isEmpty() && !usedUuids.contains(candidate);
        if (!candidate.isEmpty() && !keep) {
            ++newIdCount;
            appendLimited(newIdNames, displayNameOf(node->object));
        }
        if (!keep) {
            candidate = node->object->id().toString().toUpper();
            if (candidate.isEmpty() || usedUuids.contains(candidate))
                candidate = newMvrUuid();
        }
        usedUuids.insert(candidate);
        node->uuid = candidate;
        nodeByUuid.insert(candidate, node.get());
        if (node->kind == MvrObject::FocusPoint)
            focusPointUuids.insert(candidate);
    }
}

void Collector::linkParents()
{
    for (const std::unique_ptr<Node> &node : nodes) {
        Node *candidate = nodeByObject.value(qobject_cast<SceneObject *>(linkTarget(node->object,
                                                                                    QStringLiteral("AttachParent"))));
        if (!candidate) {
            const QString kept = normalizeMvrUuid(attributeValue(node->object, QStringLiteral("mvrParentUuid")).toString());
            if (!kept.isEmpty())
                candidate = nodeByUuid.value(kept);
        }
        if (!candidate || candidate == node.get() || candidate->kind == MvrObject::FocusPoint)
            continue;
        // A ring of attachments is refused, also one longer than the walk.
        bool accepted = false;
        Node *up = candidate;
        for (int step = 0; step < 256; ++step) {
            if (up == node.get())
                break;
            Node *next = up->attachParent ? up->attachParent : up->groupParent;
            if (!next) {
                accepted = true;
                break;
            }
            up = next;
        }
        if (accepted)
            node->attachParent = candidate;
    }
    for (const std::unique_ptr<Node> &node : nodes)
        if (Node *parent = node->attachParent ? node->attachParent : node->groupParent)
            parent->children.push_back(node.get());
}

void Collector::resolveFixtureTypes()
{
    const qint32 total = counts.fixtures;
    qint32 k = 0;
    for (const std::unique_ptr<Node> &node : nodes) {
        if (node->source != FixtureWithType)
            continue;
        ++k;
        reportProgress(QStringLiteral("Adding fixture types…"), total > 0 ? 0.05 + 0.05 * k / total : 0.1, false);
        const QString key = attributeValue(node->fixtureAsset, QStringLiteral("GdtfArchiveId")).toString();
        QString mode;
        if (!fixtureTypeFileName(key, attributeValue(node->object, QStringLiteral("mvrGdtfSpec")).toString(),
                                 attributeValue(node->fixtureAsset, QStringLiteral("Name")).toString())
                 .isEmpty()) {
            QStringList modes;
            const QVariant own = attributeValue(node->object, QStringLiteral("dmxModes"));
            if (own.typeId() == QMetaType::QStringList)
                for (const QString &m : own.toStringList())
                    if (!m.trimmed().isEmpty())
                        modes.append(m.trimmed());
            if (modes.isEmpty())
                modes = fixtureTypeModeNames(key);
            mode = effectiveAttributeText(node->object, QStringLiteral("mode"));
            if (!modes.isEmpty() && !modes.contains(mode)) {
                if (!mode.isEmpty())
                    appendLimited(modeNotInTypeNames, displayNameOf(node->object));
                mode = modes.first();
            }
            node->gdtfMode = mode;
        }
        if (mode.isEmpty()) {
            node->kind = MvrObject::SceneObject;
            node->source = FixtureWithoutType;
            --counts.fixtures;
            ++counts.withoutFixtureType;
            ++counts.sceneObjects;
        }
    }
}

QString Collector::classUuidOf(SceneObject *object)
{
    auto *department = qobject_cast<Department *>(linkTarget(object, QStringLiteral("Department")));
    if (!department)
        return {};
    if (const auto it = classUuids.constFind(department); it != classUuids.cend())
        return *it;
    QString uuid = mvrUuidOf(department);
    if (uuid.isEmpty() || usedUuids.contains(uuid))
        uuid = mvrDerivedUuid(QStringLiteral("class"), department->id().toString());
    usedUuids.insert(uuid);
    classUuids.insert(department, uuid);
    QString name = attributeValue(department, QStringLiteral("Name")).toString().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Class");
    result->scene.classes.append({uuid, name});
    return uuid;
}

MvrObject Collector::buildObjectRecord(Node *node, const MvrMatrix &parentPlacement, int depth)
{
    MvrObject record;
    record.kind = MvrObject::Kind(node->kind);
    record.uuid = node->uuid;
    record.name = attributeValue(node->object, QStringLiteral("Label")).toString();
    record.matrix = depth == 0 ? node->placement
                               : MvrMatrix::compose(MvrMatrix::inverted(parentPlacement), node->placement);
    record.hasMatrix = true;
    record.classing = classUuidOf(node->object);
    ++objectsWritten;
    if (node->kind != MvrObject::GroupObject) {
        writeFixture(node, record);
        writeModels(node, record);
        if (node->kind == MvrObject::FocusPoint)
            return record;
    }
    // The nesting follows the node tree, which has no rings; the depth bound
    // only guards against a tree deeper than any drawing builds.
    if (depth < 256)
        for (Node *child : node->children)
            record.children.push_back(buildObjectRecord(child, node->placement, depth + 1));
    return record;
}

void Collector::write(MvrArchiveWriter &archive, MvrCollectResult &out)
{
    writer = &archive;
    result = &out;
    progressTimer.start();
    assignIdentities();
    linkParents();
    // Kept hanging positions: the first object naming a position wins.
    for (const std::unique_ptr<Node> &node : nodes) {
        if (node->kind != MvrObject::Fixture && node->kind != MvrObject::Truss && node->kind != MvrObject::Support)
            continue;
        QString name = effectiveAttributeText(node->object, QStringLiteral("mvrPosition"));
        if (name.isEmpty())
            name = effectiveAttributeText(node->object, QStringLiteral("positionName"));
        if (name.isEmpty() || keptPositionUuids.contains(name))
            continue;
        const QString kept = normalizeMvrUuid(effectiveAttributeText(node->object, QStringLiteral("mvrPositionUuid")));
        if (!kept.isEmpty() && !usedUuids.contains(kept))
            keptPositionUuids.insert(name, kept);
    }
    resolveFixtureTypes();

    QList<DocumentObject *> devices;
    for (const std::unique_ptr<Node> &node : nodes) {
        if (auto *device = qobject_cast<LightingDevice *>(node->object)) {
            devices.append(device);
            if (std::abs(attributeValue(device, QStringLiteral("Pan")).toDouble()) > 1e-9
                || std::abs(attributeValue(device, QStringLiteral("Tilt")).toDouble()) > 1e-9)
                hasPanTilt = true;
            if (node->source == FixtureWithoutType)
                appendLimited(noFixtureTypeNames, displayNameOf(device));
            if (node->mirrored)
                appendLimited(mirroredFixtureNames, displayNameOf(device));
            if (node->source == FixtureWithType) {
                const QString removed =
                    attributeValue(node->fixtureAsset, QStringLiteral("GdtfDeletedMeshes")).toString().trimmed();
                if (!removed.isEmpty() && removed != QLatin1StringView("[]"))
                    appendLimited(partsRemovedNames, displayNameOf(device));
            }
        }
        if (qobject_cast<ComputedGeometryObject *>(node->object) || qobject_cast<StageObject *>(node->object))
            hasRiggingData = true;
        if (node->kind != MvrObject::GroupObject && node->kind != MvrObject::Fixture)
            ++modelTotal;
    }

    std::vector<LayerGroup> layers;
    QHash<QString, size_t> layerIndex;
    for (const std::unique_ptr<Node> &node : nodes) {
        if (node->attachParent || node->groupParent)
            continue;
        auto *layer = qobject_cast<DesignLayer *>(linkTarget(node->object, QStringLiteral("DesignLayer")));
        const QString key = layer ? layer->id().toString() : QString();
        auto it = layerIndex.constFind(key);
        if (it == layerIndex.cend()) {
            LayerGroup group;
            group.layer = layer;
            group.stackOrder = layer ? attributeValue(layer, QStringLiteral("StackOrder")).toInt() : 0;
            group.firstSeen = qint32(layers.size());
            layers.push_back(group);
            it = layerIndex.insert(key, layers.size() - 1);
        }
        layers[*it].nodes.push_back(node.get());
    }
    std::stable_sort(layers.begin(), layers.end(), [](const LayerGroup &a, const LayerGroup &b) {
        return a.stackOrder != b.stackOrder ? a.stackOrder < b.stackOrder : a.firstSeen < b.firstSeen;
    });

    reportProgress(QStringLiteral("Writing 3D models (0 of %1)…").arg(formatCount(modelTotal)), 0.1, true);
    for (const LayerGroup &group : layers) {
        MvrLayer layer;
        if (!group.layer) {
            layer.uuid = mvrDerivedUuid(QStringLiteral("layer"), QStringLiteral("Default"));
            layer.name = QStringLiteral("Default");
        } else {
            layer.uuid = mvrUuidOf(group.layer);
            if (layer.uuid.isEmpty() || usedUuids.contains(layer.uuid))
                layer.uuid = mvrDerivedUuid(QStringLiteral("layer"), group.layer->id().toString());
            layer.name = attributeValue(group.layer, QStringLiteral("Name")).toString().trimmed();
            if (layer.name.isEmpty())
                layer.name = attributeValue(group.layer, QStringLiteral("Label")).toString().trimmed();
        }
        usedUuids.insert(layer.uuid);
        for (Node *node : group.nodes)
            layer.objects.push_back(buildObjectRecord(node, MvrMatrix(), 0));
        out.scene.layers.append(std::move(layer));
    }

    // DMX address clashes, universe by universe.
    std::map<qint32, QList<DocumentObject *>> byUniverse;
    for (DocumentObject *device : std::as_const(devices)) {
        const Patch::DmxPatch patch = Patch::readPatch(device);
        if (patch.valid && patch.universe > 0 && patch.address > 0)
            byUniverse[patch.universe].append(device);
    }
    qint32 clashCount = 0;
    QString clashExample;
    QStringList clashNames;
    for (const auto &[universe, list] : byUniverse) {
        if (list.size() < 2)
            continue;
        const Patch::PatchIssues issues = Patch::validatePatch(list);
        for (DocumentObject *device : list) {
            if (!issues.value(device).overlap)
                continue;
            ++clashCount;
            if (clashExample.isEmpty())
                clashExample = QStringLiteral("%1.%2").arg(universe).arg(Patch::readPatch(device).address, 3, 10,
                                                                          QLatin1Char('0'));
            appendLimited(clashNames, displayNameOf(device));
        }
    }

    // Fixture IDs used twice, main fixtures only.
    QHash<QString, int> idUses;
    QStringList repeatedIds;
    std::function<void(const MvrObject &)> countIds = [&](const MvrObject &record) {
        if (record.kind == MvrObject::Fixture && record.multipatch.isEmpty() && !record.fixtureId.isEmpty()
            && ++idUses[record.fixtureId] == 2)
            repeatedIds.append(record.fixtureId);
        for (const MvrObject &child : record.children)
            countIds(child);
    };
    for (const MvrLayer &layer : std::as_const(out.scene.layers))
        for (const MvrObject &record : layer.objects)
            countIds(record);

    addTexts(clashNames, clashCount, clashExample, repeatedIds);
    out.counts = counts;
    out.objects = objectsWritten;
    out.skipped = counts.drawingOnlyLeftOut + emptyGeometrySkipped + qint32(modelLeftOutNames.size());
    writer = nullptr;
    result = nullptr;
}

void Collector::addTexts(const QStringList &clashNames, qint32 clashCount, const QString &clashExample,
                         const QStringList &repeatedIds)
{
    QStringList &w = result->warnings;
    QStringList &d = result->details;
    const auto n = [](qint64 count) { return formatCount(count); };
    mvrExportProcedureText(
        w, d, counts.withoutFixtureType,
        QStringLiteral("1 fixture has no fixture type (GDTF) and was exported as a plain 3D object."),
        QStringLiteral("%1 fixtures have no fixture type (GDTF) and were exported as plain 3D objects.")
            .arg(n(counts.withoutFixtureType)),
        QStringLiteral("No fixture type"), noFixtureTypeNames);
    mvrExportProcedureText(w, d, clashCount,
                           QStringLiteral("1 fixture shares a DMX address with another fixture (e.g. %1). The console "
                                          "will show a patch clash.")
                               .arg(clashExample),
                           QStringLiteral("%1 fixtures share a DMX address with another fixture (e.g. %2). The console "
                                          "will show a patch clash.")
                               .arg(n(clashCount), clashExample),
                           QStringLiteral("DMX address clash"), clashNames);
    mvrExportProcedureText(w, d, repeatedIds.size(),
                           QStringLiteral("1 fixture ID is used more than once (%1).").arg(joinNames(repeatedIds)),
                           QStringLiteral("%1 fixture IDs are used more than once (%2).")
                               .arg(n(repeatedIds.size()), joinNames(repeatedIds)),
                           QStringLiteral("Repeated fixture ID"), repeatedIds);
    mvrExportProcedureText(w, d, modelLeftOutNames.size(),
                           QStringLiteral("1 3D model couldn't be converted for MVR and was left out (%1).")
                               .arg(joinNames(modelLeftOutNames)),
                           QStringLiteral("%1 3D models couldn't be converted for MVR and were left out (%2).")
                               .arg(n(modelLeftOutNames.size()), joinNames(modelLeftOutNames)),
                           QStringLiteral("3D model left out"), modelLeftOutNames);
    mvrExportProcedureText(
        w, d, noShapeNames.size(),
        QStringLiteral("1 truss or hoist had no 3D shape yet and was exported without geometry."),
        QStringLiteral("%1 trusses or hoists had no 3D shape yet and were exported without geometry.")
            .arg(n(noShapeNames.size())),
        QStringLiteral("No 3D shape"), noShapeNames);
    mvrExportProcedureText(w, d, modeNotInTypeNames.size(),
                           QStringLiteral("1 fixture has a DMX mode its fixture type (GDTF) doesn't list. It was "
                                          "exported in the fixture type's first mode."),
                           QStringLiteral("%1 fixtures have a DMX mode their fixture type (GDTF) doesn't list. They "
                                          "were exported in the fixture type's first mode.")
                               .arg(n(modeNotInTypeNames.size())),
                           QStringLiteral("DMX mode not in fixture type"), modeNotInTypeNames);
    mvrExportProcedureText(w, d, multipatchMissingNames.size(),
                           QStringLiteral("1 multipatched fixture's main fixture isn't in this export. It was exported "
                                          "as a fixture of its own."),
                           QStringLiteral("%1 multipatched fixtures' main fixtures aren't in this export. They were "
                                          "exported as fixtures of their own.")
                               .arg(n(multipatchMissingNames.size())),
                           QStringLiteral("Multipatch main fixture not exported"), multipatchMissingNames);
    mvrExportProcedureText(w, d, modelPartsMovedNames.size(),
                           QStringLiteral("1 imported 3D model had parts moved apart. It was exported in its original "
                                          "arrangement."),
                           QStringLiteral("%1 imported 3D models had parts moved apart. They were exported in their "
                                          "original arrangement.")
                               .arg(n(modelPartsMovedNames.size())),
                           QStringLiteral("Model parts moved apart"), modelPartsMovedNames);
    if (hasPanTilt)
        w.append(QStringLiteral("Fixtures were exported at their home position. MVR doesn't carry pan and tilt."));
    mvrExportProcedureText(
        w, d, mirroredFixtureNames.size(),
        QStringLiteral("1 mirrored fixture was exported unmirrored. MVR fixtures can't be mirrored."),
        QStringLiteral("%1 mirrored fixtures were exported unmirrored. MVR fixtures can't be mirrored.")
            .arg(n(mirroredFixtureNames.size())),
        QStringLiteral("Mirrored fixture"), mirroredFixtureNames);
    mvrExportProcedureText(w, d, mirroredObjectNames.size(),
                           QStringLiteral("1 mirrored object kept its mirroring on its 3D shapes only."),
                           QStringLiteral("%1 mirrored objects kept their mirroring on their 3D shapes only.")
                               .arg(n(mirroredObjectNames.size())),
                           QStringLiteral("Mirrored object"), mirroredObjectNames);
    mvrExportProcedureText(w, d, partsRemovedNames.size(),
                           QStringLiteral("1 fixture has 3D parts removed in this drawing. The MVR carries its full "
                                          "fixture type (GDTF), so those parts will reappear."),
                           QStringLiteral("%1 fixtures have 3D parts removed in this drawing. The MVR carries their "
                                          "full fixture type (GDTF), so those parts will reappear.")
                               .arg(n(partsRemovedNames.size())),
                           QStringLiteral("Fixture parts removed here"), partsRemovedNames);
    mvrExportProcedureText(w, d, newIdCount,
                           QStringLiteral("1 object shared an MVR ID with another object and was given a new one."),
                           QStringLiteral("%1 objects shared an MVR ID with another object and were given a new one.")
                               .arg(n(newIdCount)),
                           QStringLiteral("New MVR ID"), newIdNames);
    if (hasRiggingData)
        result->notes.append(QStringLiteral("Truss, hoist, deck and drape sizes, weights and load data aren't part of "
                                            "MVR. Those items went across as 3D shapes."));
    mvrExportProcedureText(result->notes, d, counts.drawingOnlyLeftOut,
                           QStringLiteral("1 drawing-only item (lines, text, dimensions, 2D symbols) isn't part of MVR "
                                          "and was left out."),
                           QStringLiteral("%1 drawing-only items (lines, text, dimensions, 2D symbols) aren't part of "
                                          "MVR and were left out.")
                               .arg(n(counts.drawingOnlyLeftOut)),
                           QStringLiteral("Drawing-only item left out"), drawingOnlyNames);
}

MvrCollectResult collectMvrExport(Document *document, GeneralSceneDescription *scene, DocumentStore *store,
                                  const MvrExportOptions &options, MvrArchiveWriter &writer)
{
    MvrCollectResult out;
    if (options.progress)
        options.progress(QStringLiteral("Collecting objects…"), 0.0);
    Collector collector(document, scene, store, &options);
    collector.collect();
    collector.write(writer, out);
    return out;
}

MvrExportResult exportMvr(Document *document, GeneralSceneDescription *scene, DocumentStore *store,
                          const QString &path, const MvrExportOptions &options)
{
    MvrExportResult result;
    if (!document || !scene) {
        result.error = QStringLiteral("Couldn't write the MVR file: there is no open drawing to export.");
        return result;
    }
    if (!store) {
        result.error = QStringLiteral("Couldn't write the MVR file: the drawing's embedded files aren't available.");
        return result;
    }
    const QString generic =
        QStringLiteral("Couldn't write the MVR file. Check the folder exists and you have permission to save there.");
    if (path.trimmed().isEmpty()) {
        result.error = generic;
        return result;
    }
    MvrArchiveWriter writer;
    MvrCollectResult collected = collectMvrExport(document, scene, store, options, writer);
    const QString version = QCoreApplication::applicationVersion().trimmed();
    collected.scene.provider = QStringLiteral("Vorn Mirlow");
    collected.scene.providerVersion = version.isEmpty() ? QStringLiteral("0") : version;
    if (options.progress)
        options.progress(QStringLiteral("Writing MVR file…"), 0.9);
    writer.sceneDescription = writeSceneDescription(collected.scene);
    QString reason;
    if (!writer.save(path, &reason)) {
        result.counts = collected.counts;
        if (reason.contains(QStringLiteral("too large"), Qt::CaseInsensitive))
            result.error = QStringLiteral("Couldn't write the MVR file: it would be larger than 4 GB, which MVR files "
                                          "can't be yet. Export a selection, or leave out 3D scenery. (%1)")
                               .arg(reason);
        else if (!reason.isEmpty())
            result.error = QStringLiteral("Couldn't write the MVR file: %1").arg(reason);
        else
            result.error = generic;
        return result;
    }
    if (options.progress)
        options.progress(QStringLiteral("Writing MVR file…"), 1.0);
    result.ok = true;
    result.warnings = std::move(collected.warnings);
    result.notes = std::move(collected.notes);
    result.details = std::move(collected.details);
    result.counts = collected.counts;
    result.objects = collected.objects;
    result.skipped = collected.skipped;
    if (result.objects == 0)
        result.warnings.prepend(
            QStringLiteral("Nothing in the chosen scope can be carried by MVR, so the file holds no objects."));
    return result;
}

} // namespace Vorn
