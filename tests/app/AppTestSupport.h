#pragma once

// The application shell tests use the shared widget test helpers; every test
// starts on a fresh profile with the program's process-wide settings objects
// as a new start has them.

#include "ProgramStateResets.h"
#include "WidgetTestSupport.h"

namespace AppTest = VornTest;

namespace VornTest {

inline const bool appTestResetsRegistered = [] {
    resetToolDefaultsBetweenTests();
    resetSceneUnitsBetweenTests();
    resetGridBetweenTests();
    resetCategoryFiltersBetweenTests();
    resetKeybindingsBetweenTests();
    resetLastDirectoriesBetweenTests();
    resetLoadTimeModelBetweenTests();
    return true;
}();

} // namespace VornTest
