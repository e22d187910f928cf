// Invariants checked here (the placeholder entries): all twenty-two report
// themselves as placeholders with their labels and icons, a tool set refuses
// every one of them (none is listed, none can be activated) while it keeps the
// working tools constructed beside them, and the LED screen entry still has
// the equipment placement behaviour it is refused with.

#include "RiggingToolTestSupport.h"

#include "tools/ToolSet.h"
#include "tools/rigging/HoistTool.h"
#include "tools/rigging/PlaceholderToolEntries.h"
#include "tools/rigging/StageDeckTool.h"

namespace Vorn::Testing {
namespace {

using PlaceholderToolEntriesTest = RiggingToolTest;

TEST_F(PlaceholderToolEntriesTest, ToolSetsRefuseEveryPlaceholder)
{
    std::vector<std::unique_ptr<Tool>> entries = makePlaceholderToolEntries();
    ASSERT_EQ(entries.size(), 22u);
    QStringList labels;
    for (const auto &tool : entries) {
        EXPECT_TRUE(tool->isPlaceholder()) << tool->text().toStdString();
        EXPECT_TRUE(tool->currentIconPath().startsWith(QStringLiteral(":/icons/tools/")));
        labels.append(tool->text());
    }
    EXPECT_EQ(labels.first(), QStringLiteral("Auto Number Positions"));
    EXPECT_EQ(labels.last(), QStringLiteral("Video Screen"));
    EXPECT_TRUE(labels.contains(QStringLiteral("LED Screen")));
    EXPECT_EQ(QSet<QString>(labels.cbegin(), labels.cend()).size(), 22);

    ToolSet set(QStringLiteral("Design"));
    int working = 0;
    set.addTool(std::make_unique<HoistTool>());
    ++working;
    for (auto &entry : entries)
        set.addTool(std::move(entry));
    set.addTool(std::make_unique<StageDeckTool>());
    ++working;
    ASSERT_EQ(set.tools().size(), working);
    for (Tool *tool : set.tools())
        EXPECT_FALSE(labels.contains(tool->text()));

    // The refused LED screen entry places like any equipment tool.
    LedScreenTool led;
    ToolDriver drive(led, &doc);
    drive.click({0, 0});
    ASSERT_EQ(all<EquipmentObject>().size(), 1);
    EXPECT_EQ(all<EquipmentObject>().first()->objectTypeName(), QStringLiteral("LED Screen"));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Place LED Screen"));
}

} // namespace
} // namespace Vorn::Testing
