#pragma once

// The composite providers of rigging objects, gathered for the factory.
#include "render2d/HoistViewProvider.h"
#include "render2d/LightingDeviceViewProvider.h"
#include "render2d/SoftGoodsViewProvider.h"
