#pragma once

// The paperwork providers share one header per class; this one only gathers
// them for the factory.
#include "render2d/AnnotationViewProvider.h"
#include "render2d/DimensionViewProvider.h"
#include "render2d/ScaleBarViewProvider.h"
#include "render2d/ScheduleTableViewProvider.h"
#include "render2d/TitleBlockInstanceViewProvider.h"
#include "render2d/TitleBlockViewProvider.h"
