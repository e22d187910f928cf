#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace Vorn {

class AttributeInt;
class AttributeString;
class DocumentObject;

} // namespace Vorn

// The DMX patch model. A lighting device's patch is no structure of its own:
// it lives in the device's dynamic attributes "universe", "address" and
// "footprint" (ints; universe and address 0 mean unpatched), with the console
// "channel" (int) and the "unitNumber" (text) beside them. Everything that
// reads, checks or plans a patch goes through these stateless functions.
// They run on the GUI thread, change nothing and accept a null device.
namespace Vorn::Patch {

// DmxPatch: a device's patch as read. `valid` says the device carries both the
// "universe" and the "address" attribute, not that it is patched: a new device
// reads as valid with universe 0 and address 0. The footprint is at least 1.
struct DmxPatch
{
    qint32 universe = 0;
    qint32 address = 0;
    qint32 footprint = 1;
    bool valid = false;

    friend bool operator==(const DmxPatch &, const DmxPatch &) = default;
    // Patched: valid, with universe and address both at least 1.
    bool isPatched() const { return valid && universe >= 1 && address >= 1; }
    // The last channel the device occupies (wide: a footprint may be huge).
    qint64 lastChannel() const { return qint64(address) + footprint - 1; }
};

// PatchIssue: what is wrong with one device's patch. The flags are independent;
// `message` holds one line per problem, joined by "\n".
struct PatchIssue
{
    bool overlap = false;
    bool overflow = false;
    QString message;
};

// The devices with at least one problem; the map does not own them.
using PatchIssues = QHash<DocumentObject *, PatchIssue>;

// PatchEntry: the working record of the validation (the patch always valid).
struct PatchEntry
{
    DocumentObject *device = nullptr;
    DmxPatch patch;
};

// PatchSlot: one planned assignment; 0/0 for a device without patch attributes.
struct PatchSlot
{
    qint32 universe = 0;
    qint32 address = 0;

    friend bool operator==(const PatchSlot &, const PatchSlot &) = default;
};

// intAttribute: the object's int attribute of that (Latin-1) name; null when
// the object is null, has none, or has one of another kind.
AttributeInt *intAttribute(const DocumentObject *object, const char *name);
// stringAttribute: the same for a text attribute.
AttributeString *stringAttribute(const DocumentObject *object, const char *name);

// readPatch: universe and address as stored when both attributes exist (else
// 0/0, not valid); the "footprint" when it holds at least 1, else 1.
DmxPatch readPatch(const DocumentObject *device);

// rigPosition: the "Label" of the object the device's "position" link points
// at, as stored; empty without such a link or target.
QString rigPosition(const DocumentObject *device);

// purpose: the device's "purpose" text; empty when missing or of another kind.
QString purpose(const DocumentObject *device);

// worldLocation: exactly three doubles, the device's world x, y and z in
// scene units; 0, 0, 0 for anything that is not a placed scene object.
QList<double> worldLocation(const DocumentObject *device);

// validatePatch: the overlaps and the footprints past channel 512 among the
// patched devices of the list. Devices are grouped by universe and each group
// is sorted once and walked once, so the cost is O(n log n), never pairwise.
// Each device is paired with the earlier device of its universe that reaches
// furthest: every overlapping device is flagged, but a message names only the
// partners that walk pairs.
PatchIssues validatePatch(const QList<DocumentObject *> &devices);
// validatePatch over patches already read (entries that are not patched are
// skipped): what a caller that keeps the devices' patches passes instead of
// having every device read again.
PatchIssues validatePatch(const QList<PatchEntry> &entries);

// planPatch: a universe and start address for each device, in list order, from
// the start (universe at least 1, address clamped to 1..512). A device that
// would end past channel 512 rolls over to address 1 of the next universe,
// unless it already starts a universe. Devices without patch attributes get 0/0
// and do not move the cursors. Reads only the devices' attributes.
QList<PatchSlot> planPatch(const QList<DocumentObject *> &devices, int startUniverse, int startAddress);
// planPatch over patches already read: a patch that is not valid stands for a
// device without patch attributes.
QList<PatchSlot> planPatch(const QList<DmxPatch> &patches, int startUniverse, int startAddress);

} // namespace Vorn::Patch
