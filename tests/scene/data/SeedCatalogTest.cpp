// Invariants checked here:
// - The seed catalog holds the thirty equipment types in their fixed order, each
//   with its top-level groups in order and its number of leaf fields; no parent,
//   no behaviour, so every effective schema is the entry's own schema.
// - A sample of fields per family carries the exact key, label, value type,
//   shape, quantity, options, reference category and description (including the
//   non-ASCII and quote characters) the persistent field names depend on.
// - Flags: only the listed fields are hidden or read-only; every top-level group
//   is a category, the nested "dmxAddress" is not, no leaf is; only MVR fields
//   have defaults, and the MVR group ends exactly seven entries.
// - The shared catalog is one object; a fresh build is equal and independent;
//   traits are fresh on every call.
// - The built-in object type table: thirty names with categories and colours,
//   exact-name lookups.

#include "scene/data/BuiltInObjectTypes.h"
#include "scene/data/FieldDefinitionBuilders.h"
#include "scene/data/MvrAttributeDefinitions.h"
#include "scene/data/SeedCatalog.h"
#include "scene/data/TraitSchemas.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <functional>

namespace Vorn {
namespace {

using D = AttributeDefinition;

QStringList seedTopLevelKeys(const EquipmentTypeSchema &type)
{
    QStringList keys;
    for (const D &definition : type.schema)
        keys.append(definition.key);
    return keys;
}

int seedLeafCount(const std::vector<D> &definitions)
{
    int count = 0;
    for (const D &definition : definitions)
        count += definition.isGroup() ? seedLeafCount(definition.children) : 1;
    return count;
}

// Calls visit(definition, path) for every definition, depth first; path is "group/child".
void forEachSeedDefinition(const std::vector<D> &definitions, const QString &prefix,
                           const std::function<void(const D &, const QString &)> &visit)
{
    for (const D &definition : definitions) {
        const QString path = prefix.isEmpty() ? definition.key : prefix + QLatin1Char('/') + definition.key;
        visit(definition, path);
        forEachSeedDefinition(definition.children, path, visit);
    }
}

const D *seedDefinitionAt(const QString &typeName, const QString &path)
{
    const EquipmentTypeSchema *type = equipmentSeedCatalog().find(typeName);
    if (!type)
        return nullptr;
    const D *found = nullptr;
    forEachSeedDefinition(type->schema, QString(), [&](const D &definition, const QString &at) {
        if (!found && at == path)
            found = &definition;
    });
    return found;
}

struct SeedTypeShape
{
    const char *name;
    const char *groups; // top-level keys joined by ","
    int leaves;
};

TEST(SeedCatalog, EntriesGroupsAndFieldCounts)
{
    const SeedTypeShape expected[] = {
        {"Lighting Device", "identity,fixture,purpose,patch,beam,circuit,power,mass,mounting,mvr", 52},
        {"Lighting Accessory", "accessory", 3},
        {"Lighting Position (Pipe)", "riggablePosition,productIdentity,pipe", 11},
        {"Lighting Position (Ladder)", "riggablePosition,ladder", 8},
        {"GDTF Fixture Definition", "definition", 10},
        {"Focus Point", "mvr", 23},
        {"Straight Truss", "riggablePosition,productIdentity,trussSection,truss,mvr", 38},
        {"Truss Corner", "truss", 5},
        {"Circular Truss", "truss", 3},
        {"Truss Hinge", "truss", 3},
        {"Truss Cross-Section", "crossSection", 9},
        {"Hoist", "identity,mass,power,hoist,mvr", 38},
        {"Hoist Origin", "origin", 2},
        {"House Rigging Point", "point", 4},
        {"Insert Connection", "connection", 5},
        {"Insert Drop", "drop", 5},
        {"Speaker", "identity,mass,power,acoustic,cabinet", 19},
        {"Speaker Array", "riggablePosition,array,cabinet,flybar", 22},
        {"Cable Run", "cable", 8},
        {"LED Screen", "mass,power,image,physical,panel,mvr", 40},
        {"Projector", "mass,power,optics,image,mvr", 36},
        {"Video Screen", "screen,mvr", 29},
        {"Camera", "camera", 7},
        {"Stage Deck", "mass,deck,legs", 8},
        {"Custom Stage Piece", "plug,railings,finish", 12},
        {"Stage Ramp", "ramp,handrail,finish", 11},
        {"Stage Steps", "steps,handrail,finish", 12},
        {"Soft Goods", "mass,goods", 11},
        {"Seating Section", "layout,meta", 12},
        {"Seating Aisle", "aisle", 7},
    };
    const EquipmentSchemaCatalog &seed = equipmentSeedCatalog();
    ASSERT_EQ(seed.types.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const EquipmentTypeSchema &type = seed.types[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(type.name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(seedTopLevelKeys(type).join(QLatin1Char(',')), QString::fromUtf8(expected[i].groups));
        EXPECT_EQ(seedLeafCount(type.schema), expected[i].leaves);
        EXPECT_TRUE(type.parent.isEmpty());
        EXPECT_TRUE(type.behaviour.isEmpty());
        EXPECT_FALSE(type.description.isEmpty());
        EXPECT_EQ(definitionsToJson(seed.effectiveSchema(type.name)), definitionsToJson(type.schema));
    }
    EXPECT_TRUE(seed.effectiveSchema(QStringLiteral("lighting device")).empty());
    EXPECT_EQ(seed.find(QStringLiteral("Lighting Device"))->description,
              QStringLiteral("A lighting fixture / instrument \u2014 the headline lighting type."));
    EXPECT_EQ(seed.find(QStringLiteral("Seating Aisle"))->description,
              QStringLiteral("An egress / accessibility gap through a seating section."));
}

struct SeedFieldCase
{
    const char *type;
    const char *path;
    const char *label;
    D::ValueType valueType;
    D::Shape shape;
    D::Quantity quantity;
    QStringList options;
    const char *refCategory;
    const char *desc;
};

TEST(SeedCatalog, SampledFieldsPerFamily)
{
    const SeedFieldCase cases[] = {
        // Lighting
        {"Lighting Device", "patch/dmxAddress/universe", "Universe", D::Int, D::Single, D::Count, {}, "",
         "DMX universe number (1-based; 0 = unpatched)."},
        {"Lighting Device", "patch/dmxAddress/address", "Address", D::Int, D::Single, D::Count, {}, "",
         "Start channel (1-512) within the universe; 0 = unpatched. The fixture occupies [address, address + footprint - 1]."},
        {"Lighting Device", "patch/unitNumber", "Unit Number", D::Text, D::Single, D::NoQuantity, {}, "",
         "Position unit number (order on the position)."},
        {"Lighting Device", "fixture/mode", "GDTF/DMX Mode", D::Text, D::Choice, D::NoQuantity, {}, "",
         "Selected DMX mode from the GDTF definition."},
        {"Lighting Device", "fixture/gdtfDefinition", "GDTF Definition", D::Reference, D::Single, D::NoQuantity, {},
         "GDTF Fixture Definition", "Linked GDTF fixture definition."},
        {"Lighting Device", "power/powerThruConnector", "Power Thru Connector", D::Text, D::Choice, D::NoQuantity,
         {"None", "powerCON TRUE1", "Socapex"}, "", "Daisy-chain / through output connector type."},
        {"Lighting Accessory", "accessory/accessoryType", "Accessory Type", D::Text, D::Choice, D::NoQuantity,
         {"Barn Door", "Top Hat", "Colour Frame", "Gel Frame", "Iris", "Gobo Holder"}, "", "Kind of accessory."},
        {"GDTF Fixture Definition", "definition/wattage", "Power", D::Float, D::Single, D::Power, {}, "",
         "Rated power draw."},
        // Rigging
        {"Straight Truss", "truss/crossSection", "Cross Section / Type", D::Reference, D::Choice, D::NoQuantity, {},
         "Truss Cross-Section", "The truss cross-section record used."},
        {"Truss Hinge", "truss/hingeLengths", "Hinge\u2192Connection Lengths", D::Float, D::List, D::Length, {}, "",
         "Length from the hinge to each connection face."},
        {"Hoist", "hoist/speed", "Speed", D::Float, D::Single, D::Ratio, {}, "", "Lift speed (m/min)."},
        {"Hoist Origin", "origin/position", "Origin Position", D::Vector, D::Single, D::Length, {}, "",
         "World position of the origin datum."},
        {"Insert Connection", "connection/hardwareType", "Hardware Type", D::Text, D::Choice, D::NoQuantity,
         {"Shackle", "Sling", "Coupler", "Spanset", "Steel"}, "", "Connecting hardware."},
        // Audio and video
        {"Speaker", "acoustic/impedance", "Impedance (\u03a9)", D::Float, D::Single, D::NoQuantity, {}, "",
         "Nominal impedance in ohms."},
        {"Speaker Array", "array/splayAngles", "Splay Angles (\u00b0)", D::Text, D::Single, D::NoQuantity, {}, "",
         "Inter-cabinet splay in degrees, one per gap, comma separated (e.g. \"0, 1, 2, 5\"). Missing gaps repeat the last value."},
        {"Cable Run", "cable/startObject", "Start", D::Reference, D::Single, D::NoQuantity, {}, "",
         "Object the run starts at."},
        {"Projector", "image/targetScreen", "Target Screen", D::Reference, D::Single, D::NoQuantity, {},
         "Video Screen", "Screen the projector is aimed at."},
        {"Camera", "camera/sensorSize", "Sensor Size", D::Text, D::Choice, D::NoQuantity,
         {"2/3\"", "S35", "Full-frame"}, "", "Imager size."},
        // Staging and seating
        {"Custom Stage Piece", "railings/railingFront", "Railing \u2014 Front", D::Bool, D::Single, D::NoQuantity, {},
         "", "Railing along the front edge(s)."},
        {"Custom Stage Piece", "finish/surfaceFinish", "Surface Finish", D::Text, D::Choice, D::NoQuantity,
         {"Plywood", "Hardwood", "Anti-slip", "Carpet", "Painted"}, "", "Top surface finish."},
        {"Stage Steps", "finish/surfaceFinish", "Surface Finish", D::Text, D::Choice, D::NoQuantity,
         {"Anti-slip", "Plywood", "Carpet", "Painted"}, "", "Tread surface finish."},
        {"Soft Goods", "goods/colour", "Colour", D::Colour, D::Single, D::NoQuantity, {}, "",
         "Fabric colour (typically black)."},
        {"Seating Aisle", "aisle/position", "Position / Offset", D::Float, D::Single, D::Length, {}, "",
         "Offset of the aisle within the section."},
    };
    for (const SeedFieldCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(c.type), QString::fromUtf8(c.path)).toStdString());
        const D *field = seedDefinitionAt(QString::fromUtf8(c.type), QString::fromUtf8(c.path));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->label, QString::fromUtf8(c.label));
        EXPECT_EQ(field->valueType, c.valueType);
        EXPECT_EQ(field->shape, c.shape);
        EXPECT_EQ(field->quantity, c.quantity);
        EXPECT_EQ(field->options, QVariant(c.options).toList());
        EXPECT_EQ(field->refCategory, QString::fromUtf8(c.refCategory));
        EXPECT_EQ(field->desc, QString::fromUtf8(c.desc));
        EXPECT_FALSE(field->isGroup());
    }
    // The group labels that differ from their keys.
    EXPECT_EQ(seedDefinitionAt(QStringLiteral("Custom Stage Piece"), QStringLiteral("plug"))->label, QStringLiteral("Stage"));
    EXPECT_EQ(seedDefinitionAt(QStringLiteral("Straight Truss"), QStringLiteral("trussSection"))->desc,
              QStringLiteral("Generated cross-section geometry."));
}

TEST(SeedCatalog, FlagsCategoriesAndDefaults)
{
    QSet<QString> hidden;
    QSet<QString> readOnly;
    QSet<QString> withDefault;
    QStringList mvrEnders;
    for (const EquipmentTypeSchema &type : equipmentSeedCatalog().types) {
        for (const D &group : type.schema) {
            EXPECT_TRUE(group.isGroup()) << qPrintable(type.name + QLatin1Char(' ') + group.key);
            EXPECT_TRUE(group.category) << qPrintable(type.name + QLatin1Char(' ') + group.key);
        }
        if (type.schema.back().key == QLatin1String("mvr"))
            mvrEnders.append(type.name);
        forEachSeedDefinition(type.schema, QString(), [&](const D &definition, const QString &path) {
            const QString where = type.name + QLatin1Char(':') + path;
            if (!definition.isGroup()) {
                EXPECT_FALSE(definition.category) << qPrintable(where);
            }
            if (path.startsWith(QLatin1String("mvr")))
                return; // the MVR group's own flags are checked below
            if (!definition.editorVisible)
                hidden.insert(where);
            if (definition.readOnly)
                readOnly.insert(where);
            if (definition.defaultValue.isValid())
                withDefault.insert(where);
        });
    }
    EXPECT_EQ(hidden, (QSet<QString>{"Lighting Device:fixture/dmxModes", "Lighting Device:fixture/modeFootprints",
                                     "Lighting Device:beam/lumens", "Lighting Device:beam/colorTemperature",
                                     "Lighting Device:power/powerInConnector", "Lighting Device:power/powerThruConnector",
                                     "Lighting Device:mounting", "Custom Stage Piece:plug/footprint"}));
    EXPECT_EQ(readOnly, (QSet<QString>{"Lighting Device:patch/footprint", "Lighting Device:power/wattage",
                                       "Lighting Device:mass/weight"}));
    EXPECT_TRUE(withDefault.isEmpty());
    EXPECT_EQ(mvrEnders, (QStringList{"Lighting Device", "Focus Point", "Straight Truss", "Hoist", "LED Screen",
                                      "Projector", "Video Screen"}));
    EXPECT_FALSE(seedDefinitionAt(QStringLiteral("Lighting Device"), QStringLiteral("patch/dmxAddress"))->category);
    EXPECT_TRUE(seedDefinitionAt(QStringLiteral("Lighting Device"), QStringLiteral("patch/dmxAddress"))->isGroup());
}

TEST(SeedCatalog, MvrGroup)
{
    const D mvr = mvrAttributeDefinitions();
    EXPECT_EQ(mvr.key, QStringLiteral("mvr"));
    EXPECT_EQ(mvr.label, QStringLiteral("MVR"));
    EXPECT_FALSE(mvr.editorVisible);
    EXPECT_TRUE(mvr.category);
    ASSERT_EQ(mvr.children.size(), 23u);
    struct { size_t index; const char *key; const char *label; D::ValueType type; QVariant defaultValue; } samples[] = {
        {0, "mvrUuid", "MVR ID", D::Text, QStringLiteral("")},
        {8, "mvrColorXyY", "MVR Colour (xyY)", D::Text, QStringLiteral("")},
        {15, "mvrExtraXml", "MVR Extra XML", D::Text, QStringLiteral("")},
        {16, "mvrFixtureIdNumeric", "MVR Fixture ID (numeric)", D::Int, 0},
        {19, "mvrCustomId", "MVR Custom ID", D::Int, 0},
        {20, "mvrCastShadow", "MVR Cast Shadow", D::Bool, false},
        {22, "mvrInvertTilt", "MVR Invert Tilt", D::Bool, false},
    };
    for (const auto &s : samples) {
        const D &field = mvr.children[s.index];
        EXPECT_EQ(field.key, QString::fromUtf8(s.key));
        EXPECT_EQ(field.label, QString::fromUtf8(s.label));
        EXPECT_EQ(field.valueType, s.type);
        EXPECT_EQ(field.defaultValue, s.defaultValue) << s.key;
    }
    for (const D &field : mvr.children) {
        EXPECT_FALSE(field.editorVisible) << qPrintable(field.key);
        // An empty text default must survive as "set": a null one would read as none.
        EXPECT_FALSE(field.defaultValue.isNull()) << qPrintable(field.key);
    }
    // The stored form keeps the defaults.
    EXPECT_TRUE(mvr.toVariant().value(QStringLiteral("children")).toList().first().toMap().contains(QStringLiteral("default")));
}

TEST(SeedCatalog, SharedCatalogIsBuiltOnceAndFreshBuildsAreIndependent)
{
    const EquipmentSchemaCatalog &shared = equipmentSeedCatalog();
    EXPECT_EQ(&shared, &equipmentSeedCatalog());
    EquipmentSchemaCatalog fresh = buildEquipmentSeedCatalog();
    EXPECT_EQ(fresh.toJson(), shared.toJson());
    fresh.find(QStringLiteral("Hoist"))->schema.clear();
    fresh.types.pop_back();
    EXPECT_EQ(shared.types.size(), 30u);
    EXPECT_EQ(seedLeafCount(shared.find(QStringLiteral("Hoist"))->schema), 38);

    D first = powerTrait();
    const D second = powerTrait();
    EXPECT_EQ(definitionsToJson({first}), definitionsToJson({second}));
    first.children[0].label = QStringLiteral("changed");
    EXPECT_EQ(powerTrait().children[0].label, QStringLiteral("Wattage"));
    EXPECT_EQ(powerTrait().children[1].options.size(), 5);
    EXPECT_EQ(riggablePositionTrait().children[3].readOnly, false);
}

TEST(SeedCatalog, BuildersLeaveEmptyMembersOutOfTheStoredForm)
{
    const D group = makeGroupDefinition("g", "G", {makeSingleField("f", "F", D::Int, D::Count, "")});
    const QVariantMap stored = group.toVariant();
    EXPECT_FALSE(stored.contains(QStringLiteral("desc")));
    EXPECT_EQ(stored.value(QStringLiteral("type")).toString(), QStringLiteral("text"));
    EXPECT_FALSE(group.defaultValue.isValid());

    EquipmentSchemaCatalog catalog;
    catalog.types.push_back(makeEquipmentType("Thing", "A thing.", {group}));
    const QString text = catalog.toJson();
    EXPECT_FALSE(text.contains(QStringLiteral("\"parent\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("\"behaviour\"")));
    EXPECT_FALSE(buildEquipmentSeedCatalog().toJson().contains(QStringLiteral("\"parent\"")));
}

TEST(SeedCatalogBuiltInTypes, TableAndLookups)
{
    const std::vector<BuiltInObjectType> &table = builtInObjectTypes();
    EXPECT_EQ(&table, &builtInObjectTypes());
    ASSERT_EQ(table.size(), 30u);
    QSet<QString> names;
    for (size_t i = 0; i < table.size(); ++i) {
        names.insert(table[i].name);
        EXPECT_EQ(table[i].name, equipmentSeedCatalog().types[i].name); // same names, same order
        EXPECT_TRUE(objectTypeCategories().contains(table[i].category));
        EXPECT_EQ(table[i].colour >> 24, 0xFFu);
    }
    EXPECT_EQ(names.size(), 30);

    struct { const char *name; quint32 colour; const char *category; } lookups[] = {
        {"Hoist", 0xFFE67348u, "Rigging"},
        {"Camera", 0xFF7E5AD8u, "Video"},
        {"Seating Aisle", 0xFF58AE8Au, "Staging"},
        {"hoist", 0u, nullptr},
        {"Hoist ", 0u, nullptr},
        {"", 0u, nullptr},
    };
    for (const auto &l : lookups) {
        EXPECT_EQ(builtInTypeColour(QString::fromUtf8(l.name)), l.colour) << l.name;
        const QString category = builtInTypeCategory(QString::fromUtf8(l.name));
        if (l.category)
            EXPECT_EQ(category, QString::fromUtf8(l.category)) << l.name;
        else
            EXPECT_TRUE(category.isNull()) << l.name;
    }
    EXPECT_EQ(objectTypeCategories(), (QStringList{"Lighting", "Rigging", "Audio", "Video", "Staging"}));
    EXPECT_EQ(categoryColour(QStringLiteral("Staging")), 0xFF46A05Au);
    EXPECT_EQ(categoryColour(QStringLiteral("Audio")), 0xFF3E82E0u);
    EXPECT_EQ(categoryColour(QStringLiteral("staging")), 0u);
}

} // namespace
} // namespace Vorn
