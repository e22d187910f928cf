#pragma once

#include <QJsonValue>

#include <cmath>

namespace Vorn {

// libraryJsonInt64: a JSON number as a whole qint64, cut toward zero; 0 for
// anything else, and for a number outside qint64's range, whose conversion
// would be undefined behaviour. Catalog manifests and stored origins come
// from outside, so any double can arrive here.
inline qint64 libraryJsonInt64(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // 2^63 is exactly representable; every double below it converts.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(number) || number >= limit || number < -limit)
        return 0;
    return qint64(number);
}

} // namespace Vorn
