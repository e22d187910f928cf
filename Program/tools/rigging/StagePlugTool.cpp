#include "tools/rigging/StagePlugTool.h"

#include "ops/OperationStep.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/StageObject.h"

#include <QMouseEvent>
#include <QPolygonF>

namespace Vorn {

StagePlugTool::StagePlugTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(tr("Custom Stage Piece"));
    setIconPath(QStringLiteral(":/icons/tools/staging/StagePlug.svg"));
    updateShortcutAndToolTip();
}

StagePlugTool::~StagePlugTool() = default;

QList<QPointF> StagePlugTool::sourceOutline(const DocumentObject *object)
{
    const auto *shape = qobject_cast<const SceneObject2D *>(object);
    if (!shape || !shape->parentGroupLink().targetId().isNull() || !shape->parentAssetLink().targetId().isNull()
        || shape->typeName() == QLatin1String("TextObject") || !shape->isClosed())
        return {};
    const QList<QPointF> local = shape->outlinePoints(64);
    if (local.size() < 3)
        return {};
    QList<QPointF> out;
    out.reserve(local.size());
    for (const QPointF &p : local)
        out.append(shape->mapToScene(p));
    return out;
}

void StagePlugTool::setHoverObject(QObject *object)
{
    auto *hovered = qobject_cast<DocumentObject *>(object);
    const UniqueId id = hovered ? hovered->id() : UniqueId();
    if (id == m_hoveredId)
        return;
    m_hoveredId = id;
    m_outline = sourceOutline(hovered);
    m_targetId = m_outline.isEmpty() ? UniqueId() : id;
    m_outlinePath = QPainterPath();
    if (!m_outline.isEmpty()) {
        m_outlinePath.moveTo(m_outline.first());
        for (int i = 1; i < m_outline.size(); ++i)
            m_outlinePath.lineTo(m_outline.at(i));
        m_outlinePath.closeSubpath();
    }
    Q_EMIT previewChanged();
}

void StagePlugTool::clearHover()
{
    m_hoveredId = UniqueId();
    if (m_targetId.isNull() && m_outlinePath.isEmpty())
        return;
    m_targetId = UniqueId();
    m_outline.clear();
    m_outlinePath = QPainterPath();
    Q_EMIT previewChanged();
}

QPainterPath StagePlugTool::hoverPath() const
{
    return m_outlinePath;
}

QList<ToolNumericOption> StagePlugTool::numericOptions() const
{
    return {ToolNumericOption{QStringLiteral("height"), tr("Height"), 6000.0, true,
                              tr("Height of the stage's top surface above the floor.")},
            ToolNumericOption{QStringLiteral("legSpacing"), tr("Leg Spacing"), 12000.0, true,
                              tr("Maximum spacing between legs.")},
            ToolNumericOption{QStringLiteral("railingHeight"), tr("Railing Height"), 11000.0, true,
                              tr("Railing height above the deck. Which sides carry a railing is set per stage in the "
                                 "Object Attributes panel.")}};
}

QList<ToolBoolOption> StagePlugTool::boolOptions() const
{
    return {ToolBoolOption{QStringLiteral("legs"), tr("Legs"), true, tr("Fit legs under the new stage.")},
            ToolBoolOption{QStringLiteral("facade"), tr("Facade"), false, tr("Close every side with a facade / skirt.")},
            ToolBoolOption{QStringLiteral("keepSource"), tr("Keep Source Shape"), false,
                           tr("Leave the 2D shape in the drawing. Off = the shape is consumed by the conversion (same "
                              "undo step).")}};
}

void StagePlugTool::deactivate()
{
    clearHover();
    DrawingTool::deactivate();
}

bool StagePlugTool::mousePressEvent(QMouseEvent *event, QPointF, Document *document)
{
    if (event->button() != Qt::LeftButton)
        return false;
    event->accept();
    if (document)
        convert(document);
    return true;
}

bool StagePlugTool::mouseMoveEvent(QMouseEvent *event, QPointF, Document *)
{
    if (event)
        event->accept();
    return true;
}

bool StagePlugTool::mouseReleaseEvent(QMouseEvent *event, QPointF, Document *)
{
    if (event->button() != Qt::LeftButton)
        return false;
    event->accept();
    return true;
}

QLineF StagePlugTool::previewLine() const
{
    return QLineF();
}

QPainterPath StagePlugTool::previewPath() const
{
    return QPainterPath();
}

bool StagePlugTool::needsMouseTracking() const
{
    return true;
}

void StagePlugTool::objectRemoved(const UniqueId &id)
{
    if (!id.isNull() && (id == m_targetId || id == m_hoveredId))
        clearHover();
}

void StagePlugTool::placePoint(QPointF, Document *)
{
}

void StagePlugTool::convert(Document *document)
{
    if (m_targetId.isNull() || !document->findObject(m_targetId) || m_outline.size() < 3) {
        Q_EMIT errorRaised(tr("The Custom Stage Piece tool builds a stage from a closed 2D shape — hover a rectangle, "
                              "circle or closed polyline and click its face."));
        return;
    }
    const QRectF box = QPolygonF(QList<QPointF>(m_outline)).boundingRect();
    const QPointF c(box.x() + box.width() / 2.0, box.y() + box.height() / 2.0);
    Ops::OperationStep step(*document, tr("Create Stage"));
    ObjectType *type = ensureObjectType(document, QStringLiteral("Custom Stage Piece"));
    if (!type)
        return; // the step rolls back
    auto *equipment = document->createObject<EquipmentObject>(nullptr, type);
    equipment->labelAttribute().set(tr("Stage"));
    applyTypeSchema(equipment, type);
    QList<QPointF> footprint;
    footprint.reserve(m_outline.size());
    for (const QPointF &p : std::as_const(m_outline))
        footprint.append(p - c);
    equipment->setFootprint(footprint);
    for (const char *key : {"height", "legSpacing", "railingHeight"})
        equipment->setNumberParameter(QLatin1String(key), numericOption(QLatin1String(key)));
    for (const char *key : {"legs", "facade"})
        equipment->setBoolParameter(QLatin1String(key), boolOption(QLatin1String(key)));
    applyDefaults(equipment, false);
    StageObject *stage = StageObject::create(document, equipment, glm::dvec3(c.x(), c.y(), 0.0));
    const UniqueId source = m_targetId;
    if (!boolOption(QStringLiteral("keepSource")))
        document->removeObjects({source});
    step.commit();
    if (stage)
        Q_EMIT objectInserted(stage);
    else
        Q_EMIT objectInserted(equipment);
    clearHover();
}

} // namespace Vorn
