#pragma once

namespace Vorn {

// runStageDeckTest: stage decks from placement to file: the composite with a
// filled plan child and generated meshes, the outlines of the deck shapes,
// at least 2 x 2 legs under small and circular decks, a width edit that
// regenerates plan and meshes, a clone with meshes of its own, and a save and
// reload that regenerates the meshes. Exit code 0 or 1.
int runStageDeckTest();

} // namespace Vorn
