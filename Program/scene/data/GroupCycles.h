#pragma once

#include <QStringList>

#include <vector>

namespace Vorn {

class Document;
class DocumentObject;

// breakGroupCycles: takes every group out of its own member tree. A damaged or
// hand-edited file can make a group hold itself, directly or through other
// groups; the entry that closes such a loop is dropped from "Children" (and the
// member's "ParentGroup" cleared when it names that group). Returns one text per
// broken entry ("<member> in <group>", labels or ids) and logs one warning naming
// them all; nothing when there was no cycle. Writes through the setters, so the
// repair lands in an open transaction when the caller holds one.
QStringList breakGroupCycles(Document &document);
// The same for a caller that knows the document's groups: groups holds them all,
// in the document's order (other objects in it are passed over).
QStringList breakGroupCycles(const std::vector<DocumentObject *> &groups);

} // namespace Vorn
