#pragma once

#include <QLoggingCategory>
#include <QPointF>
#include <QString>

namespace Vorn {

class DocumentObject;

namespace dragdrop {

// The drag-and-drop trace: fixed-format debug lines in the logging category
// "vorn.dragdrop" that follow a drag from its start (library) through the
// surfaces that take it (canvas, 3D view, OS file drop router) to the objects
// the drop created. VORN_DRAG_DEBUG holding a non-zero integer switches it on
// whatever the logging rules say; otherwise the category's rules decide (its
// debug lines are off by default). The functions only format and log; while
// the trace is off they return after two cached tests, and callers that would
// have to build costly arguments ask traceEnabled first.
const QLoggingCategory &category();
bool traceEnabled();
void traceNote(const QString &text);
void traceReject(const QString &surface, const QString &kind, const QString &reason);
void tracePlace(const QString &surface, const QString &kind, const QString &detail = QString());
// One line with the count of created objects (0 for null), then one naming
// the object by type, id and Label.
void traceCreated(const QString &via, const DocumentObject *object);
void traceDrop(const QString &surface, const QString &branch, const QPointF &world);
void traceFixture(const QString &source, const QString &item, bool materialised, const QString &resource);
void traceDragStart(const QString &source, const QString &item, const QString &content, const QString &name,
                    const QString &payload, int count);
void traceGhost(const QString &source, const QString &item, int entries, int bytes);

} // namespace dragdrop
} // namespace Vorn
