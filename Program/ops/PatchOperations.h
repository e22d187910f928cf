#pragma once

#include <QList>

namespace Vorn {
class Document;
class DocumentObject;
}

// The patch and numbering operations: sequential assignments over a list of
// lighting devices in list order (callers order the list first), each one
// undo step. Tools, the patch panel, scripts and the self-test share them.
// Each joins the transaction the caller holds open, else opens its own under
// its undo text and commits it; a step that changed nothing leaves no undo
// step. None refuses an unsound patch: overlaps and footprints past channel
// 512 are for the validation to report. GUI thread only.
namespace Vorn::Ops {

// patchFixtures: writes the plan of Patch::planPatch from the start universe
// and address ("universe", then "address") into every device that carries
// both attributes, as "Patch Fixtures". False, with nothing opened, for a null
// document or when no device can be patched.
bool patchFixtures(Document *document, const QList<DocumentObject *> &devices, int startUniverse, int startAddress);

// renumberUnits: sets the "unitNumber" text of the devices that have one to
// start, start + 1, ... (plain decimal) as "Renumber Units"; devices without
// it take no number. False when none has it or without a document.
bool renumberUnits(Document *document, const QList<DocumentObject *> &devices, int start);

// numberChannels: the same for the console "channel" (int), as "Number
// Channels".
bool numberChannels(Document *document, const QList<DocumentObject *> &devices, int start);

} // namespace Vorn::Ops
