// In-place text editing on a real canvas: a double click on a text opens the
// editor over it at the zoom's size; typed text goes back into "RichText" as
// one "Edit Text" step with the document sizes (not the zoomed ones) when a
// press on the canvas ends the edit; Escape discards; the selection's format
// is reported with document sizes; a removed object ends the edit unwritten.

#include "CanvasWindowFixture.h"

#include "render2d/TextViewProvider.h"
#include "render2d/canvas/CanvasTextEditor.h"
#include "scene/data/TextObject.h"

#include <QSignalSpy>
#include <QTextEdit>

namespace {

using namespace Vorn;

class CanvasWindowText : public Vorn::CanvasWindowTesting::CanvasWindowFixture
{
protected:
    TextObject *text(const QString &html, double size)
    {
        document.openTransaction(QStringLiteral("Add Text"));
        auto *t = document.createObject<TextObject>();
        t->richTextAttribute().set(html);
        t->fontSizeAttribute().set(size);
        t->textColorAttribute().set(qint32(0xffdc1414));
        document.commitTransaction();
        return t;
    }
    QTextEdit *editorWidget() const { return view->textEditor->widget(); }
};

TEST_F(CanvasWindowText, DoubleClickEditsAndAPressCommitsOneStepAtDocumentSizes)
{
    view->gridVisible = false;
    TextObject *t = text(QStringLiteral("<p>Hello</p>"), 0.1);
    view->setView(QPointF(40, 10), 4.0, 0.0); // 400 %
    QSignalSpy started(view.get(), &Canvas2DView::textEditingStarted);
    QTest::mouseDClick(window, Qt::LeftButton, {}, pixel(QPointF(5, 5)));
    ASSERT_EQ(started.size(), 1);
    ASSERT_NE(editorWidget(), nullptr);
    EXPECT_TRUE(editorWidget()->isVisible());
    EXPECT_EQ(view->textEditor->editedObject(), t);
    // 0.1 pt of model text at 4 pixels per unit: 0.1 x 254 x 4 x 72 / dpi editor points.
    const double dpi = editorWidget()->viewport()->logicalDpiY();
    EXPECT_NEAR(editorWidget()->currentCharFormat().fontPointSize(), 0.1 * 254.0 * 4.0 * 72.0 / dpi, 1e-6);

    QSignalSpy formats(view->textEditor, &InlineTextEditor::selectionFormatChanged);
    editorWidget()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editorWidget(), QStringLiteral(" world"));
    ASSERT_FALSE(formats.isEmpty());
    EXPECT_NEAR(formats.last().first().value<TextSelectionFormat>().pointSize, 0.1, 1e-9)
        << "the reported size is the document size";
    const QImage editing = grab();
    const QRect box = editorWidget()->geometry();
    bool typed = false;
    for (int x = box.left(); x < box.right() && !typed; ++x)
        typed = isRed(editing.pixelColor(x, box.center().y()));
    EXPECT_TRUE(typed) << "the editor shows the text over the object";

    const qsizetype steps = document.undoTexts().size();
    click(QPointF(-60, -40)); // a press on the canvas commits
    EXPECT_FALSE(editorWidget()->isVisible());
    EXPECT_EQ(document.undoTexts().size(), steps + 1);
    EXPECT_EQ(document.undoText(), QStringLiteral("Edit Text"));
    const QString html = t->richTextAttribute().get();
    EXPECT_TRUE(html.contains(QStringLiteral("Hello world"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("font-size:0.1pt"))) << html.toStdString();
    const QImage drawn = grab();
    bool inked = false;
    for (int x = 0; x < 40 && !inked; ++x)
        inked = isRed(drawn.pixelColor(pixel(QPointF(x, 12))));
    EXPECT_TRUE(inked) << "the provider draws the text again";

    document.undo();
    EXPECT_EQ(t->richTextAttribute().get(), QStringLiteral("<p>Hello</p>"));
}

TEST_F(CanvasWindowText, EscapeDiscardsAndRemovalEndsTheEdit)
{
    TextObject *t = text(QStringLiteral("<p>Keep</p>"), 0.1);
    QTest::mouseDClick(window, Qt::LeftButton, {}, pixel(QPointF(5, 5)));
    ASSERT_TRUE(editorWidget() && editorWidget()->isVisible());
    const qsizetype steps = document.undoTexts().size();
    QTest::keyClicks(editorWidget(), QStringLiteral("xyz"));
    QTest::keyClick(editorWidget(), Qt::Key_Escape);
    EXPECT_FALSE(editorWidget()->isVisible());
    EXPECT_EQ(t->richTextAttribute().get(), QStringLiteral("<p>Keep</p>"));
    EXPECT_EQ(document.undoTexts().size(), steps);

    QTest::mouseDClick(window, Qt::LeftButton, {}, pixel(QPointF(5, 5)));
    ASSERT_EQ(view->textEditor->editedObject(), t);
    document.openTransaction(QStringLiteral("Remove"));
    document.removeObject(t->id());
    document.commitTransaction();
    EXPECT_EQ(view->textEditor->editedObject(), nullptr);
    EXPECT_FALSE(editorWidget()->isVisible());
}

} // namespace
