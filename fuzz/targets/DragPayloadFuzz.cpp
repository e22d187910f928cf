// Drag payloads: any program can start a drag over the canvas. The first
// byte picks the payload; the library preview is read, merged into the drag
// ghost and drawn as the canvas draws it; the text payloads are split and
// parsed as the drop reads them.

#include "FuzzSupport.h"
#include "FuzzTarget.h"

#include "render2d/SymbolOutline.h"
#include "scene/data/UniqueId.h"

#include <QImage>
#include <QPainter>

VORN_FUZZ_TARGET(DragPayload)
{
    if (size == 0)
        return 0;
    VornFuzz::ensureApplication();
    const QByteArray payload = VornFuzz::inputBytes(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        const QList<Vorn::SymbolOutlineShape> shapes =
            Vorn::mergeSymbolOutlinesByStyle(Vorn::readSymbolOutlineShapes(payload));
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        for (const Vorn::SymbolOutlineShape &shape : shapes) {
            const QPainterPath path = shape.path.translated(3.0, 4.0);
            if (shape.hasFill && shape.fillColor.isValid()) {
                QColor fill = shape.fillColor;
                fill.setAlphaF(fill.alphaF() * 0.3f);
                painter.fillPath(path, fill);
            }
            if (shape.strokeColor.isValid()) {
                QColor stroke = shape.strokeColor;
                stroke.setAlphaF(stroke.alphaF() * 0.3f);
                painter.strokePath(path, QPen(stroke, shape.strokeWidth > 0.0 ? 1.5 : 1.0));
            }
        }
        return 0;
    }
    // "source\nitem" payloads and bare ids.
    const QString text = QString::fromUtf8(payload);
    const qsizetype at = text.indexOf(QLatin1Char('\n'));
    (void)Vorn::UniqueId::fromString((at > 0 ? text.mid(at + 1) : text).trimmed());
    return 0;
}
