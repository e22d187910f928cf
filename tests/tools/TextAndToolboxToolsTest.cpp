// Invariants checked here:
// - The text tool's box is the normalised rectangle of its two corners (a
//   zero-width box is still made), holds "<p>Text</p>" and is one "Draw Text"
//   step; its zoom warning follows the text size of model space and sheets.
// - Every placeholder entry is refused by a tool set; "Duplicate" and
//   "Align & Distribute" are taken, the latter announcing its activation.

#include "tools/TextTool.h"
#include "tools/ToolSet.h"
#include "tools/ToolboxOnlyTools.h"

#include "scene/data/TextObject.h"

#include "ToolTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

class TextAndToolboxToolsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }

    QList<TextObject *> texts() const
    {
        QList<TextObject *> out;
        for (const auto &o : doc.objects()) {
            if (auto *t = qobject_cast<TextObject *>(o.get()))
                out.append(t);
        }
        return out;
    }

    Document doc;
    ToolUnitScope units;
};

TEST_F(TextAndToolboxToolsTest, TextBoxesAreNormalisedAndOneStep)
{
    TextTool tool;
    ToolDriver drive(tool, &doc);
    drive.drag({500, 400}, {100, 200});
    ASSERT_EQ(texts().size(), 1);
    TextObject *t = texts().front();
    EXPECT_EQ(t->locationAttribute().get(), glm::dvec3(100, 200, 0));
    EXPECT_EQ(t->widthAttribute().get(), 400.0);
    EXPECT_EQ(t->heightAttribute().get(), 200.0);
    EXPECT_EQ(t->richTextAttribute().get(), QStringLiteral("<p>Text</p>"));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Draw Text"));

    drive.click({0, 0});
    EXPECT_TRUE(tool.isPlacing());
    EXPECT_TRUE(tool.previewLine().isNull());
    drive.move({0, 300});
    EXPECT_FALSE(tool.previewPath().isEmpty());
    drive.click({0, 300});
    EXPECT_EQ(texts().size(), 2);
    drive.click({50, 50});
    drive.click({50, 50}); // neither width nor height: nothing, still armed
    EXPECT_EQ(texts().size(), 2);
    EXPECT_TRUE(tool.isPlacing());
}

TEST_F(TextAndToolboxToolsTest, ZoomWarningsFollowTheTextScale)
{
    TextTool tool;
    const QSize view(1000, 800);
    EXPECT_EQ(tool.warningForView(0.2, view), QStringLiteral("Zoomed in too far to view text at current font size"));
    EXPECT_EQ(tool.warningForView(0.19, view), QString());
    EXPECT_EQ(tool.warningForView(0.0065, view),
              QStringLiteral("Zoomed out too far to view text at current font size"));
    EXPECT_EQ(tool.warningForView(0.0, view), QString());
    EXPECT_EQ(tool.warningForView(0.5, QSize(0, 0)), QString());
}

TEST_F(TextAndToolboxToolsTest, PlaceholdersAreRefusedByToolSets)
{
    ToolSet set(QStringLiteral("Drawing"));
    set.addTool(std::make_unique<CableRunTool>());
    set.addTool(std::make_unique<ConvertShapeTool>());
    set.addTool(std::make_unique<DetailCalloutTool>());
    set.addTool(std::make_unique<GroupTool>());
    set.addTool(std::make_unique<ImageFillTool>());
    set.addTool(std::make_unique<LineStyleTool>());
    set.addTool(std::make_unique<LineWeightTool>());
    set.addTool(std::make_unique<SmartGuidesTool>());
    set.addTool(std::make_unique<SnappingTool>());
    set.addTool(std::make_unique<SolidFillTool>());
    EXPECT_TRUE(set.tools().isEmpty());
    auto duplicate = std::make_unique<DuplicateTool>();
    auto align = std::make_unique<AlignDistributeTool>();
    AlignDistributeTool *alignRaw = align.get();
    Document *announced = nullptr;
    QObject::connect(alignRaw, &AlignDistributeTool::activated, [&announced](Document *d) { announced = d; });
    QSignalSpy deactivated(alignRaw, &AlignDistributeTool::deactivated);
    set.addTool(std::move(duplicate));
    set.addTool(std::move(align));
    ASSERT_EQ(set.tools().size(), 2);
    EXPECT_EQ(set.tools().at(0)->text(), QStringLiteral("Duplicate"));
    set.setActiveTool(alignRaw, &doc);
    EXPECT_EQ(announced, &doc);
    set.setActiveTool(nullptr, nullptr);
    EXPECT_EQ(deactivated.count(), 1);
}

} // namespace
} // namespace Vorn::Testing
