#include "render2d/canvas/Canvas2DView.h"

namespace Vorn {

InlineTextEditor *Canvas2DView::textEditorForProviders()
{
    return nullptr;
}

void Canvas2DView::finishTextEditingOf(const UniqueId &)
{
}

void Canvas2DView::finishTextEditing(bool)
{
}

bool Canvas2DView::beginTextEditAt(DocumentObject *, const QPointF &)
{
    return false;
}

} // namespace Vorn
