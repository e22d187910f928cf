#pragma once

namespace Vorn {

// registerSvgBuildMode: attaches "--svg-build-vorn <in.svg> <out.vorn>", which
// imports an SVG as the interactive import does and saves the result as a
// project file, reporting on standard output.
void registerSvgBuildMode();

} // namespace Vorn
