#pragma once

#include "tools/Tool.h"

#include <QMetaObject>
#include <QPointer>

namespace Vorn {

class Actor;
class Asset;

// SetOrigin2DTool: "Set Origin" on the 2D canvas. Moves the origin of the
// asset behind the one selected placed instance (in the instance's placement)
// or of the asset open in the asset editor (in its own coordinates): the box of
// the asset's contents shows nine handles; a click on one, or anywhere, makes
// that point the origin in one step "Set Origin". "Move Origin" keeps the
// drawing where it is (every placed instance is compensated); "Move Contents"
// keeps the origin and the instances and moves the contents.
class SetOrigin2DTool : public Tool
{
    Q_OBJECT

public:
    explicit SetOrigin2DTool(QObject *parent = nullptr);

    int surface() const override { return 0; }
    bool needsMouseTracking() const override { return true; }
    QList<ToolInsertionMode> insertionModes() const override;
    void selectionChanged(const QList<DocumentObject *> &selection) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    QPainterPath previewPathForScale(double viewScale) const override;
    void deactivate() override;

    // The asset editor hands over the asset it shows (null clears it).
    void setEditedAsset(Asset *asset);

    Asset *targetAsset() const;
    bool handlesValid() const { return m_handlesValid; }
    const QList<QPointF> &handles() const { return m_handles; }

private:
    void retarget();
    void rebuildHandles();
    QPointF localToDocument(QPointF local) const;
    int handleAt(QPointF point) const;

    QPointer<Actor> m_selectedActor;
    QPointer<Asset> m_editedAsset;
    QPointF m_hoverPoint;
    bool m_hoverValid = false;
    int m_hoverHandle = -1;
    QPointF m_marker;
    bool m_markerValid = false;
    QList<QPointF> m_corners;
    QList<QPointF> m_handles;
    QList<QPointF> m_localHandles;
    bool m_handlesValid = false;
    mutable double m_lastViewScale = 1.0; // the scale of the last preview, for the click tolerance
    QList<QMetaObject::Connection> m_connections;
};

} // namespace Vorn
