#include "scene/data/DmxPatch.h"

#include "scene/data/Attribute.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/SceneObject.h"

#include <algorithm>

namespace Vorn::Patch {

namespace {

// The attribute names, made once: validation looks them up for every device.
const QString &dmxPatchUniverseKey()
{
    static const QString key = QStringLiteral("universe");
    return key;
}
const QString &dmxPatchAddressKey()
{
    static const QString key = QStringLiteral("address");
    return key;
}
const QString &dmxPatchFootprintKey()
{
    static const QString key = QStringLiteral("footprint");
    return key;
}

template <typename T>
T *dmxPatchTyped(const DocumentObject *object, const QString &name)
{
    return object ? dynamic_cast<T *>(object->attribute(name)) : nullptr;
}

qint32 dmxPatchFootprint(const DocumentObject *device)
{
    const auto *footprint = dmxPatchTyped<AttributeInt>(device, dmxPatchFootprintKey());
    return footprint && footprint->get() >= 1 ? footprint->get() : 1;
}

QString dmxPatchName(const DocumentObject *device)
{
    const QString label = device ? device->label() : QString();
    return label.isEmpty() ? QStringLiteral("(unnamed fixture)") : label;
}

void dmxPatchAppendLine(PatchIssue &issue, const QString &line)
{
    if (!issue.message.isEmpty())
        issue.message += QLatin1Char('\n');
    issue.message += line;
}

QString dmxPatchOverlapLine(const PatchEntry &partner)
{
    return QStringLiteral("Overlaps %1 (universe %2, addresses %3\u2013%4)")
        .arg(dmxPatchName(partner.device))
        .arg(partner.patch.universe)
        .arg(partner.patch.address)
        .arg(partner.patch.lastChannel());
}

} // namespace

AttributeInt *intAttribute(const DocumentObject *object, const char *name)
{
    return object ? dmxPatchTyped<AttributeInt>(object, QString::fromLatin1(name)) : nullptr;
}

AttributeString *stringAttribute(const DocumentObject *object, const char *name)
{
    return object ? dmxPatchTyped<AttributeString>(object, QString::fromLatin1(name)) : nullptr;
}

DmxPatch readPatch(const DocumentObject *device)
{
    DmxPatch patch;
    const auto *universe = dmxPatchTyped<AttributeInt>(device, dmxPatchUniverseKey());
    const auto *address = dmxPatchTyped<AttributeInt>(device, dmxPatchAddressKey());
    if (!universe || !address)
        return patch;
    patch.valid = true;
    patch.universe = universe->get();
    patch.address = address->get();
    patch.footprint = dmxPatchFootprint(device);
    return patch;
}

QString rigPosition(const DocumentObject *device)
{
    const auto *link = dmxPatchTyped<AttributeLink>(device, QStringLiteral("position"));
    const DocumentObject *target = link ? link->target() : nullptr;
    return target ? target->label() : QString();
}

QString purpose(const DocumentObject *device)
{
    const auto *text = dmxPatchTyped<AttributeString>(device, QStringLiteral("purpose"));
    return text ? text->get() : QString();
}

QList<double> worldLocation(const DocumentObject *device)
{
    const auto *scene = qobject_cast<const SceneObject *>(device);
    if (!scene)
        return {0.0, 0.0, 0.0};
    const glm::dvec3 location = scene->worldTransform().location;
    return {location.x, location.y, location.z};
}

PatchIssues validatePatch(const QList<DocumentObject *> &devices)
{
    QList<PatchEntry> entries;
    entries.reserve(devices.size());
    for (DocumentObject *device : devices)
        entries.append({device, readPatch(device)});
    return validatePatch(entries);
}

PatchIssues validatePatch(const QList<PatchEntry> &entries)
{
    PatchIssues issues;
    QHash<qint32, QList<PatchEntry>> universes;
    for (const PatchEntry &entry : entries) {
        DocumentObject *device = entry.device;
        const DmxPatch &patch = entry.patch;
        if (!device || !patch.isPatched())
            continue;
        if (patch.lastChannel() > 512) {
            PatchIssue &issue = issues[device];
            issue.overflow = true;
            dmxPatchAppendLine(issue, QStringLiteral("Footprint %1 runs past channel 512 (addresses %2\u2013%3)")
                                          .arg(patch.footprint)
                                          .arg(patch.address)
                                          .arg(patch.lastChannel()));
        }
        universes[patch.universe].append({device, patch});
    }

    for (auto group = universes.begin(); group != universes.end(); ++group) {
        QList<PatchEntry> &entries = group.value();
        std::sort(entries.begin(), entries.end(), [](const PatchEntry &a, const PatchEntry &b) {
            if (a.patch.address != b.patch.address)
                return a.patch.address < b.patch.address;
            return a.device->id() < b.device->id();
        });
        // The reach: the entry whose last channel is the largest so far.
        const PatchEntry *reach = nullptr;
        qint64 end = 0;
        for (const PatchEntry &entry : std::as_const(entries)) {
            if (reach && entry.patch.address <= end) {
                PatchIssue &mine = issues[entry.device];
                mine.overlap = true;
                dmxPatchAppendLine(mine, dmxPatchOverlapLine(*reach));
                PatchIssue &theirs = issues[reach->device];
                theirs.overlap = true;
                dmxPatchAppendLine(theirs, dmxPatchOverlapLine(entry));
            }
            if (entry.patch.lastChannel() > end) {
                reach = &entry;
                end = entry.patch.lastChannel();
            }
        }
    }
    return issues;
}

QList<PatchSlot> planPatch(const QList<DocumentObject *> &devices, int startUniverse, int startAddress)
{
    QList<DmxPatch> patches;
    patches.reserve(devices.size());
    for (const DocumentObject *device : devices)
        patches.append(readPatch(device));
    return planPatch(patches, startUniverse, startAddress);
}

QList<PatchSlot> planPatch(const QList<DmxPatch> &patches, int startUniverse, int startAddress)
{
    QList<PatchSlot> plan;
    plan.reserve(patches.size());
    qint64 universe = std::max(startUniverse, 1);
    qint64 address = std::clamp(startAddress, 1, 512);
    for (const DmxPatch &patch : patches) {
        if (!patch.valid) {
            plan.append({0, 0});
            continue;
        }
        const qint64 footprint = patch.footprint;
        if (address > 1 && address + footprint > 513) {
            ++universe;
            address = 1;
        }
        plan.append({qint32(universe), qint32(address)});
        address += footprint;
    }
    return plan;
}

} // namespace Vorn::Patch
