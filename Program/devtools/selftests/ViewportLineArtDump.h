#pragma once

#include <QString>

namespace Vorn {

// runViewportLineArtTest: loads a project, computes the hidden-line art of
// its first sheet viewport that shows the 3D model through an off-screen 3D
// source, and writes it as an SVG. Exit code 0 written, 1 not loaded, 2 no
// 3D viewport, 3 the line art failed or the file did not open.
int runViewportLineArtTest(const QString &projectPath, const QString &svgPath);

} // namespace Vorn
