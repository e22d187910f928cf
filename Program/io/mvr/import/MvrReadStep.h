#pragma once

#include "io/ImportReport.h"

#include <QByteArray>

namespace Vorn {

struct MvrScan;

// readMvrBytes: the import's read step on the bytes of an .mvr file: the
// archive opened, its scene description read, its fixture types and models
// scanned into `scan` (which should start empty), and the review's summary,
// contents and warnings added to `report`. On failure `report.ok` stays false
// with the user's message. Touches nothing but its arguments, so it runs on
// a worker thread.
ImportReport readMvrBytes(const QByteArray &bytes, MvrScan &scan, ImportReport report);

} // namespace Vorn
