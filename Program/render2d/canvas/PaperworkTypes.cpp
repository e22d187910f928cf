#include "render2d/canvas/PaperworkTypes.h"

#include <QSet>

namespace Vorn {

bool isPaperworkTypeName(const QString &typeName)
{
    static const QSet<QString> names{
        QStringLiteral("Viewport"),      QStringLiteral("TitleBlock"),
        QStringLiteral("TitleBlockInstance"), QStringLiteral("DataTag"),
        QStringLiteral("DataTagInstance"), QStringLiteral("Annotation"),
        QStringLiteral("LeaderObject"),  QStringLiteral("DimensionLinearObject"),
        QStringLiteral("DimensionAlignedObject"), QStringLiteral("DimensionRadiusObject"),
        QStringLiteral("ScaleBar")};
    return names.contains(typeName);
}

} // namespace Vorn
