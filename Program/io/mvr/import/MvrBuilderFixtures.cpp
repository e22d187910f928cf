#include "io/mvr/import/MvrBuilder.h"

#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "io/mvr/import/MvrFixtureTypes.h"
#include "io/mvr/import/MvrScan.h"
#include "io/mvr/roundtrip/MvrRoundTrip.h"
#include "io/mvr/roundtrip/MvrRoundTripValues.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneGroup.h"

#include <algorithm>

namespace Vorn {

namespace {

// Sets a field the object has, only on a real change; nothing when it has
// no such field.
void mvrBuilderFixturesSet(DocumentObject *object, const char *key, const QVariant &value)
{
    assignAttributeValue(object ? object->attribute(QLatin1String(key)) : nullptr, value);
}

} // namespace

const MvrFixtureTypeFile *Builder::lookupFixtureType(const QString &spec) const
{
    const QString trimmed = spec.trimmed();
    if (trimmed.isEmpty())
        return nullptr;
    const MvrFixtureTypes &types = m_options.scan->fixtureTypes;
    const QString name = types.specFiles.value(trimmed);
    if (name.isEmpty())
        return nullptr;
    const auto file = types.files.constFind(name);
    return file == types.files.constEnd() ? nullptr : &file.value();
}

Asset *shownFixtureTypeAsset(const SceneObject *device)
{
    const auto *group = qobject_cast<const SceneGroup *>(device);
    if (!group)
        return nullptr;
    for (DocumentObject *member : group->childrenLinks().targets()) {
        const auto *instance = qobject_cast<const AssetInstance *>(member);
        Asset *asset = instance ? instance->symbolAsset() : nullptr;
        if (asset && !attributeValue(asset, QStringLiteral("GdtfArchiveId")).toString().isEmpty())
            return asset;
    }
    return nullptr;
}

SceneObject *Builder::buildFixture(const MvrObject &o, const MvrMatrix &world, const PlaceCtx &context,
                                   SceneObject *existing)
{
    const MvrFixtureTypeFile *type = lookupFixtureType(o.gdtfSpec);
    Asset *asset = type ? m_fixtureTypeAssets.value(type->fileName) : nullptr;
    if (qobject_cast<LightingDevice *>(existing)) {
        ++m_updated[MvrObject::Fixture];
        queueUpdate(existing, o, world, context);
        return existing;
    }
    const QString spec = o.gdtfSpec.trimmed();
    SceneObject *object = nullptr;
    bool builtFromType = false;
    if (asset && type->fixture && type->fixture->ok) {
        const int mode = std::max(0, gdtfModeIndex(*type->fixture, o.gdtfMode));
        const MvrPlacement p = decomposeMvrMatrix(world);
        LightingDevice *device =
            placeFixtureFromResource(m_document, asset, glm::dvec3(p.location[0], p.location[1], p.location[2]),
                                     m_context.assetStore, nullptr, type->fixture.get(), mode);
        if (device) {
            if (ObjectType *child = m_fixtureChildTypes.value(type->fileName))
                device->objectTypeLink().set(child);
            object = device;
            builtFromType = true;
        }
    }
    if (!object) {
        if (type)
            ++m_unreadableFixtureTypes[type->fileName];
        else
            ++m_missingFixtureTypes[spec];
        if (!m_options.placeholders || !m_lightingDeviceType) {
            detail(QStringLiteral("Left out (no fixture type): %1").arg(labelOf(o)));
            return nullptr;
        }
        // A placeholder: a lighting device drawn by the fallback symbol of
        // its one member until the user gives it a fixture type.
        auto *instance = m_document->createObject<AssetInstance>(nullptr, m_lightingDeviceType);
        instance->locationAttribute().set(glm::dvec3(0.0));
        instance->labelAttribute().set(o.name);
        instance->representation2DAttribute().set(0);
        mvrBuilderFixturesSet(instance, "UseClassStrokeColor", true);
        mvrBuilderFixturesSet(instance, "UseClassFillColor", true);
        auto *device = m_document->createObject<LightingDevice>(nullptr, m_lightingDeviceType);
        applyTypeSchemaToDevice(device, m_lightingDeviceType);
        device->appendChild(instance);
        detail(QStringLiteral("Placeholder (fixture type \"%1\" %2): %3")
                   .arg(spec, type ? QStringLiteral("unreadable") : QStringLiteral("not in the file"), labelOf(o)));
        object = device;
    }
    if (context.inGroup)
        if (auto *group = qobject_cast<SceneGroup *>(context.groupObject))
            group->appendChild(object);
    m_createdObjects.insert(object);
    if (auto *group = qobject_cast<SceneGroup *>(object))
        for (DocumentObject *member : group->childrenLinks().targets())
            if (auto *scene = qobject_cast<SceneObject *>(member))
                m_createdObjects.insert(scene);
    ++m_created[MvrObject::Fixture];
    applyPlacement(object, world, false);
    applyFixtureFields(object, o, builtFromType);
    finishObject(object, nullptr, o, context, true);
    return object;
}

void Builder::applyFixtureFields(DocumentObject *target, const MvrObject &o, bool builtFromType)
{
    const MvrFixtureTypeFile *type = lookupFixtureType(o.gdtfSpec);
    QString mode = o.gdtfMode.trimmed();
    if (builtFromType && type && type->fixture && type->fixture->ok) {
        bool found = true;
        const int index = gdtfModeIndex(*type->fixture, o.gdtfMode, &found);
        if (!found)
            ++m_unmatchedModes[mode];
        const auto &modes = type->fixture->modes;
        if (!modes.isEmpty())
            mode = modes.at(index >= 0 && index < modes.size() ? index : 0).name;
    }
    if (!mode.isEmpty()) {
        mvrBuilderFixturesSet(target, "mode", mode);
        if (auto *device = qobject_cast<LightingDevice *>(target))
            device->dmxFootprint();
    }
    mvrBuilderFixturesSet(target, "channel", o.fixtureIdNumeric);
    mvrBuilderFixturesSet(target, "fixtureId", o.fixtureId);
    if (o.hasUnitNumber)
        mvrBuilderFixturesSet(target, "unitNumber", QString::number(o.unitNumber));
    QList<MvrAddress> addresses = o.addresses;
    std::stable_sort(addresses.begin(), addresses.end(),
                     [](const MvrAddress &a, const MvrAddress &b) { return a.breakIndex < b.breakIndex; });
    const int absolute = addresses.isEmpty() ? 0 : addresses.first().address;
    mvrBuilderFixturesSet(target, "universe", absolute > 0 ? (absolute - 1) / 512 + 1 : 0);
    mvrBuilderFixturesSet(target, "address", absolute > 0 ? (absolute - 1) % 512 + 1 : 0);
    if (!o.function.isEmpty())
        mvrBuilderFixturesSet(target, "purpose", o.function);
}

} // namespace Vorn
