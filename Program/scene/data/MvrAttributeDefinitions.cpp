#include "scene/data/MvrAttributeDefinitions.h"


#include <utility>

namespace Vorn {

namespace {

AttributeDefinition mvrHiddenField(const char *key, const char *label, AttributeDefinition::ValueType type,
                                   QVariant defaultValue)
{
    AttributeDefinition field;
    field.key = QString::fromUtf8(key);
    field.label = QString::fromUtf8(label);
    field.valueType = type;
    field.defaultValue = std::move(defaultValue);
    field.editorVisible = false;
    return field;
}

} // namespace

AttributeDefinition mvrAttributeDefinitions()
{
    AttributeDefinition group;
    group.key = QStringLiteral("mvr");
    group.label = QStringLiteral("MVR");
    group.desc = QStringLiteral("My Virtual Rig identity and round-trip data (kept so a re-export matches the original file).");
    group.editorVisible = false;
    group.category = true;

    const std::pair<const char *, const char *> texts[] = {
        {"mvrUuid", "MVR ID"},
        {"mvrUuidOwner", "MVR ID Owner"},
        {"mvrParentUuid", "MVR Parent"},
        {"mvrFixtureId", "MVR Fixture ID"},
        {"mvrPosition", "MVR Position"},
        {"mvrPositionUuid", "MVR Position ID"},
        {"mvrFocus", "MVR Focus"},
        {"mvrFunction", "MVR Function"},
        {"mvrColorXyY", "MVR Colour (xyY)"},
        {"mvrChildPosition", "MVR Child Position"},
        {"mvrMultipatch", "MVR Multipatch"},
        {"mvrGdtfSpec", "MVR GDTF Spec"},
        {"mvrGdtfMode", "MVR GDTF Mode"},
        {"mvrGdtfBlob", "MVR GDTF Blob"},
        {"mvrExtraBreaks", "MVR Extra Breaks"},
        {"mvrExtraXml", "MVR Extra XML"},
    };
    const std::pair<const char *, const char *> ints[] = {
        {"mvrFixtureIdNumeric", "MVR Fixture ID (numeric)"},
        {"mvrUnitNumber", "MVR Unit Number"},
        {"mvrCustomIdType", "MVR Custom ID Type"},
        {"mvrCustomId", "MVR Custom ID"},
    };
    const std::pair<const char *, const char *> bools[] = {
        {"mvrCastShadow", "MVR Cast Shadow"},
        {"mvrInvertPan", "MVR Invert Pan"},
        {"mvrInvertTilt", "MVR Invert Tilt"},
    };
    // A non-null empty text: a null one would count as "no default".
    for (const auto &[key, label] : texts)
        group.children.push_back(mvrHiddenField(key, label, AttributeDefinition::Text, QVariant(QStringLiteral(""))));
    for (const auto &[key, label] : ints)
        group.children.push_back(mvrHiddenField(key, label, AttributeDefinition::Int, QVariant(0)));
    for (const auto &[key, label] : bools)
        group.children.push_back(mvrHiddenField(key, label, AttributeDefinition::Bool, QVariant(false)));
    return group;
}

} // namespace Vorn
