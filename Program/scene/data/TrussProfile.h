#pragma once

#include "scene/data/TrussGeometry.h"

#include <QString>

#include <optional>

namespace Vorn {

// TrussProfile: one kind of straight truss piece as the truss library offers it.
// Lengths in scene units (0.1 mm). Library items carry it as compact JSON text
// ("kind": "truss-profile"); reading that text is also the test whether an item
// is a truss profile at all.
struct TrussProfile
{
    QString name;
    CrossSectionShape shape = CrossSectionShape::Square;
    double width = 3000.0;
    double height = 3000.0;
    double chordDiameter = 500.0;
    double length = 20000.0;

    // The compact JSON text with all seven keys, the shape as its word.
    static QString toJson(const TrussProfile &profile);
    // The profile of a text whose "kind" is exactly "truss-profile"; nothing for
    // any other text. Missing or wrongly typed members take their defaults;
    // numbers are taken as they stand.
    static std::optional<TrussProfile> fromJson(const QString &text);

    friend bool operator==(const TrussProfile &, const TrussProfile &) = default;
};

} // namespace Vorn
