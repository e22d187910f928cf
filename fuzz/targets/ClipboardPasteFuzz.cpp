// Clipboard paste: the clipboard holds whatever another program (or another
// copy of this one) put there. The first byte picks the paste mode; the rest
// is the payload of the object MIME type, pasted into a drawing with a shape
// in it, then undone and redone.

#include "FuzzProject.h"
#include "FuzzTarget.h"

#include "ops/Clipboard.h"
#include "scene/data/RectangleObject.h"

#include <QMimeData>

VORN_FUZZ_TARGET(ClipboardPaste)
{
    if (size == 0)
        return 0;
    VornFuzz::ensureApplication();
    VornFuzz::registerProjectTypes();
    Vorn::Document document;
    auto *existing = document.createObject<Vorn::RectangleObject>();
    existing->corner2Attribute().set(1000.0, 500.0, 0.0);
    QMimeData mime;
    mime.setData(Vorn::Clipboard::mimeType(), VornFuzz::inputBytes(data + 1, size - 1));
    const auto mode = Vorn::Clipboard::PasteMode(data[0] % 3);
    QString error;
    const QList<Vorn::SceneObject *> pasted =
        Vorn::Clipboard::pasteMimeData(&document, &mime, mode, QPointF(250.0, -75.0), nullptr, &error);
    if (!pasted.isEmpty()) {
        document.undo();
        document.redo();
    }
    return 0;
}
