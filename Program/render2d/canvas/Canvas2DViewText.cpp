#include "render2d/canvas/Canvas2DView.h"

#include "render2d/TextViewProvider.h"
#include "render2d/canvas/CanvasTextEditor.h"
#include "scene/data/Document.h"
#include "scene/data/TextObject.h"

namespace Vorn {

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
