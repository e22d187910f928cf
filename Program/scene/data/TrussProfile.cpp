#include "scene/data/TrussProfile.h"

namespace Vorn {

QString crossSectionShapeName(TrussCrossSection shape)
{
    switch (shape) {
    case TrussCrossSection::Triangular:
        return QStringLiteral("Triangular");
    case TrussCrossSection::Flat:
        return QStringLiteral("Flat");
    case TrussCrossSection::Circular:
        return QStringLiteral("Circular");
    case TrussCrossSection::Ladder:
        return QStringLiteral("Ladder");
    case TrussCrossSection::Square:
        break;
    }
    return QStringLiteral("Square");
}

TrussCrossSection parseCrossSectionShape(const QString &name)
{
    for (TrussCrossSection shape : {TrussCrossSection::Triangular, TrussCrossSection::Flat,
                                    TrussCrossSection::Circular, TrussCrossSection::Ladder}) {
        if (name.compare(crossSectionShapeName(shape), Qt::CaseInsensitive) == 0)
            return shape;
    }
    return TrussCrossSection::Square;
}

} // namespace Vorn
