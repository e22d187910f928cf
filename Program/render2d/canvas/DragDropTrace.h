#pragma once

#include <QLoggingCategory>
#include <QPointF>
#include <QString>

namespace Vorn {

class DocumentObject;

namespace dragdrop {

// The drag-and-drop trace: debug lines in the logging category "vorn.dragdrop",
// switched on at first use by VORN_DRAG_DEBUG holding a non-zero integer. Every
// surface that accepts drops writes its decisions here.
const QLoggingCategory &category();
bool traceEnabled();
void traceNote(const QString &text);
void traceReject(const QString &surface, const QString &branch, const QString &reason);
void tracePlace(const QString &surface, const QString &what, const QString &note = QString());
void traceCreated(const QString &what, const DocumentObject *object);
void traceDrop(const QString &surface, const QString &branch, const QPointF &world);

} // namespace dragdrop
} // namespace Vorn
