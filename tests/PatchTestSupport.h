#pragma once

// Lighting devices for the tests of the DMX patch, its operations, ordering
// and panel: made as a placement makes them (added to the document, given the
// seed "Lighting Device" schema), with a label, a footprint and a location.

#include "scene/data/Attribute.h"
#include "scene/data/DmxPatch.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ObjectTypeResolution.h"

#include <QList>
#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace VornTest {

inline Vorn::LightingDevice *patchFixture(Vorn::Document &document, const QString &label, int footprint,
                                          double x = 0.0, double y = 0.0, double z = 0.0)
{
    auto *device = document.createObject<Vorn::LightingDevice>();
    Vorn::applyTypeSchemaToDevice(device, Vorn::ensureObjectType(&document, QStringLiteral("Lighting Device")));
    device->labelAttribute().set(label);
    if (Vorn::AttributeInt *count = Vorn::Patch::intAttribute(device, "footprint"))
        count->set(footprint);
    device->locationAttribute().set(x, y, z);
    return device;
}

// Sets universe and address directly (no operation, recorded when a
// transaction is open).
inline void setPatch(Vorn::DocumentObject *device, int universe, int address)
{
    Vorn::Patch::intAttribute(device, "universe")->set(universe);
    Vorn::Patch::intAttribute(device, "address")->set(address);
}

inline QString patchText(const Vorn::DocumentObject *device)
{
    const Vorn::Patch::DmxPatch patch = Vorn::Patch::readPatch(device);
    return QStringLiteral("%1/%2").arg(patch.universe).arg(patch.address);
}

inline QString unitText(const Vorn::DocumentObject *device)
{
    const Vorn::AttributeString *unit = Vorn::Patch::stringAttribute(device, "unitNumber");
    return unit ? unit->get() : QStringLiteral("(none)");
}

inline int channelOf(const Vorn::DocumentObject *device)
{
    const Vorn::AttributeInt *channel = Vorn::Patch::intAttribute(device, "channel");
    return channel ? channel->get() : -1;
}

// The labels of the devices, in list order, joined by commas.
inline QString labelsOf(const QList<Vorn::DocumentObject *> &devices)
{
    QStringList labels;
    for (const Vorn::DocumentObject *device : devices)
        labels.append(device ? device->label() : QStringLiteral("(null)"));
    return labels.join(QLatin1Char(','));
}

} // namespace VornTest
