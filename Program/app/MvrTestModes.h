#pragma once

#include <QStringList>

namespace Vorn {

// runMvrImportTest: "--mvr-import-test <in.mvr> [--out-db <out.VORN>]
// [--manifest <out.json>] [--mode update|copies]": imports the scene into a
// new document through the MVR import, prints what it made, writes the
// optional JSON manifest of the imported objects (MVR millimetres, Z up) and
// saves the optional project. 0 on success, 64 for bad arguments, 1 for a
// missing file or a failed import, 3 when the results cannot be written.
int runMvrImportTest(const QStringList &arguments);

// runMvrRoundtripTest: "--mvr-roundtrip-test": writes a synthetic fixture
// type and scene and a moved variant into a temporary folder, imports,
// re-imports, saves and reopens them, printing one check line each; 0 when
// every check passed.
int runMvrRoundtripTest(const QStringList &arguments);

// registerMvrTestModes: attaches both modes.
void registerMvrTestModes();

} // namespace Vorn
