#include "tools/rigging/DataTagsTool.h"

#include "tools/rigging/DataTagsToolNotifier.h"

#include "ops/DataTagPlacement.h"
#include "render2d/LeaderPath.h"
#include "scene/data/Asset.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/DataTagQueries.h"
#include "scene/data/Document.h"
#include "scene/data/LeaderSettings.h"

#include <QKeyEvent>

namespace Vorn {

DataTagsTool::DataTagsTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(tr("Data Tags"));
    setIconPath(QStringLiteral(":/icons/tools/drawing/DataTags.svg"));
    updateShortcutAndToolTip();
}

DataTagsTool::~DataTagsTool() = default;

QList<ToolInsertionMode> DataTagsTool::insertionModes() const
{
    const QString icon = QStringLiteral(":/icons/tools/drawing/DataTags.svg");
    return {ToolInsertionMode{tr("With leader"), icon}, ToolInsertionMode{tr("Offset"), icon}};
}

Asset *DataTagsTool::activeStyle(Document *document) const
{
    if (!document)
        return nullptr;
    const UniqueId id = DataTagsToolNotifier::activeStyleId();
    auto *style = id.isNull() ? nullptr : qobject_cast<Asset *>(document->findObject(id));
    return isDataTagStyle(style) ? style : nullptr;
}

void DataTagsTool::deactivate()
{
    m_hoveredTargetId = UniqueId();
    m_hoveredViewport.clear();
    DrawingTool::deactivate();
}

bool DataTagsTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document)
{
    const bool used = DrawingTool::mouseMoveEvent(event, point, document);
    if (m_waiting)
        return used;
    UniqueId candidate;
    Viewport *candidateViewport = nullptr;
    Asset *style = activeStyle(document);
    if (style && !m_tagViewportRequest && objectPicker) {
        DocumentObject *object = objectPicker(rawCursorValid ? rawCursorPosition : point);
        if (object && tagStyleAppliesTo(style, object)) {
            candidate = object->id();
            candidateViewport = viewportUnderCursor;
        }
    }
    if (candidate != m_hoveredTargetId || candidateViewport != m_hoveredViewport.data()) {
        m_hoveredTargetId = candidate;
        m_hoveredViewport = candidateViewport;
        Q_EMIT previewChanged();
    }
    return used;
}

bool DataTagsTool::keyPressEvent(QKeyEvent *event, Document *document)
{
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier && !m_waiting) {
        const int n = int(insertionModes().size());
        if (n > 1) {
            setInsertionMode((insertionMode + 1) % n);
            return true;
        }
    }
    return DrawingTool::keyPressEvent(event, document);
}

QLineF DataTagsTool::previewLine() const
{
    return QLineF();
}

QPainterPath DataTagsTool::previewPathForScale(double) const
{
    if (!m_waiting)
        return QPainterPath();
    LeaderSettings style;
    style.strokeColor = 0xff000000u;
    LeaderPathInput input;
    input.objectEnd = m_anchor;
    input.tagRect = QRectF(currentPoint.x() - 4.0, currentPoint.y() - 4.0, 8.0, 8.0);
    input.tagCentre = currentPoint;
    const LeaderPathGeometry leader = buildLeaderPath(style, input);
    QPainterPath path = leader.line;
    path.addPath(leader.marker);
    return path;
}

void DataTagsTool::objectAboutToBeRemoved(DocumentObject *object)
{
    DrawingTool::objectAboutToBeRemoved(object);
    m_selection.removeAll(object);
    if (!object)
        return;
    if (object->id() == m_hoveredTargetId || object == m_hoveredViewport.data()) {
        m_hoveredTargetId = UniqueId();
        m_hoveredViewport.clear();
    }
    if (object == m_pickedViewport.data())
        m_pickedViewport.clear();
}

void DataTagsTool::selectionChanged(const QList<DocumentObject *> &selection)
{
    m_selection.clear();
    for (DocumentObject *object : selection) {
        if (object)
            m_selection.append(object);
    }
}

void DataTagsTool::resetPick()
{
    m_waiting = false;
    m_pickedTargetId = UniqueId();
    m_pickedViewport.clear();
    m_tagViewportRequest = false;
    m_anchor = QPointF();
}

void DataTagsTool::resetPoints()
{
    resetPick();
}

void DataTagsTool::placePoint(QPointF point, Document *document)
{
    if (!document) {
        finishObject();
        return;
    }
    if (m_tagViewportRequest) {
        m_tagViewportRequest = false;
        if (Viewport *viewport = viewportUnderCursor) {
            QList<DocumentObject *> objects;
            for (const Viewport::IndexEntry &entry : viewport->visibleObjectIndex()) {
                DocumentObject *object = document->findObject(entry.objectId);
                if (object && !objects.contains(object))
                    objects.append(object);
            }
            tagObjects(document, objects, viewport);
        } else {
            Q_EMIT errorRaised(tr("No viewport here — select objects, then Tag All, to tag in model space."));
        }
        resetPick();
        finishObject();
        return;
    }
    Asset *style = activeStyle(document);
    if (!style) {
        Q_EMIT errorRaised(tr("Choose a Data Tag Style first."));
        resetPick();
        finishObject();
        return;
    }
    Ops::PlaceDataTagRequest request;
    request.style = style;
    request.viewport = viewportUnderCursor;
    request.scale = DataTagsToolNotifier::activeScale();
    if (m_waiting) {
        request.target = m_pickedTargetId.isNull() ? nullptr : document->findObject(m_pickedTargetId);
        request.attachPoint = m_anchor;
        request.tagPosition = point;
        request.placement = 0;
        placeTag(document, request);
        return;
    }
    DocumentObject *object = objectPicker ? objectPicker(point) : nullptr;
    if (!object)
        return; // the drawing tool keeps its own state
    if (!tagStyleAppliesTo(style, object)) {
        Q_EMIT errorRaised(tr("This style does not apply to that object."));
        return;
    }
    m_pickedTargetId = object->id();
    m_pickedViewport = viewportUnderCursor;
    m_anchor = point;
    if (insertionMode != 1) {
        m_waiting = true;
        return;
    }
    request.target = object;
    request.attachPoint = point;
    request.tagPosition = point;
    request.placement = 1;
    placeTag(document, request);
}

void DataTagsTool::placeTag(Document *document, const Ops::PlaceDataTagRequest &request)
{
    if (DataTagInstance *tag = Ops::placeDataTag(document, request))
        Q_EMIT objectInserted(tag);
    resetPick();
    finishObject();
}

void DataTagsTool::tagObjects(Document *document, const QList<DocumentObject *> &objects, Viewport *viewport)
{
    if (!document)
        return;
    Asset *style = activeStyle(document);
    if (!style) {
        Q_EMIT errorRaised(tr("Choose a Data Tag Style first."));
        return;
    }
    Ops::TagAllRequest request;
    request.style = style;
    request.targets = objects;
    request.viewport = viewport;
    request.placement = insertionMode == 1 ? 1 : 0;
    request.scale = DataTagsToolNotifier::activeScale();
    const Ops::TagAllResult result = Ops::tagAll(document, request);
    if (result.created > 0)
        return;
    if (result.skippedExisting > 0)
        Q_EMIT errorRaised(tr("Every matching object is already tagged."));
    else if (result.skippedFilter == 0)
        Q_EMIT errorRaised(tr("Nothing to tag."));
    else
        Q_EMIT errorRaised(tr("This style does not apply to the selected objects."));
}

void DataTagsTool::tagSelection()
{
    if (!m_selection.isEmpty()) {
        DocumentObject *first = m_selection.first();
        Document *doc = first && first->document() ? first->document() : document;
        tagObjects(doc, m_selection, nullptr);
        return;
    }
    m_tagViewportRequest = true;
    Q_EMIT errorRaised(tr("Click inside a viewport to tag everything it shows, or select objects first."));
}

} // namespace Vorn
