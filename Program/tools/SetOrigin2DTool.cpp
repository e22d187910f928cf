#include "tools/SetOrigin2DTool.h"

#include "ops/SetOrigin.h"

#include "scene/data/Actor.h"
#include "scene/data/Asset.h"

#include <QMouseEvent>

#include <cmath>
#include <limits>

namespace Vorn {

SetOrigin2DTool::SetOrigin2DTool(QObject *parent)
    : Tool(parent)
{
    setText(QStringLiteral("Set Origin"));
    setIconPath(QStringLiteral(":/icons/tools/design/SetOrigin2D.svg"));
    updateShortcutAndToolTip();
}

QList<ToolInsertionMode> SetOrigin2DTool::insertionModes() const
{
    const QString icon = QStringLiteral(":/icons/tools/design/SetOrigin2D.svg");
    return {{QStringLiteral("Move Origin"), icon}, {QStringLiteral("Move Contents"), icon}};
}

Asset *SetOrigin2DTool::targetAsset() const
{
    if (m_editedAsset)
        return m_editedAsset.data();
    if (m_selectedActor)
        return qobject_cast<Asset *>(m_selectedActor->assetDefLink().target());
    return nullptr;
}

QPointF SetOrigin2DTool::localToDocument(QPointF local) const
{
    if (!m_editedAsset && m_selectedActor)
        return m_selectedActor->mapToScene(local);
    return local;
}

void SetOrigin2DTool::rebuildHandles()
{
    m_markerValid = false;
    m_handlesValid = false;
    m_handles.clear();
    m_localHandles.clear();
    m_corners.clear();
    if (!m_editedAsset && !m_selectedActor)
        return;
    m_marker = localToDocument(QPointF(0, 0));
    m_markerValid = true;
    Asset *asset = targetAsset();
    if (!asset)
        return;
    const QRectF box = Ops::assetBounds(asset);
    if (box.width() == 0.0 && box.height() == 0.0)
        return;
    for (const QPointF &c : {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()})
        m_corners.append(localToDocument(c));
    for (int k = 0; k < 9; ++k) {
        const QPointF local = rectAnchorPoint(box, k % 3, k / 3);
        m_localHandles.append(local);
        m_handles.append(localToDocument(local));
    }
    m_handlesValid = true;
}

void SetOrigin2DTool::retarget()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    const auto refresh = [this] {
        rebuildHandles();
        Q_EMIT previewChanged();
    };
    if (m_selectedActor && !m_editedAsset)
        m_connections.append(connect(m_selectedActor.data(), &DocumentObject::objectChanged, this, refresh));
    if (Asset *asset = targetAsset())
        m_connections.append(connect(asset, &DocumentObject::objectChanged, this, refresh));
    rebuildHandles();
    Q_EMIT previewChanged();
}

void SetOrigin2DTool::selectionChanged(const QList<DocumentObject *> &selection)
{
    m_selectedActor = selection.size() == 1 ? qobject_cast<Actor *>(selection.front()) : nullptr;
    retarget();
}

void SetOrigin2DTool::setEditedAsset(Asset *asset)
{
    m_editedAsset = asset;
    retarget();
}

int SetOrigin2DTool::handleAt(QPointF point) const
{
    if (!m_handlesValid)
        return -1;
    double best = 9.0 / (m_lastViewScale > 0.0 ? m_lastViewScale : 1.0);
    int found = -1;
    for (int k = 0; k < m_handles.size(); ++k) {
        const double d = std::hypot(m_handles.at(k).x() - point.x(), m_handles.at(k).y() - point.y());
        if (d <= best) {
            best = d;
            found = k;
        }
    }
    return found;
}

bool SetOrigin2DTool::mouseMoveEvent(QMouseEvent *, QPointF point, Document *)
{
    const int handle = handleAt(point);
    m_hoverHandle = handle;
    m_hoverPoint = handle >= 0 ? m_handles.at(handle) : point;
    m_hoverValid = true;
    Q_EMIT previewChanged();
    return false;
}

bool SetOrigin2DTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *document)
{
    if (event->button() != Qt::LeftButton)
        return false;
    if (!document)
        return true;
    Asset *asset = targetAsset();
    if (!asset) {
        Q_EMIT errorRaised(tr("Set Origin: select a placed asset (an Actor) first, or use this tool inside the "
                              "Asset Editor."));
        return true;
    }
    QPointF local = point;
    const int handle = handleAt(point);
    if (handle >= 0)
        local = m_localHandles.at(handle);
    else if (!m_editedAsset && m_selectedActor)
        local = m_selectedActor->mapFromScene(point);
    Ops::setOrigin(document, asset, local, insertionMode == 0);
    rebuildHandles();
    Q_EMIT previewChanged();
    return true;
}

QPainterPath SetOrigin2DTool::previewPathForScale(double scale) const
{
    const double x = scale > 0.0 ? scale : 1.0;
    m_lastViewScale = x;
    QPainterPath path;
    if (m_handlesValid) {
        path.moveTo(m_corners.at(0));
        for (int i = 1; i < m_corners.size(); ++i)
            path.lineTo(m_corners.at(i));
        path.closeSubpath();
        const double side = 6.0 / x;
        for (const QPointF &h : m_handles)
            path.addRect(QRectF(h.x() - side / 2, h.y() - side / 2, side, side));
    }
    if (m_markerValid) {
        path.moveTo(m_marker - QPointF(14.0 / x, 0));
        path.lineTo(m_marker + QPointF(14.0 / x, 0));
        path.moveTo(m_marker - QPointF(0, 14.0 / x));
        path.lineTo(m_marker + QPointF(0, 14.0 / x));
        path.addEllipse(m_marker, 5.0 / x, 5.0 / x);
    }
    if (m_hoverValid && (m_markerValid || m_editedAsset || m_selectedActor)) {
        const double r = (m_hoverHandle >= 0 ? 7.0 : 5.0) / x;
        path.addEllipse(m_hoverPoint, r, r);
    }
    return path;
}

void SetOrigin2DTool::deactivate()
{
    m_hoverValid = false;
    m_hoverHandle = -1;
    Tool::deactivate();
}

} // namespace Vorn
