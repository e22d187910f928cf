#include "ops/PatchOperations.h"

#include "ops/OperationStep.h"
#include "scene/data/Attribute.h"
#include "scene/data/DmxPatch.h"
#include "scene/data/Document.h"

#include <algorithm>

namespace Vorn::Ops {

namespace {

template <typename T>
QList<T *> patchOperationsCollect(const QList<DocumentObject *> &devices, const char *name)
{
    QList<T *> found;
    found.reserve(devices.size());
    const QString key = QString::fromLatin1(name);
    for (const DocumentObject *device : devices) {
        if (auto *attribute = device ? dynamic_cast<T *>(device->attribute(key)) : nullptr)
            found.append(attribute);
    }
    return found;
}

} // namespace

bool patchFixtures(Document *document, const QList<DocumentObject *> &devices, int startUniverse, int startAddress)
{
    if (!document)
        return false;
    const QList<Patch::PatchSlot> plan = Patch::planPatch(devices, startUniverse, startAddress);
    const bool any = std::any_of(plan.cbegin(), plan.cend(), [](const Patch::PatchSlot &slot) { return slot.universe > 0; });
    if (!any)
        return false;
    OperationStep step(*document, QStringLiteral("Patch Fixtures"));
    for (qsizetype i = 0; i < devices.size(); ++i) {
        if (plan[i].universe <= 0)
            continue;
        Patch::intAttribute(devices[i], "universe")->set(plan[i].universe);
        Patch::intAttribute(devices[i], "address")->set(plan[i].address);
    }
    step.commit();
    return true;
}

bool renumberUnits(Document *document, const QList<DocumentObject *> &devices, int start)
{
    if (!document)
        return false;
    const QList<AttributeString *> units = patchOperationsCollect<AttributeString>(devices, "unitNumber");
    if (units.isEmpty())
        return false;
    OperationStep step(*document, QStringLiteral("Renumber Units"));
    qint64 number = start;
    for (AttributeString *unit : units)
        unit->set(QString::number(number++));
    step.commit();
    return true;
}

bool numberChannels(Document *document, const QList<DocumentObject *> &devices, int start)
{
    if (!document)
        return false;
    const QList<AttributeInt *> channels = patchOperationsCollect<AttributeInt>(devices, "channel");
    if (channels.isEmpty())
        return false;
    OperationStep step(*document, QStringLiteral("Number Channels"));
    qint64 number = start;
    for (AttributeInt *channel : channels)
        channel->set(qint32(number++));
    step.commit();
    return true;
}

} // namespace Vorn::Ops
