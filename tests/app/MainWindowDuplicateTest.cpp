// Duplicating a rig member in the real main window: the select tool's key
// pressed again over a pipe hands a copy to the pipe tool, the copy follows
// the cursor without being a step of its own, a click places it as one step
// "Duplicate", and the window returns to the select tool.

#include "MainWindowDriver.h"

#include "scene/data/RigMemberObject.h"
#include "tools/Tool.h"

#include <QCursor>

namespace {

QList<Vorn::RigMemberObject *> mainWindowDuplicatePipes(Vorn::Document *document)
{
    QList<Vorn::RigMemberObject *> out;
    for (const auto &object : document->objects()) {
        auto *member = qobject_cast<Vorn::RigMemberObject *>(object.get());
        if (member && member->memberKind() == Vorn::RigMemberKind::Pipe)
            out.append(member);
    }
    return out;
}

QPointF mainWindowDuplicateMiddle(const Vorn::RigMemberObject *member)
{
    const std::vector<glm::dvec3> line = member->centreLine();
    if (line.size() < 2)
        return {};
    return QPointF((line.front().x + line.back().x) / 2, (line.front().y + line.back().y) / 2);
}

} // namespace

TEST(MainWindowDuplicate, PipeCopyFollowsTheCursorAndIsPlacedInOneStep)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    Vorn::Document *doc = driver.document();
    const int w = driver.view()->width();
    const int h = driver.view()->height();

    ASSERT_TRUE(driver.chooseToolBySearch(QStringLiteral("Lighting Pipe")));
    const QPoint from(w * 30 / 100, h * 40 / 100), to(w * 60 / 100, h * 40 / 100);
    driver.hover(from);
    driver.click(from);
    driver.hover(to);
    driver.click(to);
    VORN_ASSERT_SOON(mainWindowDuplicatePipes(doc).size() == 1);
    Vorn::RigMemberObject *original = mainWindowDuplicatePipes(doc).first();
    const QPointF originalMiddle = mainWindowDuplicateMiddle(original);
    const QString drawnStep = doc->undoText();
    const size_t objectsBefore = doc->objects().size();

    // The select tool's key again, over the pipe.
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    // The canvas asks the pointer where it is, so the pointer goes there.
    const QPoint pointer = driver.view()->mapToGlobal(driver.pixel(originalMiddle));
    QCursor::setPos(pointer);
    driver.hover(driver.pixel(originalMiddle));
    VORN_ASSERT_SOON(QCursor::pos() == pointer);
    driver.key(Qt::Key_Q);
    VORN_ASSERT_SOON(driver.window->activeTool()->text() == QStringLiteral("Lighting Pipe"));
    EXPECT_GT(doc->objects().size(), objectsBefore);
    EXPECT_EQ(doc->undoText(), drawnStep) << "the copy on the cursor is no step";

    const QPoint target(w * 45 / 100, h * 75 / 100);
    driver.hover(driver.pixel(originalMiddle) + (target - driver.pixel(originalMiddle)) / 2);
    driver.hover(target);
    driver.click(target);
    VORN_ASSERT_SOON(driver.window->activeTool()->text() == QStringLiteral("Select"));
    ASSERT_EQ(mainWindowDuplicatePipes(doc).size(), 2);
    EXPECT_EQ(doc->undoText(), QStringLiteral("Duplicate"));
    EXPECT_EQ(mainWindowDuplicateMiddle(original), originalMiddle);
    Vorn::RigMemberObject *copy = mainWindowDuplicatePipes(doc).last();
    EXPECT_GT(QLineF(mainWindowDuplicateMiddle(copy), originalMiddle).length(), 100.0) << "the copy moved away";

    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Edit"), QStringLiteral("Undo")}));
    EXPECT_EQ(mainWindowDuplicatePipes(doc).size(), 1);
    EXPECT_EQ(doc->objects().size(), objectsBefore);
}
