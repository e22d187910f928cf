// Invariants checked here:
// - A catalog written to a real file and read back is the same catalog (names,
//   parents, descriptions, behaviours, nested groups, options, defaults,
//   non-ASCII text), the seed catalog included; the file is UTF-8 JSON with
//   "types" and "version" 1, leaving empty optional members out.
// - Reading a missing file, or one that holds no catalog at all (not JSON, not
//   an object, no "types" array), gives an empty catalog and an error that says
//   what is wrong and where. A file of another or no version, or with damaged
//   entries, loads every entry that reads, without an error, each damaged entry
//   giving one warning (an element that is not an object is skipped); nothing
//   crashes. Saving into a missing folder fails with an error and leaves no file.
// - Effective schemas follow the parent chain, most remote ancestor first,
//   unmerged, first entry of a name wins, and a looping or very long chain stops
//   after 64 entries.

#include "scene/data/EquipmentSchemaCatalog.h"
#include "scene/data/FieldDefinitionBuilders.h"
#include "scene/data/SeedCatalog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace Vorn {
namespace {

using D = AttributeDefinition;

EquipmentTypeSchema schemaFileType(const QString &name, const QString &parent, const QStringList &fieldKeys)
{
    EquipmentTypeSchema type;
    type.name = name;
    type.parent = parent;
    for (const QString &key : fieldKeys) {
        D field;
        field.key = key;
        type.schema.push_back(field);
    }
    return type;
}

QStringList schemaFileKeys(const std::vector<D> &definitions)
{
    QStringList keys;
    for (const D &definition : definitions)
        keys.append(definition.key);
    return keys;
}

void writeSchemaFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(SchemaCatalogFile, RoundTripThroughARealFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    EquipmentSchemaCatalog catalog;
    EquipmentTypeSchema base = makeEquipmentType("Riser", "A r\u00e9hausse \u2014 base type.", {
        makeGroupDefinition("deck", "Deck", {
            makeFloatField("height", "Height (\u00b0?)", D::Single, D::Length, "Top \"height\"."),
            makeFieldDefinition("finish", "Finish", D::Text, D::Choice, D::NoQuantity, "", makeOptions({"A", "B\u2192C"})),
            makeGroupDefinition("inner", "Inner", {makeSingleField("n", "N", D::Int, D::Count, "")}),
        }, "Group description."),
    });
    base.schema[0].children[0].defaultValue = 1200.5;
    base.schema[0].children[0].readOnly = true;
    base.schema[0].children[1].editorVisible = false;
    base.behaviour = QStringLiteral("stackable");
    catalog.types.push_back(base);
    catalog.types.push_back(schemaFileType(QStringLiteral("Tall Riser"), QStringLiteral("Riser"), {"legs"}));
    catalog.types.push_back(EquipmentTypeSchema{}); // an entry with an empty name is kept too

    const QString path = dir.filePath(QStringLiteral("catalog.json"));
    QString error;
    ASSERT_TRUE(catalog.saveToFile(path, &error)) << qPrintable(error);
    EXPECT_TRUE(error.isEmpty());

    const EquipmentSchemaCatalog loaded = EquipmentSchemaCatalog::loadFromFile(path, &error);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    ASSERT_EQ(loaded.types.size(), 3u);
    EXPECT_EQ(loaded.toJson(), catalog.toJson());
    EXPECT_EQ(loaded.types[0].description, base.description);
    EXPECT_EQ(loaded.types[0].behaviour, QStringLiteral("stackable"));
    EXPECT_EQ(loaded.types[1].parent, QStringLiteral("Riser"));
    const D &height = loaded.types[0].schema[0].children[0];
    EXPECT_EQ(height.defaultValue.toDouble(), 1200.5);
    EXPECT_TRUE(height.readOnly);
    EXPECT_EQ(loaded.types[0].schema[0].children[1].options.last().toString(), QStringLiteral("B\u2192C"));
    EXPECT_EQ(loaded.types[0].schema[0].children[2].children[0].key, QStringLiteral("n"));
    EXPECT_EQ(schemaFileKeys(loaded.effectiveSchema(QStringLiteral("Tall Riser"))), (QStringList{"deck", "legs"}));

    // Saving again over the file replaces it whole.
    EquipmentSchemaCatalog smaller;
    smaller.types.push_back(schemaFileType(QStringLiteral("Hoist"), QString(), {}));
    ASSERT_TRUE(smaller.saveToFile(path));
    const EquipmentSchemaCatalog reread = EquipmentSchemaCatalog::loadFromFile(path, &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(reread.toJson(), smaller.toJson());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("catalog.json")});
}

TEST(SchemaCatalogFile, SeedCatalogSurvivesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.json"));
    ASSERT_TRUE(equipmentSeedCatalog().saveToFile(path));
    QString error;
    const EquipmentSchemaCatalog loaded = EquipmentSchemaCatalog::loadFromFile(path, &error);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    EXPECT_EQ(loaded.types.size(), 30u);
    EXPECT_EQ(loaded.toJson(), equipmentSeedCatalog().toJson());
}

TEST(SchemaCatalogFile, WrittenForm)
{
    const QJsonObject empty = QJsonDocument::fromJson(EquipmentSchemaCatalog().toJson().toUtf8()).object();
    EXPECT_EQ(empty.keys(), (QStringList{"types", "version"}));
    EXPECT_TRUE(empty.value(QStringLiteral("types")).toArray().isEmpty());
    EXPECT_EQ(empty.value(QStringLiteral("version")).toInt(), 1);

    EquipmentSchemaCatalog named;
    named.types.push_back(schemaFileType(QStringLiteral("Hoist"), QString(), {}));
    const QJsonObject entry = QJsonDocument::fromJson(named.toJson().toUtf8())
                                  .object().value(QStringLiteral("types")).toArray().first().toObject();
    EXPECT_EQ(entry.keys(), (QStringList{"name", "schema"}));
    EXPECT_TRUE(entry.value(QStringLiteral("schema")).isArray());
}

struct BadCatalogCase
{
    const char *what;
    QByteArray content; // empty: no file at all
    const char *errorPart;
};

TEST(SchemaCatalogFile, FilesWithoutACatalogGiveAnEmptyCatalogAndAClearError)
{
    const BadCatalogCase cases[] = {
        {"missing file", QByteArray(), "Cannot open"},
        {"not JSON", "{\"types\": [", "not valid JSON"},
        {"binary junk", QByteArray("\xff\xfe\x00\x01", 4), "not valid JSON"},
        {"top-level array", "[]", "top level is not a JSON object"},
        {"types not an array", R"({"types": {}, "version": 1})", "no \"types\" array"},
        {"no types", R"({"version": 1})", "no \"types\" array"},
    };
    QTemporaryDir dir;
    for (const BadCatalogCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromUtf8(c.what) + QStringLiteral(".json"));
        if (!c.content.isEmpty())
            writeSchemaFile(path, c.content);
        QString error;
        const EquipmentSchemaCatalog loaded = EquipmentSchemaCatalog::loadFromFile(path, &error);
        EXPECT_TRUE(loaded.types.empty());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << qPrintable(error);
        EXPECT_TRUE(error.contains(path)) << qPrintable(error);
        // No error output: still no crash and still empty.
        EXPECT_TRUE(EquipmentSchemaCatalog::loadFromFile(path).types.empty());
    }
}

QStringList &schemaFileWarnings()
{
    static QStringList warnings;
    return warnings;
}

void schemaFileCollect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        schemaFileWarnings().append(message);
}

struct DamagedCatalogCase
{
    const char *what;
    const char *content;
    QStringList names;   // the entries loaded, in order
    int warnings;        // one per damaged entry (plus one for the version)
    const char *warningPart;
};

TEST(SchemaCatalogFile, DamagedFilesLoadEveryReadableEntryWithOneWarningEach)
{
    const DamagedCatalogCase cases[] = {
        {"future version", R"({"types": [{"name": "A"}], "version": 2})", {"A"}, 1, "version 2"},
        {"version as text", R"({"types": [{"name": "A"}], "version": "1"})", {"A"}, 1, "version 1"},
        {"no version", R"({"types": [{"name": "A"}, {"name": "B"}]})", {"A", "B"}, 1, "(none)"},
        {"type not an object", R"({"types": [3, {"name": "B"}], "version": 1})", {"B"}, 1, "type 1: not an object"},
        {"name is a number", R"({"types": [{"name": 7, "schema": []}, {"name": "B"}], "version": 1})", {"", "B"}, 1,
         "type 1: \"name\" is not a text"},
        {"schema not an array", R"({"types": [{"name": "A", "schema": "x"}], "version": 1})", {"A"}, 1,
         "\"schema\" is not an array"},
        {"field not an object", R"({"types": [{"name": "A", "schema": [1]}], "version": 1})", {"A"}, 1,
         "type 1, field 1: not an object"},
        {"children not an array",
         R"({"types": [{"name": "A"}, {"name": "B", "schema": [{"key": "g", "children": 5}]}], "version": 1})",
         {"A", "B"}, 1, "type 2, field \"g\": \"children\" is not an array"},
        {"two damaged entries", R"({"types": [true, {"name": "B", "parent": 4}, {"name": "C"}], "version": 1})",
         {"B", "C"}, 2, "type 2: \"parent\" is not a text"},
    };
    QTemporaryDir dir;
    for (const DamagedCatalogCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromUtf8(c.what) + QStringLiteral(".json"));
        writeSchemaFile(path, QByteArray(c.content));
        schemaFileWarnings().clear();
        const QtMessageHandler previous = qInstallMessageHandler(schemaFileCollect);
        QString error;
        const EquipmentSchemaCatalog loaded = EquipmentSchemaCatalog::loadFromFile(path, &error);
        qInstallMessageHandler(previous);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        QStringList names;
        for (const EquipmentTypeSchema &type : loaded.types)
            names.append(type.name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(schemaFileWarnings().size(), c.warnings) << qPrintable(schemaFileWarnings().join(u'\n'));
        EXPECT_TRUE(schemaFileWarnings().join(u'\n').contains(QString::fromUtf8(c.warningPart)))
            << qPrintable(schemaFileWarnings().join(u'\n'));
    }
}

TEST(SchemaCatalogFile, ADamagedEntryKeepsItsReadableFields)
{
    const EquipmentSchemaCatalog partial = EquipmentSchemaCatalog::fromJson(QStringLiteral(
        R"({"types": [{"name": "A", "description": 5, "schema": [{"key": "w", "label": 3}, {"label": "no key"}]}], "version": 1})"));
    ASSERT_EQ(partial.types.size(), 1u);
    EXPECT_TRUE(partial.types[0].description.isEmpty());
    ASSERT_FALSE(partial.types[0].schema.empty());
    EXPECT_EQ(partial.types[0].schema.front().key, QStringLiteral("w"));
    EXPECT_TRUE(EquipmentSchemaCatalog::fromJson(QStringLiteral("nonsense")).types.empty());
}

TEST(SchemaCatalogFile, SavingIntoAMissingFolderFails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/folder/catalog.json"));
    QString error;
    EXPECT_FALSE(equipmentSeedCatalog().saveToFile(path, &error));
    EXPECT_TRUE(error.contains(path)) << qPrintable(error);
    EXPECT_FALSE(equipmentSeedCatalog().saveToFile(path, nullptr));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SchemaCatalogFile, EffectiveSchemaFollowsTheParentChain)
{
    EquipmentSchemaCatalog catalog;
    catalog.types.push_back(schemaFileType(QStringLiteral("Grand"), QString(), {"g1", "shared"}));
    catalog.types.push_back(schemaFileType(QStringLiteral("Parent"), QStringLiteral("Grand"), {"p1"}));
    catalog.types.push_back(schemaFileType(QStringLiteral("Child"), QStringLiteral("Parent"), {"shared", "c1"}));
    catalog.types.push_back(schemaFileType(QStringLiteral("Orphan"), QStringLiteral("Nobody"), {"o1"}));
    catalog.types.push_back(schemaFileType(QStringLiteral("Loop"), QStringLiteral("Loop"), {"l"}));
    catalog.types.push_back(schemaFileType(QStringLiteral("Grand"), QString(), {"hidden"}));

    struct { const char *name; QStringList keys; } cases[] = {
        {"Child", {"g1", "shared", "p1", "shared", "c1"}},
        {"Orphan", {"o1"}},
        {"Grand", {"g1", "shared"}},
        {"grand", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(schemaFileKeys(catalog.effectiveSchema(QString::fromUtf8(c.name))), c.keys) << c.name;
    EXPECT_EQ(catalog.effectiveSchema(QStringLiteral("Loop")).size(), 64u);
    EXPECT_EQ(catalog.find(QStringLiteral("Grand")), &catalog.types[0]);
    EXPECT_EQ(catalog.find(QStringLiteral("child")), nullptr);
    EXPECT_TRUE(catalog.toJson().contains(QStringLiteral("hidden"))); // the repeated name is still written

    EquipmentSchemaCatalog chain;
    for (int i = 0; i < 70; ++i)
        chain.types.push_back(schemaFileType(QStringLiteral("T%1").arg(i), i ? QStringLiteral("T%1").arg(i - 1) : QString(),
                                             {QStringLiteral("f%1").arg(i)}));
    const QStringList keys = schemaFileKeys(chain.effectiveSchema(QStringLiteral("T69")));
    ASSERT_EQ(keys.size(), 64);
    EXPECT_EQ(keys.first(), QStringLiteral("f6"));
    EXPECT_EQ(keys.last(), QStringLiteral("f69"));
}

} // namespace
} // namespace Vorn
