#pragma once

#include "scene/data/UniqueId.h"

namespace Vorn {

// InkParameters: how one renderable's projected line art was placed in the
// projection ink batch (depth band, tie-breaking and shading values).
struct InkParameters
{
    bool depthEnabled = true;
    qint32 tieCycle = 8;
    float tieStep = 0.0f;
    double tieRange = 0.0;
    qint32 bandCount = 0;
    qint32 bandIndex = 0;
    qint32 indexInBand = 0;
    double bandMinZ = 0.0;
    double bandMaxZ = 0.0;
    float strokeBias = 0.0f;
    float zShade = 0.0f;
    double devicePixelRatio = 1.0;
};

// InkEntry: one renderable's ranges in the ink batch and the values an
// in-place patch compares against to decide whether a full rebuild is needed.
struct InkEntry
{
    UniqueId id;
    qint32 fillOffset = 0;
    qint32 fillCount = 0;
    qint32 strokeOffset = 0;
    qint32 strokeCount = 0;
    InkParameters parameters;
    double z = 0.0;
    quint64 sequence = 0;
    qint64 zBand = 0;
    float depth = 0.0f;
    double minZ = 0.0;
    double maxZ = 0.0;
};

} // namespace Vorn
