// Editing a text from the real 3D window: a double-click on a flat text turns
// the camera straight down onto it and opens the floating editor over the
// middle of the view; losing the focus writes the content back as one
// "Edit Text" step, Escape leaves the text as it was; either way the camera
// returns to where it was. A double-click on other objects opens nothing.

#include "Viewport3DTestSupport.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"

#include "tools/TextTool.h"

#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class TextEdit3D : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        label = text(QPointF(0, 0), QStringLiteral("<p style=\"font-size:40pt\">Stage left</p>"), 4000.0);
        block = filledRectangle(QRectF(-30000, -20000, 8000, 8000), 0xff808080);
        rebuild();
        camera = setCamera(20.0, -50.0, 90000.0, {15000, 0, 0}, true);
        viewport->drainTextRasters(5000);
        rebuild();
        grab();
    }
    QWindow *window() const { return viewport->quickViewWindow(); }
    // A point on the lettering.
    QPoint labelCentre() const { return camera.project({6000.0, 4000.0, 0.0}).toPoint(); }
    double rootValue(const char *name) const { return viewport->sceneRoot()->property(name).toDouble(); }

    TextObject *label = nullptr;
    RectangleObject *block = nullptr;
    CameraProjection camera;
};

TEST_F(TextEdit3D, LosingTheFocusWritesTheTextAndRestoresTheCamera)
{
    const QString before = label->richTextAttribute().get();
    const qsizetype steps = document->undoTexts().size();
    QTest::mouseMove(window(), labelCentre());
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, labelCentre());
    ASSERT_TRUE(viewport->textEditOpen());
    QTextEdit *editor = viewport->textEditorWidget();
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_NEAR(rootValue("pitch"), -90.0, 1e-9) << "straight down onto a flat text";
    EXPECT_NEAR(rootValue("yaw"), 0.0, 1e-9);
    // Framed as laid out (the text has its natural size).
    const QRectF r = canvas->renderer.getRenderable(label->id(), false)->bounds;
    EXPECT_NEAR(rootValue("dist"), std::max({r.width(), r.height(), 100.0}) * 1.6 / 0.828, 1e-6);
    // Over the middle of the view, within its bounds.
    const QRect g = editor->geometry();
    const QPoint centre = viewport->mapToGlobal(viewport->rect().center());
    EXPECT_LE(std::abs(g.center().x() - centre.x()), 2);
    EXPECT_LE(std::abs(g.center().y() - centre.y()), 2);
    EXPECT_GE(g.width(), 160);
    EXPECT_LE(g.width(), int(0.9 * viewport->width()));
    EXPECT_TRUE(editor->toPlainText().contains(QStringLiteral("Stage left")));

    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral(" wing"));
    // Back into the view: the editor loses the focus.
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewport->textEditOpen(); }, 5000));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_NE(label->richTextAttribute().get(), before);
    EXPECT_TRUE(QTextDocumentFragment::fromHtml(label->richTextAttribute().get()).toPlainText()
                    .contains(QStringLiteral("Stage left wing")));
    ASSERT_EQ(document->undoTexts().size(), steps + 1);
    EXPECT_EQ(document->undoTexts().back(), QStringLiteral("Edit Text"));
    EXPECT_NEAR(rootValue("pitch"), -50.0, 1e-6) << "the camera is back";
    EXPECT_NEAR(rootValue("yaw"), 20.0, 1e-6);
    EXPECT_NEAR(rootValue("dist"), 90000.0, 1e-6);
    document->undo();
    EXPECT_EQ(label->richTextAttribute().get(), before);
}

TEST_F(TextEdit3D, EscapeLeavesTheTextAndOtherObjectsOpenNothing)
{
    const QString before = label->richTextAttribute().get();
    const qsizetype steps = document->undoTexts().size();
    QTest::mouseMove(window(), labelCentre());
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, labelCentre());
    ASSERT_TRUE(viewport->textEditOpen());
    QTextEdit *editor = viewport->textEditorWidget();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(viewport->textEditOpen());
    EXPECT_EQ(label->richTextAttribute().get(), before);
    EXPECT_EQ(document->undoTexts().size(), steps);
    EXPECT_NEAR(rootValue("pitch"), -50.0, 1e-6);

    // The block and empty ground open nothing.
    const QPoint onBlock = camera.project({-26000, -16000, 0}).toPoint();
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, onBlock);
    EXPECT_FALSE(viewport->textEditOpen());
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 470));
    EXPECT_FALSE(viewport->textEditOpen());
}

TEST_F(TextEdit3D, ANewTextDrawnIn3DOpensInTheEditor)
{
    TextTool tool;
    viewport->setActiveTool(&tool);
    const qsizetype steps = document->undoTexts().size();
    for (const glm::dvec3 &corner : {glm::dvec3(-10000, 20000, 0), glm::dvec3(0, 26000, 0)}) {
        const QPoint p = camera.project(corner).toPoint();
        QTest::mouseMove(window(), p + QPoint(2, 2));
        QTest::mouseMove(window(), p);
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, p);
    }
    EXPECT_EQ(document->undoTexts().size(), steps + 1) << "the text is made";
    EXPECT_TRUE(viewport->textEditOpen()) << "and opened for typing";
    ASSERT_TRUE(viewport->textEditorWidget());
    EXPECT_TRUE(viewport->textEditorWidget()->toPlainText().contains(QStringLiteral("Text")));
    QTest::keyClick(viewport->textEditorWidget(), Qt::Key_Escape);
    EXPECT_FALSE(viewport->textEditOpen());
    EXPECT_EQ(document->undoTexts().size(), steps + 1);
    viewport->setActiveTool(nullptr);
}

} // namespace
