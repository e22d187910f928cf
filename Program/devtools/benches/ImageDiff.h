#pragma once

#include <QtGlobal>

class QImage;

namespace Vorn {

// ImageDiff: how two pictures differ, pixel by pixel. A pixel differs when
// any of its R, G, B or A values differ; it is significant when the largest
// of those differences is over 32, which rounding and antialiasing stay below.
struct ImageDiff
{
    qint64 differingPixels = 0;
    qint64 significantPixels = 0;
    qint32 maxChannelDifference = 0;
    // comparable: both pictures exist and have one size; otherwise the
    // counts stay zero.
    bool comparable = false;
};

// compareImages: compares the two pictures as 8-bit RGBA without
// premultiplied alpha.
[[nodiscard]] ImageDiff compareImages(const QImage &picture, const QImage &other);

} // namespace Vorn
