#pragma once

#include <QtGlobal>

class QRhiBuffer;

namespace Vorn {

// ChromeDraw: the GPU buffers and uniform slots of one background or overlay
// shape for one frame; made while recording and dropped at the next frame.
struct ChromeDraw
{
    QRhiBuffer *fillVertexBuffer = nullptr;
    QRhiBuffer *fillIndexBuffer = nullptr;
    QRhiBuffer *coverBuffer = nullptr;
    QRhiBuffer *strokeVertexBuffer = nullptr;
    QRhiBuffer *strokeIndexBuffer = nullptr;
    float coverQuad[4][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    qint32 fillIndexCount = 0;
    qint32 strokeIndexCount = 0;
    qint32 fillSlot = -1;
    qint32 strokeSlot = -1;
};

} // namespace Vorn
