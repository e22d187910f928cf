#include "render2d/canvas/DragDropTrace.h"

#include "scene/data/DocumentObject.h"
#include "scene/data/SceneObject.h"

namespace Vorn::dragdrop {

const QLoggingCategory &category()
{
    static QLoggingCategory dragDrop("vorn.dragdrop", QtWarningMsg);
    static const bool switched = [] {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue("VORN_DRAG_DEBUG", &ok);
        if (ok && value != 0)
            dragDrop.setEnabled(QtDebugMsg, true);
        return true;
    }();
    Q_UNUSED(switched);
    return dragDrop;
}

bool traceEnabled()
{
    return category().isDebugEnabled();
}

void traceNote(const QString &text)
{
    if (traceEnabled())
        qCDebug(category).noquote() << "  note    :" << text;
}

void traceReject(const QString &surface, const QString &branch, const QString &reason)
{
    if (traceEnabled())
        qCDebug(category).noquote() << "  REJECT  :" << surface << branch << "-" << reason;
}

void tracePlace(const QString &surface, const QString &what, const QString &note)
{
    if (!traceEnabled())
        return;
    if (note.isEmpty())
        qCDebug(category).noquote() << "  place   :" << what << "on" << surface;
    else
        qCDebug(category).noquote() << "  place   :" << what << "on" << surface << "(" + note + ")";
}

void traceCreated(const QString &what, const DocumentObject *object)
{
    if (!traceEnabled())
        return;
    if (!object) {
        qCDebug(category).noquote() << "  created :" << what << "-> nothing";
        return;
    }
    qCDebug(category).noquote() << "  created :" << what << "->" << object->typeName() << object->id().toString();
    if (const auto *scene = qobject_cast<const SceneObject *>(object)) {
        const QRectF bounds = scene->boundingRect();
        qCDebug(category).noquote() << "  bounds  :" << bounds.x() << bounds.y() << bounds.width() << bounds.height();
    }
}

void traceDrop(const QString &surface, const QString &branch, const QPointF &world)
{
    if (!traceEnabled())
        return;
    qCDebug(category).noquote() << "[dragdrop] drop";
    qCDebug(category).noquote() << QString(40, QChar(0x2500));
    qCDebug(category).noquote() << "  surface :" << surface;
    qCDebug(category).noquote() << "  branch  :" << branch;
    qCDebug(category).noquote() << "  world   :" << QStringLiteral("%1,%2").arg(world.x()).arg(world.y());
}

} // namespace Vorn::dragdrop
