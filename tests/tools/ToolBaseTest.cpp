// Invariants checked here:
// - Typed entry takes digits (any script), one "." per field, "-" only at a
//   field's start and "," only up to the tool's field count after a non-empty
//   field; Tab toggles it, Backspace erases and then ends it, Return applies
//   only while it is on; fields parse as lengths in the display unit.
// - Options read the stored value, else the option's default, else 0/false,
//   and a change is announced only when the value differs (relatively).
// - The tooltip carries the first configured shortcut; activation with a
//   document follows its removals, activation without one follows nothing.
// - A tool set refuses placeholders, turns triggers into activation requests,
//   switches tools deactivating the old one first, and hands removed tools back.

#include "tools/Tool.h"
#include "tools/ToolSet.h"

#include "render2d/KeybindingsManager.h"

#include "scene/data/LineObject.h"
#include "scene/data/Viewport.h"

#include "ToolTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

class ToolBaseTestTool : public Tool
{
public:
    explicit ToolBaseTestTool(int fields = 1, bool extra = false, bool placeholder = false)
        : m_fields(fields)
        , m_extra(extra)
        , m_placeholder(placeholder)
    {
        setText(QStringLiteral("Test Tool"));
    }
    int typedFieldCount() const override { return m_fields; }
    bool acceptsTypedCharacter(QChar c) const override { return m_extra && c == u' '; }
    bool isPlaceholder() const override { return m_placeholder; }
    QList<ToolNumericOption> numericOptions() const override
    {
        return {{QStringLiteral("height"), QStringLiteral("Height"), 1000.0, true, {}}};
    }
    QList<ToolBoolOption> boolOptions() const override
    {
        return {{QStringLiteral("copy"), QStringLiteral("Copy"), true, {}}};
    }
    QList<ToolInsertionMode> insertionModes() const override
    {
        return {{QStringLiteral("A"), QStringLiteral(":/a.svg")}, {QStringLiteral("B"), QString()}};
    }
    void applyTypedInput(Document *) override { ++applied; }
    void activate(Document *d) override
    {
        log.append(QStringLiteral("activate ") + text());
        Tool::activate(d);
    }
    void deactivate() override
    {
        log.append(QStringLiteral("deactivate ") + text());
        Tool::deactivate();
    }
    void objectRemoved(const UniqueId &) override { ++removals; }

    int applied = 0;
    int removals = 0;
    static inline QStringList log;

private:
    int m_fields;
    bool m_extra;
    bool m_placeholder;
};

class ToolBaseTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }

    // Feeds the characters one by one; returns which were taken.
    static QString type(Tool &tool, const QString &keys)
    {
        QString taken;
        for (QChar c : keys) {
            QKeyEvent event = toolText(c);
            if (tool.handleTypedKey(&event, nullptr))
                taken.append(c);
        }
        return taken;
    }
};

TEST_F(ToolBaseTest, TypedCharactersFollowTheFieldRules)
{
    struct Case
    {
        int fields;
        QString keys;
        QString text;
    } cases[] = {
        {1, "1,", "1"},
        {2, "1,2,", "1,2"},
        {3, "1,,2", "1,2"},
        {1, "12.5.", "12.5"},
        {2, "1.5,2.5", "1.5,2.5"},
        {2, "-3", "-3"},
        {2, "2,-3", "2,-3"},
        {1, "3-", "3"},
        {1, QString::fromUtf8("\u0661\u0662"), QString::fromUtf8("\u0661\u0662")},
        {1, "ab 7", "7"},
        {1, ",", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        ToolBaseTestTool tool(c.fields);
        type(tool, c.keys);
        EXPECT_EQ(tool.typedText, c.text);
    }
    ToolBaseTestTool withSpace(1, true);
    EXPECT_EQ(type(withSpace, "5 ft"), QStringLiteral("5 "));
}

TEST_F(ToolBaseTest, TabBackspaceAndReturnSwitchTypedEntry)
{
    ToolBaseTestTool tool;
    QSignalSpy typed(&tool, &Tool::typedValueChanged);
    QSignalSpy preview(&tool, &Tool::previewChanged);

    QKeyEvent tab = toolKey(Qt::Key_Tab);
    QKeyEvent backspace = toolKey(Qt::Key_Backspace);
    QKeyEvent enter = toolKey(Qt::Key_Return, QStringLiteral("\r"));

    EXPECT_FALSE(tool.handleTypedKey(&enter, nullptr)); // off: the view may use Return
    EXPECT_FALSE(tool.handleTypedKey(&backspace, nullptr));
    EXPECT_TRUE(tool.handleTypedKey(&tab, nullptr));
    EXPECT_TRUE(tool.typedEntryActive);
    ASSERT_EQ(typed.count(), 1);
    EXPECT_EQ(typed.at(0).at(0).toString(), QString());
    EXPECT_TRUE(tool.handleTypedKey(&tab, nullptr));
    EXPECT_FALSE(tool.typedEntryOn());

    type(tool, "12");
    EXPECT_TRUE(tool.handleTypedKey(&backspace, nullptr));
    EXPECT_EQ(tool.typedText, QStringLiteral("1"));
    EXPECT_TRUE(tool.typedEntryActive);
    EXPECT_TRUE(tool.handleTypedKey(&backspace, nullptr));
    typed.clear();
    preview.clear();
    EXPECT_TRUE(tool.handleTypedKey(&backspace, nullptr)); // empty text: ends typed entry
    EXPECT_FALSE(tool.typedEntryActive);
    EXPECT_EQ(typed.count(), 0);
    EXPECT_EQ(preview.count(), 1);

    EXPECT_TRUE(tool.handleTypedKey(&tab, nullptr));
    EXPECT_TRUE(tool.handleTypedKey(&enter, nullptr)); // on: applies even with nothing typed
    EXPECT_EQ(tool.applied, 1);
    EXPECT_TRUE(tool.typedEntryActive); // the tool decides what Apply clears
}

TEST_F(ToolBaseTest, TypedFieldsParseAsLengthsInTheDisplayUnit)
{
    ToolUnitScope metres(SceneUnits::Metres);
    ToolBaseTestTool tool(3, true);
    tool.typedText = QStringLiteral("5,,7"); // an empty field cannot be typed, but may be left by erasing
    EXPECT_EQ(tool.typedFieldsEntered(), 3);
    EXPECT_EQ(tool.typedField(1), QString());
    double value = -1;
    EXPECT_FALSE(tool.typedFieldValue(1, &value, true));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(tool.typedFieldValue(0, &value, true));
    EXPECT_DOUBLE_EQ(value, 50000.0); // 5 m in 0.1 mm
    EXPECT_TRUE(tool.typedFieldValue(2, &value, false));
    EXPECT_DOUBLE_EQ(value, 7.0);
    EXPECT_FALSE(tool.typedFieldValue(3, &value, false));

    ToolBaseTestTool arabic;
    type(arabic, QString::fromUtf8("\u0661\u0662"));
    EXPECT_TRUE(arabic.typedFieldValue(0, &value, false));
    EXPECT_DOUBLE_EQ(value, 12.0);

    QKeyEvent tab = toolKey(Qt::Key_Tab);
    QKeyEvent comma = toolText(u',');
    QKeyEvent letter = toolText(u'x');
    QKeyEvent digit = toolText(u'4');
    EXPECT_TRUE(tool.acceptsTypedKey(&tab));
    EXPECT_TRUE(tool.acceptsTypedKey(&digit));
    EXPECT_FALSE(tool.acceptsTypedKey(&comma));
    EXPECT_FALSE(tool.acceptsTypedKey(&letter));
    EXPECT_FALSE(tool.acceptsTypedKey(nullptr));
}

TEST_F(ToolBaseTest, TypedValueHintsFollowTheEntryState)
{
    ToolBaseTestTool tool;
    InputHints hints;
    tool.appendTypedValueHints(hints);
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints.at(0).label, QStringLiteral("Type value"));
    EXPECT_FALSE(hints.at(0).active);
    type(tool, "3");
    hints.clear();
    tool.appendTypedValueHints(hints);
    ASSERT_EQ(hints.size(), 2);
    EXPECT_EQ(hints.at(0).label, QStringLiteral("Apply"));
    EXPECT_EQ(hints.at(1).label, QStringLiteral("Use cursor"));
    EXPECT_TRUE(hints.at(1).active);
}

TEST_F(ToolBaseTest, OptionsFallBackAndAnnounceRealChangesOnly)
{
    ToolBaseTestTool tool;
    QSignalSpy numeric(&tool, &Tool::numericOptionChanged);
    QSignalSpy flags(&tool, &Tool::boolOptionChanged);
    EXPECT_EQ(tool.numericOption(QStringLiteral("height")), 1000.0);
    EXPECT_EQ(tool.numericOption(QStringLiteral("unknown")), 0.0);
    EXPECT_TRUE(tool.boolOption(QStringLiteral("copy")));
    EXPECT_FALSE(tool.boolOption(QStringLiteral("unknown")));

    tool.setNumericOption(QStringLiteral("height"), 1000.0 + 1e-10);
    EXPECT_EQ(numeric.count(), 0);
    tool.setNumericOption(QStringLiteral("tiny"), 1e-20);
    tool.setNumericOption(QStringLiteral("tiny"), 0.0);
    EXPECT_EQ(numeric.count(), 2);
    EXPECT_EQ(tool.numericOption(QStringLiteral("tiny")), 0.0);

    tool.setBoolOption(QStringLiteral("copy"), true);
    EXPECT_EQ(flags.count(), 0);
    tool.setBoolOption(QStringLiteral("copy"), false);
    EXPECT_EQ(flags.count(), 1);
    EXPECT_FALSE(tool.boolOption(QStringLiteral("copy")));
}

TEST_F(ToolBaseTest, ModesIconsAndTooltips)
{
    ToolBaseTestTool tool;
    tool.setIconPath(QStringLiteral(":/own.svg"));
    QSignalSpy modes(&tool, &Tool::insertionModeChanged);
    EXPECT_EQ(tool.currentIconPath(), QStringLiteral(":/a.svg"));
    tool.setInsertionMode(1);
    EXPECT_EQ(tool.currentIconPath(), QStringLiteral(":/own.svg")); // mode without icon
    tool.setInsertionMode(7);
    EXPECT_EQ(tool.currentIconPath(), QStringLiteral(":/own.svg")); // out of range
    tool.setInsertionMode(7);
    EXPECT_EQ(modes.count(), 2);

    tool.updateShortcutAndToolTip();
    EXPECT_EQ(tool.toolTip(), QStringLiteral("Test Tool"));
    tool.setShortcut(QKeySequence(Qt::Key_L));
    tool.updateShortcutAndToolTip();
    EXPECT_EQ(tool.toolTip(), QStringLiteral("Test Tool  (L)"));
}

TEST_F(ToolBaseTest, ActivationFollowsRemovalsOnlyWithADocument)
{
    Document doc;
    auto *line = doc.createObject<LineObject>();
    auto *viewport = doc.createObject<Viewport>();
    ToolBaseTestTool tool;
    tool.activate(nullptr);
    doc.removeObject(line->id());
    EXPECT_EQ(tool.removals, 0);
    tool.deactivate();

    tool.activate(&doc);
    tool.viewportUnderCursor = viewport;
    doc.removeObject(viewport->id());
    EXPECT_EQ(tool.removals, 1);
    EXPECT_EQ(tool.viewportUnderCursor, nullptr);
    tool.deactivate();
    EXPECT_EQ(tool.document, nullptr);
    auto *other = doc.createObject<LineObject>();
    doc.removeObject(other->id());
    EXPECT_EQ(tool.removals, 1);
}

TEST_F(ToolBaseTest, ReadoutAnchorIsEighteenPixelsOff)
{
    ToolBaseTestTool tool;
    tool.viewScale = 2.0;
    EXPECT_EQ(tool.readoutAnchor(QPointF(10, 20)), QPointF(19, 29));
    tool.planeAxisX = QPointF(0, 1);
    EXPECT_DOUBLE_EQ(tool.planeAngle(), M_PI / 2);
}

TEST_F(ToolBaseTest, ToolSetOwnsSwitchesAndHandsBack)
{
    ToolBaseTestTool::log.clear();
    ToolSet set(QStringLiteral("General"));
    QSignalSpy changed(&set, &ToolSet::toolsChanged);
    QSignalSpy active(&set, &ToolSet::activeToolChanged);
    QSignalSpy requested(&set, &ToolSet::toolActivationRequested);

    auto placeholder = std::make_unique<ToolBaseTestTool>(1, false, true);
    set.addTool(std::move(placeholder));
    EXPECT_TRUE(set.tools().isEmpty());
    EXPECT_EQ(changed.count(), 0);

    auto first = std::make_unique<ToolBaseTestTool>();
    first->setText(QStringLiteral("One"));
    auto second = std::make_unique<ToolBaseTestTool>();
    second->setText(QStringLiteral("Two"));
    auto third = std::make_unique<ToolBaseTestTool>();
    third->setText(QStringLiteral("Three"));
    Tool *one = first.get();
    Tool *two = second.get();
    Tool *three = third.get();
    set.addTool(std::move(first));
    set.addTool(std::move(second));
    set.addTool(std::move(third));
    EXPECT_EQ(changed.count(), 3);

    two->trigger();
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).value<Tool *>(), two);
    EXPECT_EQ(set.activeTool(), nullptr);

    set.setActiveTool(one, nullptr);
    set.setActiveTool(one, nullptr);
    EXPECT_EQ(active.count(), 1);
    set.setActiveTool(two, nullptr);
    EXPECT_EQ(ToolBaseTestTool::log,
              (QStringList{"activate One", "deactivate One", "activate Two"}));
    EXPECT_FALSE(one->isChecked());
    EXPECT_TRUE(two->isChecked());

    changed.clear();
    active.clear();
    std::unique_ptr<Tool> taken = set.removeTool(two);
    ASSERT_EQ(taken.get(), two);
    EXPECT_EQ(active.count(), 1);
    EXPECT_EQ(active.at(0).at(0).value<Tool *>(), nullptr);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(two->isChecked());
    EXPECT_EQ(set.tools(), (QList<Tool *>{one, three}));
    requested.clear();
    two->trigger();
    EXPECT_EQ(requested.count(), 0);
    EXPECT_EQ(set.removeTool(two), nullptr);

    set.setActiveTool(nullptr, nullptr);
    EXPECT_FALSE(one->isChecked());
}

} // namespace
} // namespace Vorn::Testing
