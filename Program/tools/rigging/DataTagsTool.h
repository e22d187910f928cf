#pragma once

#include "tools/DrawingTool.h"

#include "ops/DataTagPlacement.h"

#include "scene/data/UniqueId.h"
#include "scene/data/Viewport.h"

#include <QPointer>

namespace Vorn {

class Asset;

// DataTagsTool: "Data Tags". Puts data tags with the active data tag style
// (DataTagsToolNotifier) on drawing objects, in model space or through a sheet
// viewport, whose tag then remembers the viewport. "With leader": click the
// object, then where the tag goes; "Offset": one click, the tag at the style's
// offset. tagSelection tags the selection at once, or, with nothing selected,
// everything the next clicked sheet viewport shows. Failures are reported
// with errorRaised and leave the document as it was.
class DataTagsTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit DataTagsTool(QObject *parent = nullptr);
    ~DataTagsTool() override;

    void tagObjects(Document *document, const QList<DocumentObject *> &objects, Viewport *viewport);
    void tagSelection();

    bool waitingForSecondClick() const { return m_waiting; }
    const UniqueId &pickedTargetId() const { return m_pickedTargetId; }
    Viewport *pickedViewport() const { return m_pickedViewport.data(); }
    const UniqueId &hoveredTargetId() const { return m_hoveredTargetId; }
    Viewport *hoveredViewport() const { return m_hoveredViewport.data(); }
    bool tagViewportRequested() const { return m_tagViewportRequest; }

    // ---- Tool operations
    QList<ToolInsertionMode> insertionModes() const override;
    void deactivate() override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    QLineF previewLine() const override;
    QPainterPath previewPathForScale(double viewScale) const override;
    void objectAboutToBeRemoved(DocumentObject *object) override;
    void selectionChanged(const QList<DocumentObject *> &selection) override;
    void placePoint(QPointF point, Document *document) override;
    void resetPoints() override;

private:
    // The active style when it is a data tag style of the document, else null.
    Asset *activeStyle(Document *document) const;
    void resetPick();
    // Places the requested tag, announces it, and ends the pick.
    void placeTag(Document *document, const Ops::PlaceDataTagRequest &request);

    bool m_waiting = false;
    UniqueId m_pickedTargetId;
    QPointer<Viewport> m_pickedViewport;
    QPointF m_anchor;
    bool m_tagViewportRequest = false;
    QList<DocumentObject *> m_selection;
    UniqueId m_hoveredTargetId;
    QPointer<Viewport> m_hoveredViewport;
};

} // namespace Vorn
