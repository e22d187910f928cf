#include "io/ImportUnits.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

const QList<ImportUnitChoice> &importUnitChoices()
{
    static const QList<ImportUnitChoice> choices{
        {QStringLiteral("Millimeters (mm)"), 0.001}, {QStringLiteral("Centimeters (cm)"), 0.01},
        {QStringLiteral("Meters (m)"), 1.0},         {QStringLiteral("Inches (in)"), 0.0254},
        {QStringLiteral("Feet (ft)"), 0.3048}};
    return choices;
}

int closestImportUnitChoice(double metresPerUnit)
{
    // A scale that is no number is nearer to nothing: metres.
    const double scale = std::max(metresPerUnit, 1e-9);
    const QList<ImportUnitChoice> &choices = importUnitChoices();
    int best = 2;
    double bestDistance = 1e18;
    for (int i = 0; i < choices.size(); ++i) {
        const double distance = std::abs(std::log(scale) - std::log(choices.at(i).metresPerUnit));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace Vorn
