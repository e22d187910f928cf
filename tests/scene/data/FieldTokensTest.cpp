// Invariants checked here:
// - parseFieldToken: the trimmed key and the dp, pad, units, case and empty
//   modifiers; malformed, unknown and wrongly spelled modifiers are ignored.
// - formatFieldValue: lengths in the display unit, angles in degrees, decimals,
//   leading zeros after a sign, letter case; text and empty values unchanged.
// - renderFieldTokens on a lighting device with the seed catalog's fields:
//   values HTML-escaped inside untouched markup, the empty rules (dash, dropped
//   paragraph, hidden shape), placeholders only for "object." fields without an
//   object, overrides shown without modifiers, hidden fields, keepTokens, and
//   unbalanced or empty braces; keys listed once in order of first use.
// - Non-object keys resolve from the project and sheets, with fixed labels as
//   placeholders; parseFieldTokens lists keys without resolving them.

#include "scene/data/Document.h"
#include "scene/data/FieldAccess.h"
#include "scene/data/FieldContext.h"
#include "scene/data/FieldToken.h"
#include "scene/data/FieldTokens.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/ProjectInfo.h"

#include "FieldTestSupport.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using Testing::addSeedObject;
using Testing::addTestObject;
using Testing::DisplayUnitScope;

TEST(FieldTokensTest, ParseFieldTokenReadsKeyAndModifiers)
{
    const struct
    {
        const char *inner;
        const char *key;
        int dp;
        bool units;
        int pad;
        FieldCase textCase;
        FieldEmpty emptyMode;
    } cases[] = {
        {"object.channel", "object.channel", -1, false, 0, FieldCase::None, FieldEmpty::Nothing},
        {"  object.channel  ", "object.channel", -1, false, 0, FieldCase::None, FieldEmpty::Nothing},
        {"object.weight|dp=2|units=1", "object.weight", 2, true, 0, FieldCase::None, FieldEmpty::Nothing},
        {"k| dp = 3 | pad = 4 ", "k", 3, false, 4, FieldCase::None, FieldEmpty::Nothing},
        {"k|dp=x|pad=1.5|dp=", "k", -1, false, 0, FieldCase::None, FieldEmpty::Nothing},
        {"k|dp=1|dp=-1", "k", -1, false, 0, FieldCase::None, FieldEmpty::Nothing}, // later wins
        {"k|units= TRUE ", "k", -1, true, 0, FieldCase::None, FieldEmpty::Nothing},
        {"k|units=yes", "k", -1, false, 0, FieldCase::None, FieldEmpty::Nothing},
        {"k|units=1|units=0", "k", -1, false, 0, FieldCase::None, FieldEmpty::Nothing},
        {"k|case=upper|empty=dash", "k", -1, false, 0, FieldCase::Upper, FieldEmpty::Dash},
        {"k|case=lower|empty=line", "k", -1, false, 0, FieldCase::Lower, FieldEmpty::Line},
        {"k|case=title|empty=shape", "k", -1, false, 0, FieldCase::Title, FieldEmpty::Shape},
        {"k|case=Upper|CASE=lower|empty=Dash", "k", -1, false, 0, FieldCase::None, FieldEmpty::Nothing},
        {"k|dp|=2|||other=1", "k", -1, false, 0, FieldCase::None, FieldEmpty::Nothing},
        {"|dp=2", "", 2, false, 0, FieldCase::None, FieldEmpty::Nothing},
        {"", "", -1, false, 0, FieldCase::None, FieldEmpty::Nothing},
    };
    for (const auto &c : cases) {
        const FieldToken token = parseFieldToken(QString::fromUtf8(c.inner));
        EXPECT_EQ(token.key, QString::fromUtf8(c.key)) << c.inner;
        EXPECT_EQ(token.dp, c.dp) << c.inner;
        EXPECT_EQ(token.units, c.units) << c.inner;
        EXPECT_EQ(token.pad, c.pad) << c.inner;
        EXPECT_EQ(token.textCase, c.textCase) << c.inner;
        EXPECT_EQ(token.emptyMode, c.emptyMode) << c.inner;
    }
}

TEST(FieldTokensTest, FormatFieldValueAppliesModifiers)
{
    const struct
    {
        const char *value;
        const char *modifiers; // the inner text after a dummy key
        int quantity;
        int unit;
        const char *shown;
    } cases[] = {
        {"", "|pad=3|case=upper|dp=2", 0, SceneUnits::Millimetres, ""},
        {"15000", "", AttributeDefinition::Length, SceneUnits::Millimetres, "1500"},
        {"15000", "", AttributeDefinition::Length, SceneUnits::Metres, "1.50"},
        {"15000", "|units=1", AttributeDefinition::Length, SceneUnits::Metres, "1.50 m"},
        {"15000", "|dp=1|units=1", AttributeDefinition::Length, SceneUnits::Millimetres, "1500.0 mm"},
        {"3048", "|dp=1", AttributeDefinition::Length, SceneUnits::FeetInches, "1.0"}, // counts as feet
        {"0.5", "", AttributeDefinition::Angle, SceneUnits::Millimetres, "28.6"},
        {"0.5", "|dp=0|units=1", AttributeDefinition::Angle, SceneUnits::Millimetres, "29\u00b0"},
        {"12.3456", "", 0, SceneUnits::Millimetres, "12.3456"},
        {"12.3456", "|dp=2", 0, SceneUnits::Millimetres, "12.35"},
        {"12.3456", "|dp=0", AttributeDefinition::Weight, SceneUnits::Millimetres, "12"},
        {"R80", "|dp=2", 0, SceneUnits::Millimetres, "R80"},
        {"nan", "|dp=2", 0, SceneUnits::Millimetres, "nan"}, // a name, not a number
        {"2", "|pad=3", 0, SceneUnits::Millimetres, "002"},
        {"-5.5", "|pad=3", 0, SceneUnits::Millimetres, "-005.5"},
        {"+7", "|pad=2", 0, SceneUnits::Millimetres, "+07"},
        {"1234", "|pad=3", 0, SceneUnits::Millimetres, "1234"},
        {"A12", "|pad=3", 0, SceneUnits::Millimetres, "A12"},
        {"7", "|dp=1|pad=3", 0, SceneUnits::Millimetres, "007.0"},
        {"Key light", "|case=upper", 0, SceneUnits::Millimetres, "KEY LIGHT"},
        {"Key LIGHT", "|case=lower", 0, SceneUnits::Millimetres, "key light"},
        {"3rd floor o'neil", "|case=title", 0, SceneUnits::Millimetres, "3Rd Floor O'Neil"},
        {"\u00e9cole VIDE", "|case=title", 0, SceneUnits::Millimetres, "\u00c9cole Vide"},
    };
    for (const auto &c : cases) {
        const DisplayUnitScope unit(c.unit);
        const FieldToken token = parseFieldToken(QStringLiteral("k") + QString::fromUtf8(c.modifiers));
        EXPECT_EQ(formatFieldValue(QString::fromUtf8(c.value), token, c.quantity), QString::fromUtf8(c.shown))
            << c.value << c.modifiers << " unit " << c.unit;
    }
}

class FieldTokensRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device = addSeedObject(doc, QStringLiteral("Lighting Device"), QStringLiteral("FOH 1"));
        const struct
        {
            const char *key;
            const char *text;
        } fields[] = {
            {"channel", "7"}, {"universe", "2"}, {"address", "101"}, {"unitNumber", "3"},
            {"colour", "R80 & <L201>"}, {"purpose", "key light"}, {"beamAngle", "0.5"},
        };
        for (const auto &f : fields)
            ASSERT_TRUE(setFieldFromText(device, QString::fromUtf8(f.key), QString::fromUtf8(f.text))) << f.key;
        context.document = &doc;
        context.object = device;
    }

    Document doc;
    SceneObject *device = nullptr;
    FieldContext context;
};

TEST_F(FieldTokensRenderTest, RendersTokenTables)
{
    const DisplayUnitScope millimetres(SceneUnits::Millimetres);
    const struct
    {
        const char *format;
        const char *text;
        bool hadTokens;
        bool allEmpty;
        bool hideShape;
        QStringList keys;
    } cases[] = {
        {"plain text", "plain text", false, false, false, {}},
        {"a{b", "a{b", false, false, false, {}},
        {"}{object.channel}", "}7", true, false, false, {"object.channel"}},
        {"{object.universe}.{object.address}", "2.101", true, false, false, {"object.universe", "object.address"}},
        {"{object.channel} / {object.channel|pad=3}", "7 / 007", true, false, false, {"object.channel"}},
        {"<b>{object.colour}</b>", "<b>R80 &amp; &lt;L201&gt;</b>", true, false, false, {"object.colour"}},
        {"{object.purpose|case=title}", "Key Light", true, false, false, {"object.purpose"}},
        {"{object.beamAngle|dp=0|units=1}", "29\u00b0", true, false, false, {"object.beamAngle"}},
        {"{object.unit_number}", "3", true, false, false, {"object.unit_number"}},
        {"{object.@name}-{object.@type}", "FOH 1-Lighting Device", true, false, false, {"object.@name", "object.@type"}},
        {"T{object.gobo}", "T", true, true, false, {"object.gobo"}},
        {"T{object.gobo|empty=dash}", "T\u2014", true, true, false, {"object.gobo"}},
        {"T{object.gobo|empty=shape}", "T", true, true, true, {"object.gobo"}},
        {"<p>A</p><p>T{object.gobo|empty=line}</p><P>C</P>", "<p>A</p><P>C</P>", true, true, false, {"object.gobo"}},
        {"T{object.gobo|empty=line} tail", "T tail", true, true, false, {"object.gobo"}},
        {"{object.nothing|empty=dash}", "\u2014", true, true, false, {"object.nothing"}},
        {"{} and {|dp=2}", " and ", false, false, false, {}},
        {"{x{object.channel}y}", "y}", true, true, false, {"x{object.channel"}},
        {"{object.channel}{", "7{", true, false, false, {"object.channel"}},
        {"{unknown.key|empty=dash}", "\u2014", true, true, false, {"unknown.key"}},
    };
    for (const auto &c : cases) {
        const RenderedFieldText r = renderFieldTokens(QString::fromUtf8(c.format), context);
        EXPECT_EQ(r.text, QString::fromUtf8(c.text)) << c.format;
        EXPECT_EQ(r.hadTokens, c.hadTokens) << c.format;
        EXPECT_EQ(r.allEmpty, c.allEmpty) << c.format;
        EXPECT_EQ(r.hideShape, c.hideShape) << c.format;
        EXPECT_EQ(r.keys, c.keys) << c.format;
        EXPECT_EQ(parseFieldTokens(QString::fromUtf8(c.format)), c.keys) << c.format;
    }
}

TEST_F(FieldTokensRenderTest, PlaceholdersOverridesAndHiddenFields)
{
    const QHash<QString, QString> overrides{{QStringLiteral("channel"), QStringLiteral("12.5 <b>")},
                                            {QStringLiteral("purpose"), QString()}};
    const QSet<QString> hidden{QStringLiteral("unitNumber"), QStringLiteral("date")};

    const struct
    {
        bool withObject;
        int suppress;
        bool useOverrides;
        const char *format;
        const char *text;
        bool allEmpty;
    } cases[] = {
        // Without an object, "object." fields show their label unless placeholders are off.
        {false, 0, false, "{object.unitNumber}", "Unit Number", false},
        {false, 0, false, "{object.weightKg|empty=dash}", "Weight Kg", false},
        {false, 1, false, "{object.unitNumber}", "", true},
        {false, 1, false, "{object.unitNumber|empty=dash}", "\u2014", true},
        // Hidden fields and empty overrides never show a placeholder.
        {false, 0, true, "{object.unitNumber|empty=dash}", "\u2014", true},
        {false, 0, true, "{object.purpose}", "", true},
        // Overrides win over the object's value and skip the modifiers.
        {true, 0, true, "{object.channel|dp=0|pad=4}", "12.5 &lt;b&gt;", false},
        {true, 0, true, "[{object.purpose|empty=dash}]", "[\u2014]", true},
        {true, 0, true, "{object.unitNumber}/{object.address}", "/101", false},
        {true, 0, true, "{date}", "", true}, // hidden applies to other keys too
        {true, 0, false, "{date}", nullptr, false},
    };
    for (const auto &c : cases) {
        FieldContext ctx = context;
        ctx.object = c.withObject ? device : nullptr;
        ctx.suppressPlaceholders = c.suppress;
        if (c.useOverrides) {
            ctx.overrides = &overrides;
            ctx.hiddenKeys = &hidden;
        }
        const RenderedFieldText r = renderFieldTokens(QString::fromUtf8(c.format), ctx);
        if (c.text)
            EXPECT_EQ(r.text, QString::fromUtf8(c.text)) << c.format;
        else
            EXPECT_FALSE(r.text.isEmpty()) << c.format;
        EXPECT_EQ(r.allEmpty, c.allEmpty) << c.format;
        EXPECT_TRUE(r.hadTokens) << c.format;
    }
}

TEST_F(FieldTokensRenderTest, KeepTokensWritesTokensBack)
{
    context.keepTokens = true;
    const RenderedFieldText r = renderFieldTokens(QStringLiteral("WLL {object.capacity} {}"), context);
    EXPECT_EQ(r.text, QStringLiteral("WLL {object.capacity} {}"));
    EXPECT_TRUE(r.keys.isEmpty());
    EXPECT_TRUE(r.hadTokens);
    EXPECT_TRUE(r.allEmpty);
    EXPECT_FALSE(r.hideShape);
}

TEST(FieldTokensKeysTest, ProjectAndSheetKeysResolveWithLabels)
{
    Document doc;
    ProjectInfo *project = addTestObject<ProjectInfo>(doc, QString());
    project->clientAttribute().set(QStringLiteral("ACME & Co"));
    project->revisionAttribute().set(QStringLiteral("C"));
    project->setCustomFields({{QStringLiteral("stage manager"), QStringLiteral("Sam")},
                              {QStringLiteral("Empty Field"), QString()}});
    auto *first = addTestObject<PaperProperties>(doc, QStringLiteral("Plot"));
    auto *second = addTestObject<PaperProperties>(doc, QStringLiteral("Section"));
    second->paperSizeAttribute().set(PaperProperties::Letter);
    second->orientationAttribute().set(1);
    first->paperSizeAttribute().set(PaperProperties::Custom);
    first->customWidthAttribute().set(420.0);
    first->customHeightAttribute().set(594.0);

    FieldContext ctx;
    ctx.document = &doc;
    ctx.sheet = second;
    ctx.fileName = QStringLiteral("show.vorn");

    const struct
    {
        const char *key;
        const char *value;       // emptyUnresolved set
        const char *placeholder; // emptyUnresolved clear
    } cases[] = {
        {"project.client", "ACME & Co", "ACME & Co"},
        {"project.venue", "", "Venue"},
        {"project.Stage Manager", "Sam", "Sam"},
        {"project.empty field", "", "Empty Field"},
        {"project.unknown", "", "Unknown"},
        {"revision", "C", "C"},
        {"sheet.name", "Section", "Section"},
        {"sheet.number", "2", "2"},
        {"sheet.count", "2", "2"},
        {"sheet.size", "Letter Landscape", "Letter Landscape"},
        {"sheet.scale", "", "Scale"}, // no viewport on the sheet
        {"file.name", "show.vorn", "show.vorn"},
        {"object.channel", "", "Channel"}, // no object in the context
        {"project.client|case=upper", "", "Client|case=upper"},
        {"foo", "", "Foo"},
        {"a. b", "", " b"},
        {"x.", "", "x."},
        {"dmx_address", "", "Dmx_address"},
        {"object.Label", "", "Label"},
    };
    for (const auto &c : cases) {
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(resolveFieldKey(key, ctx, true), QString::fromUtf8(c.value)) << c.key;
        EXPECT_EQ(resolveFieldKey(key, ctx, false), QString::fromUtf8(c.placeholder)) << c.key;
    }

    ctx.sheet = first;
    EXPECT_EQ(resolveFieldKey(QStringLiteral("sheet.size"), ctx, true), QStringLiteral("420 \u00d7 594 mm"));
    EXPECT_EQ(resolveFieldKey(QStringLiteral("sheet.number"), ctx, true), QStringLiteral("1"));
    EXPECT_FALSE(resolveFieldKey(QStringLiteral("date"), ctx, true).isEmpty());

    // Tokens of other keys render their values escaped; an unresolved one is empty.
    const RenderedFieldText r = renderFieldTokens(QStringLiteral("{project.client} {project.nobody}"), ctx);
    EXPECT_EQ(r.text, QStringLiteral("ACME &amp; Co "));
    EXPECT_FALSE(r.allEmpty);

    // Without a document the built-in project keys are known but empty.
    const FieldContext bare;
    EXPECT_EQ(resolveFieldKey(QStringLiteral("project.name"), bare, false), QStringLiteral("Project Name"));
    EXPECT_EQ(resolveFieldKey(QStringLiteral("sheet.count"), bare, true), QString());
    EXPECT_EQ(fieldPlaceholderLabel(QStringLiteral("project.stage manager"), nullptr), QStringLiteral("stage manager"));
}

} // namespace
} // namespace Vorn
