#pragma once

#include <QColor>
#include <QString>

namespace Vorn {

// FillFilter: the fill filter of a closed 2D shape, kept in the object's
// "FillFilter" attribute as JSON text. A drop shadow means what a
// QGraphicsDropShadowEffect with these values draws, a blur what a
// QGraphicsBlurEffect does. Stored, edited and imported only: the canvas
// renderers do not draw it.
struct FillFilter
{
    int type = 0; // 0 none, 1 drop shadow, 2 blur
    double dx = 6.0;
    double dy = 6.0;
    double blur = 12.0;
    QColor color{0, 0, 0, 160};
    double radius = 6.0;

    // defaults: the default values with the given type.
    [[nodiscard]] static FillFilter defaults(int type);
};

// fillFiltersFromJson: reads the first recognised filter of the JSON array;
// malformed text gives no filter. Never fails.
[[nodiscard]] FillFilter fillFiltersFromJson(const QString &text);

// fillFiltersToJson: empty text for no filter, else a one-element compact
// JSON array.
[[nodiscard]] QString fillFiltersToJson(const FillFilter &filter);

} // namespace Vorn
