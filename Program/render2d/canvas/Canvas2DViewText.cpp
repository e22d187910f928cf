#include "render2d/canvas/Canvas2DView.h"

#include "render2d/TextViewProvider.h"
#include "render2d/canvas/CanvasTextEditor.h"
#include "scene/data/Document.h"
#include "scene/data/FieldTokens.h"
#include "scene/data/TextObject.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocumentFragment>

#include <algorithm>

namespace Vorn {

namespace {

// Shows a popup at its size hint at the global point, moved inside the
// available area of the screen that holds the point.
void canvasViewTextShowClamped(QWidget *popup, const QPoint &globalPos)
{
    popup->resize(popup->sizeHint());
    QPoint at = globalPos;
    if (const QScreen *screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - popup->width())));
        at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - popup->height())));
    }
    popup->move(at);
    popup->show();
}

} // namespace

InlineTextEditor *Canvas2DView::textEditorForProviders()
{
    return textEditor;
}

void Canvas2DView::finishTextEditingOf(const UniqueId &id)
{
    if (textEditor && textEditor->object && textEditor->object->id() == id)
        textEditor->finish(false);
}

void Canvas2DView::finishTextEditing(bool commit)
{
    if (textEditor && textEditor->object)
        textEditor->finish(commit);
}

void Canvas2DView::openTagFieldEditor(DataTagInstance *tag, TextObject *text)
{
    if (!document || !tag || !text)
        return;
    // The tokens live in the text's body; the rich text's style sheet has
    // braces of its own.
    const QStringList keys =
        parseFieldTokens(QTextDocumentFragment::fromHtml(text->richTextAttribute().get()).toPlainText());
    const auto &create = canvasTextFieldServices().createTagFieldPopup;
    if (keys.isEmpty() || !create)
        return;
    if (tagFieldPopup)
        tagFieldPopup->deleteLater();
    tagFieldPopup = create(document, tag, keys, this);
    if (!tagFieldPopup)
        return;
    tagFieldPopup->setAttribute(Qt::WA_DeleteOnClose);
    canvasViewTextShowClamped(tagFieldPopup, QCursor::pos());
}

bool Canvas2DView::beginTextEditAt(DocumentObject *object, const QPointF &world)
{
    auto *provider = object ? qobject_cast<TextViewProvider *>(providers.value(object->id())) : nullptr;
    if (!provider)
        return false;
    if (!redirectToTagFieldEdit(provider)) {
        setSelectedObjects({object});
        provider->beginEditingAt(world);
        emit textEditingStarted(provider);
    }
    return true;
}

} // namespace Vorn
