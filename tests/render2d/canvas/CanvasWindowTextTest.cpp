// In-place text editing on a real canvas: a double click on a text opens the
// editor over it at the zoom's size; typed text goes back into "RichText" as
// one "Edit Text" step with the document sizes (not the zoomed ones) when a
// press on the canvas ends the edit; Escape discards; the selection's format
// is reported with document sizes; a removed object ends the edit unwritten.
// Text inside a placed data tag opens the tag field popup at the pointer
// instead, with the text's field keys; a second one replaces the first; a
// text without fields opens none.

#include "CanvasWindowFixture.h"

#include "render2d/TextViewProvider.h"
#include "render2d/canvas/CanvasTextEditor.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/TextObject.h"

#include <QCursor>
#include <QFrame>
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

TEST_F(CanvasWindowText, TextInsideADataTagOpensTheTagFieldPopup)
{
    view->gridVisible = false;
    struct Made
    {
        QPointer<QWidget> popup;
        DataTagInstance *tag = nullptr;
        QStringList keys;
    };
    QList<Made> made;
    struct ServiceReset
    {
        ~ServiceReset() { canvasTextFieldServices().createTagFieldPopup = nullptr; }
    } reset;
    canvasTextFieldServices().createTagFieldPopup = [&made](Document *, DataTagInstance *tag, const QStringList &keys,
                                                           QWidget *parent) -> QWidget * {
        auto *popup = new QFrame(parent, Qt::Tool | Qt::FramelessWindowHint);
        popup->setMinimumSize(120, 40);
        made.append({popup, tag, keys});
        return popup;
    };
    RectangleObject *target = rectangle(QRectF(150, 100, 40, 40), 0xff2050c0);
    TextObject *fields = text(QStringLiteral("<p>{object.Label} / {object.weight|dp=1} {object.Label}</p>"), 1.0);
    TextObject *plain = text(QStringLiteral("<p>No fields at all</p>"), 1.0);
    document.openTransaction(QStringLiteral("Add Tag"));
    target->labelAttribute().set(QStringLiteral("Truss A"));
    plain->topLeftAttribute().set(0.0, -40.0, 0.0);
    auto *tag = document.createObject<DataTagInstance>();
    tag->targetObjectLink().set(target);
    tag->appendChild(fields);
    tag->appendChild(plain);
    document.commitTransaction();
    ASSERT_TRUE(shown());

    QSignalSpy started(view.get(), &Canvas2DView::textEditingStarted);
    // A pixel of ink of each text, so that the double click lands on a glyph.
    view->setView(QPointF(14, -18), 8.0, 0.0);
    const QImage shot = grab();
    const auto inkOf = [&](const TextObject *t) {
        const QRectF bounds = view->renderer.renderables.at(t->id())->bounds;
        const QRect box = QRectF(pixel(bounds.topLeft()), pixel(bounds.bottomRight())).normalized().toRect();
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (shot.rect().contains(x, y) && isRed(shot.pixelColor(x, y)))
                    return QPoint(x, y);
            }
        }
        return QPoint(-1, -1);
    };
    const QPoint onFields = inkOf(fields);
    const QPoint onPlain = inkOf(plain);
    ASSERT_NE(onFields, QPoint(-1, -1));
    ASSERT_NE(onPlain, QPoint(-1, -1));
    const qsizetype steps = document.undoTexts().size();
    QTest::mouseDClick(window, Qt::LeftButton, {}, onFields);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].tag, tag);
    EXPECT_EQ(made[0].keys, QStringList({QStringLiteral("object.Label"), QStringLiteral("object.weight")}));
    ASSERT_TRUE(made[0].popup);
    EXPECT_TRUE(made[0].popup->isVisible());
    EXPECT_TRUE(made[0].popup->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(made[0].popup->pos(), QCursor::pos()) << "at the pointer (the middle of the screen here)";
    EXPECT_EQ(started.size(), 0) << "no inline edit of the tag's text";
    EXPECT_FALSE(view->textEditor->widget() && view->textEditor->widget()->isVisible());

    QTest::mouseDClick(window, Qt::LeftButton, {}, onFields);
    ASSERT_EQ(made.size(), 2);
    VORN_EXPECT_SOON(!made[0].popup) << "the second popup replaces the first";
    EXPECT_TRUE(made[1].popup && made[1].popup->isVisible());

    QTest::mouseDClick(window, Qt::LeftButton, {}, onPlain);
    EXPECT_EQ(made.size(), 2) << "a text without fields opens no popup";
    EXPECT_EQ(started.size(), 0);
    EXPECT_EQ(document.undoTexts().size(), steps);
}

} // namespace
