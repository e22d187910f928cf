// An operation's undo step: a step it opened and did not commit leaves the
// document as it was (values put back, objects it created removed, no undo
// step); a step joined to the caller's transaction never closes it.

#include "ops/OperationStep.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/RectangleObject.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

class OperationStepTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }

    RectangleObject *existing()
    {
        document.openTransaction(QStringLiteral("Draw"));
        auto *rect = document.createObject<RectangleObject>();
        document.commitTransaction();
        return rect;
    }

    Document document;
};

TEST_F(OperationStepTest, AnUncommittedOwnStepLeavesNothingBehind)
{
    RectangleObject *kept = existing();
    const size_t before = document.objects().size();
    {
        Ops::OperationStep step(document, QStringLiteral("Half an edit"));
        kept->locationAttribute().set(10, 20, 0);
        auto *made = document.createObject<RectangleObject>();
        made->locationAttribute().set(5, 5, 0);
    }
    EXPECT_EQ(document.objects().size(), before);
    EXPECT_EQ(kept->locationAttribute().get(), glm::dvec3(0, 0, 0));
    EXPECT_EQ(document.undoTexts(), QStringList{"Draw"});
    EXPECT_FALSE(document.hasOpenTransaction());
}

TEST_F(OperationStepTest, AJoinedStepLeavesTheCallersTransactionAlone)
{
    document.openTransaction(QStringLiteral("Caller"));
    {
        Ops::OperationStep step(document, QStringLiteral("Inner"));
        document.createObject<RectangleObject>();
    }
    EXPECT_TRUE(document.hasOpenTransaction());
    EXPECT_EQ(document.objects().size(), 1u);
    document.commitTransaction();
    EXPECT_EQ(document.undoTexts(), QStringList{"Caller"});
}

} // namespace
} // namespace Vorn
