#include "render2d/canvas/DragDropTrace.h"

#include "scene/data/DocumentObject.h"

#include <QDebug>

namespace Vorn::dragdrop {

namespace {

const char *const kDragDropTraceCategory = "vorn.dragdrop";
QLoggingCategory::CategoryFilter dragDropTracePreviousFilter = nullptr;

// Keeps whatever filter was in force and then lets the trace's debug lines
// through, so VORN_DRAG_DEBUG wins over rules that switch them off.
void dragDropTraceFilter(QLoggingCategory *category)
{
    if (dragDropTracePreviousFilter)
        dragDropTracePreviousFilter(category);
    if (qstrcmp(category->categoryName(), kDragDropTraceCategory) == 0)
        category->setEnabled(QtDebugMsg, true);
}

// One line of the trace: items joined by single blanks (QDebug drops the
// blank after the last one).
QDebug dragDropTraceLine()
{
    return QMessageLogger(nullptr, 0, nullptr, kDragDropTraceCategory).debug().noquote();
}

QString dragDropTraceRule(const char *head, int dashes)
{
    return QLatin1String(head) + QString(dashes, QChar(0x2500));
}

} // namespace

const QLoggingCategory &category()
{
    // Debug lines are off unless switched on: a drag writes nothing by default.
    static const QLoggingCategory dragDrop(kDragDropTraceCategory, QtInfoMsg);
    return dragDrop;
}

bool traceEnabled()
{
    static const bool switchedOn = qEnvironmentVariableIntValue("VORN_DRAG_DEBUG") != 0;
    static bool filterInstalled = false;
    if (switchedOn && !filterInstalled) {
        filterInstalled = true;
        dragDropTracePreviousFilter = QLoggingCategory::installFilter(dragDropTraceFilter);
    }
    return category().isDebugEnabled();
}

void traceNote(const QString &text)
{
    if (traceEnabled())
        dragDropTraceLine() << "  note    :" << text;
}

void traceReject(const QString &surface, const QString &kind, const QString &reason)
{
    if (traceEnabled())
        dragDropTraceLine() << "  REJECT  :" << surface << kind << "-" << reason;
}

void tracePlace(const QString &surface, const QString &kind, const QString &detail)
{
    if (traceEnabled())
        dragDropTraceLine() << "  place   :" << kind << "on" << surface
                            << (detail.isEmpty() ? QString() : QStringLiteral("(%1)").arg(detail));
}

void traceCreated(const QString &via, const DocumentObject *object)
{
    if (!traceEnabled())
        return;
    dragDropTraceLine() << "  created :" << (object ? 1 : 0) << "object(s) via" << via;
    if (!object)
        return;
    QDebug line = dragDropTraceLine();
    line << "    -" << object->typeName() << object->id().toString();
    if (!object->label().isEmpty())
        line << QLatin1Char('"') + object->label() + QLatin1Char('"');
}

void traceDrop(const QString &surface, const QString &branch, const QPointF &world)
{
    if (!traceEnabled())
        return;
    dragDropTraceLine() << dragDropTraceRule("[dragdrop] drop ", 40);
    dragDropTraceLine() << "  surface :" << surface;
    dragDropTraceLine() << "  branch  :" << branch;
    dragDropTraceLine() << "  world   :" << world.x() << "," << world.y();
}

void traceFixture(const QString &source, const QString &item, bool materialised, const QString &resource)
{
    if (!traceEnabled())
        return;
    if (materialised)
        dragDropTraceLine() << "  fixture : materialised This-Document resource" << resource
                            << "\u2192 swapped to symbol payload (live ghost + placement)";
    else
        dragDropTraceLine() << "  fixture : NOT materialised (not a GDTF row, or ensureFixtureResource"
                            << "returned null) \u2014 stays on import-and-place payload; source:" << source
                            << "item:" << item;
}

void traceDragStart(const QString &source, const QString &item, const QString &content, const QString &name,
                    const QString &payload, int count)
{
    if (!traceEnabled())
        return;
    dragDropTraceLine() << dragDropTraceRule("[dragdrop] drag-start ", 34);
    const std::pair<const char *, const QString *> fields[] = {
        {"  source  :", &source}, {"  item    :", &item}, {"  content :", &content}, {"  name    :", &name}};
    for (const auto &[label, value] : fields) {
        dragDropTraceLine() << label << *value;
    }
    QDebug line = dragDropTraceLine();
    line << "  payload :" << payload;
    if (count > 1)
        line << QStringLiteral("(x%1)").arg(count);
}

void traceGhost(const QString &source, const QString &item, int entries, int bytes)
{
    if (!traceEnabled())
        return;
    if (entries <= 0)
        dragDropTraceLine() << "  ghost   : NONE (source produced no preview geometry) \u2014 drag shows"
                            << "the tile card only; source:" << source << "item:" << item;
    else
        dragDropTraceLine() << "  ghost   :" << entries << "preview entries," << bytes
                            << "bytes \u2192 canvas draws real-object ghost";
}

} // namespace Vorn::dragdrop
