// Invariants checked here:
// - The options bar shows nothing for a tool without settings, a single
//   section alone, several in a container (modes, toggles, fields).
// - Numeric fields show lengths in the display unit, take typed lengths,
//   replace bad text by the current value and remember commits per tool in
//   config.ini; a new bar (a new run) restores them; a damaged stored value
//   gives the option's default. Toggles and insertion modes likewise, and
//   restoring never writes the file.
// - The flow layout wraps tiles as laid down (five 40 x 40 tiles in 100
//   pixels: rows at 4, 48 and 92, height 136); an empty one is 8 high.

#include "tools/ArcTool.h"
#include "tools/FlowLayout.h"
#include "tools/InsertionModeOptionsWidget.h"
#include "tools/MirrorTool.h"
#include "tools/SelectTool.h"
#include "tools/ToolBoolOptionWidget.h"
#include "tools/ToolNumericOptionWidget.h"
#include "tools/ToolOptionSettings.h"
#include "tools/ToolOptionsBar.h"
#include "tools/ToolSet.h"
#include "tools/ToolSetWidget.h"

#include "ToolTestSupport.h"

#include <QButtonGroup>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace Vorn::Testing {
namespace {

class OptionsBarTestTool : public Tool
{
public:
    OptionsBarTestTool() { setText(QStringLiteral("Options Test")); }
    QList<ToolNumericOption> numericOptions() const override
    {
        return {{QStringLiteral("elevation"), QStringLiteral("Elevation"), 15000.0, true, QStringLiteral("Height")},
                {QStringLiteral("factor"), QStringLiteral("Factor"), 0.25, false, {}}};
    }
};

class ToolOptionsBarTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }
    void SetUp() override { QFile::remove(toolOptionsSettingsPath()); }
    void TearDown() override { QFile::remove(toolOptionsSettingsPath()); }

    static QSettings config() { return QSettings(toolOptionsSettingsPath(), QSettings::IniFormat); }

    QWidget parent;
};

TEST_F(ToolOptionsBarTest, SectionsFollowWhatTheToolOffers)
{
    SelectTool select;
    EXPECT_EQ(buildToolOptionsBar(&select, &parent), nullptr);
    EXPECT_EQ(buildToolOptionsBar(nullptr, &parent), nullptr);
    ArcTool arc;
    EXPECT_NE(qobject_cast<InsertionModeOptionsWidget *>(buildToolOptionsBar(&arc, &parent)), nullptr);
    OptionsBarTestTool numeric;
    EXPECT_NE(qobject_cast<ToolNumericOptionWidget *>(buildToolOptionsBar(&numeric, &parent)), nullptr);
    MirrorTool mirror;
    EXPECT_NE(qobject_cast<ToolBoolOptionWidget *>(buildToolOptionsBar(&mirror, &parent)), nullptr);
    EXPECT_FALSE(QFile::exists(toolOptionsSettingsPath()) && config().allKeys().size() > 0);
}

TEST_F(ToolOptionsBarTest, NumericFieldsTakeLengthsAndPersist)
{
    ToolUnitScope metres(SceneUnits::Metres);
    OptionsBarTestTool tool;
    auto *widget = qobject_cast<ToolNumericOptionWidget *>(buildToolOptionsBar(&tool, &parent));
    ASSERT_NE(widget, nullptr);
    QLineEdit *elevation = widget->entries().at(0).field;
    QLineEdit *factor = widget->entries().at(1).field;
    EXPECT_EQ(elevation->text(), QStringLiteral("1.50 m"));
    EXPECT_EQ(factor->text(), QStringLiteral("0.25"));
    elevation->setText(QStringLiteral("2"));
    Q_EMIT elevation->editingFinished();
    EXPECT_EQ(tool.numericOption(QStringLiteral("elevation")), 20000.0);
    EXPECT_EQ(elevation->text(), QStringLiteral("2.00 m"));
    SceneUnits::instance().setUnit(SceneUnits::Millimetres);
    EXPECT_EQ(elevation->text(), QStringLiteral("2000 mm"));
    factor->setText(QStringLiteral("abc"));
    Q_EMIT factor->editingFinished();
    EXPECT_EQ(factor->text(), QStringLiteral("0.25"));
    EXPECT_FALSE(config().contains(QStringLiteral("ToolOptions/Options Test/factor")));
    EXPECT_EQ(config().value(QStringLiteral("ToolOptions/Options Test/elevation")).toDouble(), 20000.0);

    // A new run: a fresh tool gets the remembered value; a damaged one gives the default.
    QSettings(toolOptionsSettingsPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("ToolOptions/Options Test/factor"), QStringLiteral("lots"));
    OptionsBarTestTool again;
    delete buildToolOptionsBar(&again, &parent);
    EXPECT_EQ(again.numericOption(QStringLiteral("elevation")), 20000.0);
    EXPECT_EQ(again.numericOption(QStringLiteral("factor")), 0.25);
}

TEST_F(ToolOptionsBarTest, TogglesPersistAndRestoringWritesNothing)
{
    MirrorTool tool;
    auto *widget = qobject_cast<ToolBoolOptionWidget *>(buildToolOptionsBar(&tool, &parent));
    ASSERT_NE(widget, nullptr);
    QPushButton *copy = widget->entries().front().button;
    EXPECT_TRUE(copy->isChecked());
    EXPECT_FALSE(config().contains(QStringLiteral("ToolBoolOptions/Mirror/copy")));
    copy->click();
    EXPECT_FALSE(tool.boolOption(QStringLiteral("copy")));
    EXPECT_EQ(config().value(QStringLiteral("ToolBoolOptions/Mirror/copy")).toBool(), false);
    tool.setBoolOption(QStringLiteral("copy"), true); // shown, not remembered
    EXPECT_TRUE(copy->isChecked());
    EXPECT_EQ(config().value(QStringLiteral("ToolBoolOptions/Mirror/copy")).toBool(), false);

    MirrorTool again;
    delete buildToolOptionsBar(&again, &parent);
    EXPECT_FALSE(again.boolOption(QStringLiteral("copy")));
    QSettings(toolOptionsSettingsPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("ToolBoolOptions/Mirror/copy"), QStringLiteral("perhaps"));
    MirrorTool damaged;
    delete buildToolOptionsBar(&damaged, &parent);
    EXPECT_TRUE(damaged.boolOption(QStringLiteral("copy")));
}

TEST_F(ToolOptionsBarTest, InsertionModesPersistAndClamp)
{
    ArcTool tool;
    auto *strip = qobject_cast<InsertionModeOptionsWidget *>(buildToolOptionsBar(&tool, &parent));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->buttons()->buttons().size(), 4);
    strip->buttons()->button(2)->click();
    EXPECT_EQ(tool.insertionMode, 2);
    EXPECT_EQ(config().value(QStringLiteral("ToolModes/Arc")).toInt(), 2);
    tool.setInsertionMode(3);
    EXPECT_TRUE(strip->buttons()->button(3)->isChecked());

    ArcTool again;
    delete buildToolOptionsBar(&again, &parent);
    EXPECT_EQ(again.insertionMode, 2);
    QSettings(toolOptionsSettingsPath(), QSettings::IniFormat).setValue(QStringLiteral("ToolModes/Arc"), 99);
    ArcTool clamped;
    delete buildToolOptionsBar(&clamped, &parent);
    EXPECT_EQ(clamped.insertionMode, 3);
    QSettings(toolOptionsSettingsPath(), QSettings::IniFormat).setValue(QStringLiteral("ToolModes/Arc"), "x");
    ArcTool damaged;
    delete buildToolOptionsBar(&damaged, &parent);
    EXPECT_EQ(damaged.insertionMode, 0);
}

TEST_F(ToolOptionsBarTest, FlowLayoutWrapsTiles)
{
    FlowLayout layout(4, 4, 4);
    for (int i = 0; i < 5; ++i)
        layout.addItem(new QSpacerItem(40, 40, QSizePolicy::Fixed, QSizePolicy::Fixed));
    EXPECT_EQ(layout.heightForWidth(100), 136);
    layout.setGeometry(QRect(0, 0, 100, 136));
    const QPoint expected[] = {{4, 4}, {48, 4}, {4, 48}, {48, 48}, {4, 92}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(layout.itemAt(i)->geometry().topLeft(), expected[i]) << i;
    EXPECT_EQ(layout.itemAt(-1), nullptr);
    EXPECT_EQ(layout.itemAt(5), nullptr);
    EXPECT_EQ(layout.takeAt(7), nullptr);
    EXPECT_EQ(layout.count(), 5);
    while (QLayoutItem *item = layout.takeAt(0))
        delete item;

    FlowLayout empty(4, 4, 4);
    EXPECT_EQ(empty.heightForWidth(300), 8);
    EXPECT_EQ(empty.minimumSize(), QSize(7, 7));

    ToolSet set(QStringLiteral("General"));
    ToolSetWidget button(&set, nullptr);
    EXPECT_EQ(button.text(), QStringLiteral("General"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("General"));
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_EQ(button.toolSet(), &set);
}

} // namespace
} // namespace Vorn::Testing
