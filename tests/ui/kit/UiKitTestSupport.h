#pragma once

// The UI kit tests use the shared widget test helpers.

#include "WidgetTestSupport.h"

namespace UiKitTest = VornTest;
