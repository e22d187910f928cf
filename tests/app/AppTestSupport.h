#pragma once

// The application shell tests use the shared widget test helpers.

#include "WidgetTestSupport.h"

namespace AppTest = VornTest;
