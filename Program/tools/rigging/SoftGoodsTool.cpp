#include "tools/rigging/SoftGoodsTool.h"

#include "tools/rigging/RiggingPreviewPaths.h"

#include "ops/OperationStep.h"
#include "scene/data/Document.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigDropTargetSearch.h"
#include "scene/data/SoftGoodsObject.h"

#include <cmath>

namespace Vorn {

SoftGoodsTool::SoftGoodsTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(tr("Soft Goods"));
    setIconPath(QStringLiteral(":/icons/tools/staging/SoftGoods.svg"));
    updateShortcutAndToolTip();
}

SoftGoodsTool::~SoftGoodsTool() = default;

int SoftGoodsTool::surface() const
{
    return 2;
}

QList<ToolNumericOption> SoftGoodsTool::numericOptions() const
{
    return {ToolNumericOption{QStringLiteral("drop"), tr("Drop"), 40000.0, true, tr("Hanging height of the drape.")},
            ToolNumericOption{QStringLiteral("fullness"), tr("Fullness %"), 50.0, false,
                              tr("Fold waviness (0–100 %).")}};
}

bool SoftGoodsTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document)
{
    m_target = resolveRigDropTarget(glm::dvec3(point.x(), point.y(), 0.0), document, m_cache, RigDropMode::Hang,
                                    UniqueId(), true);
    m_chordSnap = m_target.chordHit;
    const bool used = DrawingTool::mouseMoveEvent(event, point, document);
    Q_EMIT previewChanged();
    return used || !m_target.hostId.isNull();
}

bool SoftGoodsTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *document)
{
    const QPointF p = m_target.hostId.isNull() ? point : QPointF(m_target.position.x, m_target.position.y);
    return DrawingTool::mousePressEvent(event, p, document);
}

QLineF SoftGoodsTool::previewLine() const
{
    return QLineF();
}

QPainterPath SoftGoodsTool::previewPath() const
{
    QPainterPath path;
    if (m_firstPointPlaced && drawingState == Placing)
        path = planBandPath(anchorPoint, currentPoint, 1000.0);
    if (!m_target.hostId.isNull() && !m_chordSnap)
        path.addEllipse(QPointF(m_target.position.x, m_target.position.y), 1500.0, 1500.0);
    return path;
}

bool SoftGoodsTool::needsMouseTracking() const
{
    return true;
}

void SoftGoodsTool::placePoint(QPointF point, Document *document)
{
    if (!document) {
        m_firstPointPlaced = false;
        m_firstTarget = RigDropTarget();
        finishObject();
        return;
    }
    if (!m_firstPointPlaced) {
        m_firstTarget = m_target;
        m_firstPointPlaced = true;
        return;
    }
    m_firstPointPlaced = false;
    const QPointF p0 = anchorPoint;
    if (std::hypot(point.x() - p0.x(), point.y() - p0.y()) >= 500.0) {
        if (SoftGoodsObject *run = placeSoftGoods(p0, point, document))
            Q_EMIT objectInserted(run);
    }
    m_firstTarget = RigDropTarget();
    finishObject();
}

SoftGoodsObject *SoftGoodsTool::placeSoftGoods(QPointF p0, QPointF p1, Document *document)
{
    if (!document)
        return nullptr;
    Ops::OperationStep step(*document, tr("Place Soft Goods"));
    ObjectType *type = ensureDrapeObjectType(document);
    if (!type)
        return nullptr;
    auto *run = document->createObject<SoftGoodsObject>(nullptr, type);
    run->labelAttribute().set(tr("Soft Goods"));
    run->locationAttribute().set((p0.x() + p1.x()) / 2.0, (p0.y() + p1.y()) / 2.0, 0.0);
    run->rotationAttribute().set(0.0, 0.0, std::atan2(p1.y() - p0.y(), p1.x() - p0.x()));
    run->goodsWidthAttribute().set(std::hypot(p1.x() - p0.x(), p1.y() - p0.y()));
    const double drop = numericOption(QStringLiteral("drop"));
    if (drop > 0.0 && std::isfinite(drop))
        run->dropAttribute().set(drop);
    const double fullness = numericOption(QStringLiteral("fullness"));
    if (std::isfinite(fullness))
        run->fullnessAttribute().set(fullness);
    run->createGeometryChildren(document);
    if (!m_firstTarget.hostId.isNull())
        run->setEndHost(0, m_firstTarget);
    if (!m_target.hostId.isNull())
        run->setEndHost(1, m_target);
    run->syncEndConnections();
    m_firstTarget = RigDropTarget();
    step.commit();
    return run;
}

void SoftGoodsTool::resetPoints()
{
    m_firstPointPlaced = false;
    m_firstTarget = RigDropTarget();
}

std::optional<RigChordHit> &SoftGoodsTool::chordSnapState()
{
    return m_chordSnap;
}

} // namespace Vorn
