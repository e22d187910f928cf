#include "scene/data/BuiltInObjectTypes.h"

#include <QHash>

namespace Vorn {

std::vector<BuiltInObjectType> buildBuiltInObjectTypes()
{
    const QString lighting = QStringLiteral("Lighting");
    const QString rigging = QStringLiteral("Rigging");
    const QString audio = QStringLiteral("Audio");
    const QString video = QStringLiteral("Video");
    const QString staging = QStringLiteral("Staging");
    return {
        {QStringLiteral("Lighting Device"), lighting, 0xFFF2B01Eu},
        {QStringLiteral("Lighting Accessory"), lighting, 0xFFE8A83Cu},
        {QStringLiteral("Lighting Position (Pipe)"), lighting, 0xFFD9962Au},
        {QStringLiteral("Lighting Position (Ladder)"), lighting, 0xFFC9882Au},
        {QStringLiteral("GDTF Fixture Definition"), lighting, 0xFFE0C25Au},
        {QStringLiteral("Focus Point"), lighting, 0xFFD4A94Au},
        {QStringLiteral("Straight Truss"), rigging, 0xFFE0503Au},
        {QStringLiteral("Truss Corner"), rigging, 0xFFD64535u},
        {QStringLiteral("Circular Truss"), rigging, 0xFFE86048u},
        {QStringLiteral("Truss Hinge"), rigging, 0xFFC74A38u},
        {QStringLiteral("Truss Cross-Section"), rigging, 0xFFB84632u},
        {QStringLiteral("Hoist"), rigging, 0xFFE67348u},
        {QStringLiteral("Hoist Origin"), rigging, 0xFFCF6242u},
        {QStringLiteral("House Rigging Point"), rigging, 0xFFD14C4Cu},
        {QStringLiteral("Insert Connection"), rigging, 0xFFC25A4Au},
        {QStringLiteral("Insert Drop"), rigging, 0xFFB85040u},
        {QStringLiteral("Speaker"), audio, 0xFF3E82E0u},
        {QStringLiteral("Speaker Array"), audio, 0xFF4A6FD0u},
        {QStringLiteral("Cable Run"), audio, 0xFF5A97E8u},
        {QStringLiteral("LED Screen"), video, 0xFF9B5CE0u},
        {QStringLiteral("Projector"), video, 0xFF8A6BE0u},
        {QStringLiteral("Video Screen"), video, 0xFFA85CD0u},
        {QStringLiteral("Camera"), video, 0xFF7E5AD8u},
        {QStringLiteral("Stage Deck"), staging, 0xFF4A4A4Au},
        {QStringLiteral("Custom Stage Piece"), staging, 0xFF4A4A4Au},
        {QStringLiteral("Stage Ramp"), staging, 0xFF4A4A4Au},
        {QStringLiteral("Stage Steps"), staging, 0xFF4A4A4Au},
        {QStringLiteral("Soft Goods"), staging, 0xFF5C9E52u},
        {QStringLiteral("Seating Section"), staging, 0xFF3C9878u},
        {QStringLiteral("Seating Aisle"), staging, 0xFF58AE8Au},
    };
}

const std::vector<BuiltInObjectType> &builtInObjectTypes()
{
    static const std::vector<BuiltInObjectType> table = buildBuiltInObjectTypes();
    return table;
}

QStringList objectTypeCategories()
{
    return {QStringLiteral("Lighting"), QStringLiteral("Rigging"), QStringLiteral("Audio"), QStringLiteral("Video"),
            QStringLiteral("Staging")};
}

quint32 builtInTypeColour(const QString &name)
{
    static const QHash<QString, quint32> colours = [] {
        QHash<QString, quint32> byName;
        for (const BuiltInObjectType &type : builtInObjectTypes())
            byName.insert(type.name, type.colour);
        return byName;
    }();
    return colours.value(name, 0u);
}

QString builtInTypeCategory(const QString &name)
{
    for (const BuiltInObjectType &type : builtInObjectTypes()) {
        if (type.name == name)
            return type.category;
    }
    return QString();
}

quint32 categoryColour(const QString &category)
{
    if (category == QLatin1String("Lighting"))
        return 0xFFF2B01Eu;
    if (category == QLatin1String("Rigging"))
        return 0xFFE0503Au;
    if (category == QLatin1String("Audio"))
        return 0xFF3E82E0u;
    if (category == QLatin1String("Video"))
        return 0xFF9B5CE0u;
    if (category == QLatin1String("Staging"))
        return 0xFF46A05Au;
    return 0u;
}

} // namespace Vorn
