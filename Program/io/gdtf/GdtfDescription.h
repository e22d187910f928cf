#pragma once

#include "io/gdtf/GdtfFixture.h"

#include <QByteArray>

namespace Vorn::GdtfImporter {

// parseDescription reads a GDTF fixture type's description.xml, given as
// bytes, into a fixture record in one streaming pass: names and texts,
// revision, weight, photometric values, DMX modes with their footprints, the
// pan and tilt geometries and ranges, and the geometry tree with the model
// each node shows. Element names match wherever they stand in the tree;
// unknown elements and missing attributes are passed over (missing texts stay
// empty, missing or unreadable numbers are 0). Failure is ok false with error
// set, the fields read up to the failure kept: a document that is not
// well-formed XML gives "description.xml parse error: ..." and one without a
// named FixtureType "description.xml has no FixtureType Name.". Never throws;
// touches no shared state, so any thread may call it.
[[nodiscard]] GdtfFixture parseDescription(const QByteArray &xml);

} // namespace Vorn::GdtfImporter
