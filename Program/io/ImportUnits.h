#pragma once

#include <QList>
#include <QString>

namespace Vorn {

// ImportUnitChoice: one length unit the unit options of the importers offer.
struct ImportUnitChoice
{
    QString label;
    double metresPerUnit = 1.0;
};

// importUnitChoices: millimetres, centimetres, metres, inches and feet, in
// that order; one list for the program's life.
[[nodiscard]] const QList<ImportUnitChoice> &importUnitChoices();

// closestImportUnitChoice: the index of the choice nearest to a scale (metres
// per unit) on a logarithmic scale; a scale of 0 or below counts as 1e-9,
// one that is no number gives metres.
[[nodiscard]] int closestImportUnitChoice(double metresPerUnit);

} // namespace Vorn
