#pragma once

#include <QString>

namespace Vorn {

// TrussCrossSection: the shape of a truss section seen along its length.
enum class TrussCrossSection : qint32 {
    Square = 0,
    Triangular = 1,
    Flat = 2,
    Circular = 3,
    Ladder = 4,
};

// crossSectionShapeName: "Triangular", "Flat", "Circular", "Ladder", otherwise
// "Square"; the text stored in an equipment's "crossSectionShape".
QString crossSectionShapeName(TrussCrossSection shape);
// parseCrossSectionShape: the inverse, ignoring letter case; unknown text is Square.
TrussCrossSection parseCrossSectionShape(const QString &name);

// TrussProfile: a generic truss model as the truss tools offer it. Lengths in
// scene units (0.1 mm).
struct TrussProfile
{
    QString name;
    TrussCrossSection shape = TrussCrossSection::Square;
    double width = 2900.0;
    double height = 2900.0;
    double chordDiameter = 480.0;
    double defaultLength = 20000.0;
};

} // namespace Vorn
