#include "devtools/benches/ImageDiff.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace Vorn {

ImageDiff compareImages(const QImage &picture, const QImage &other)
{
    ImageDiff diff;
    if (picture.isNull() || other.isNull() || picture.size() != other.size())
        return diff;
    diff.comparable = true;
    const QImage a = picture.convertToFormat(QImage::Format_RGBA8888);
    const QImage b = other.convertToFormat(QImage::Format_RGBA8888);
    const int width = a.width();
    for (int y = 0; y < a.height(); ++y) {
        const uchar *rowA = a.constScanLine(y);
        const uchar *rowB = b.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            int d = 0;
            for (int c = 0; c < 4; ++c)
                d = std::max(d, std::abs(int(rowA[x * 4 + c]) - int(rowB[x * 4 + c])));
            if (d == 0)
                continue;
            ++diff.differingPixels;
            diff.maxChannelDifference = std::max(diff.maxChannelDifference, d);
            if (d > 32)
                ++diff.significantPixels;
        }
    }
    return diff;
}

} // namespace Vorn
