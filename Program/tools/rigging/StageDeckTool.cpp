#include "tools/rigging/StageDeckTool.h"

#include "tools/CreationCommands.h"
#include "tools/rigging/DeckSnapping.h"

#include "scene/data/ProceduralMesh.h"
#include "scene/data/StageObject.h"

#include <cmath>

namespace Vorn {

StageDeckTool::StageDeckTool(QObject *parent)
    : EquipmentPlacementTool(QStringLiteral("Stage Deck"), parent)
{
    setText(tr("Stage Deck"));
    setIconPath(QStringLiteral(":/icons/tools/staging/StageDeck.svg"));
    updateShortcutAndToolTip();
}

StageDeckTool::~StageDeckTool() = default;

QList<ToolNumericOption> StageDeckTool::numericOptions() const
{
    return {ToolNumericOption{QStringLiteral("width"), tr("Width"), 20000.0, true,
                              tr("Deck width. Editable per deck in the Object Attributes panel.")},
            ToolNumericOption{QStringLiteral("depth"), tr("Depth"), 10000.0, true, tr("Deck depth.")},
            ToolNumericOption{QStringLiteral("height"), tr("Height"), 6000.0, true,
                              tr("Height of the deck top above the floor.")}};
}

QList<QPointF> StageDeckTool::toolOutline() const
{
    return deckOutline(QStringLiteral("Rectangular"), numericOption(QStringLiteral("width")),
                       numericOption(QStringLiteral("depth")), 64);
}

QPointF StageDeckTool::snapPoint(QPointF point, Document *document)
{
    const QPointF a = rawCursorValid ? rawCursorPosition : point;
    if (!document || !snapEnabled || !planeIsHorizontal || !(viewScale > 0.0))
        return point;
    const QPointF c = planeOrigin + a.x() * planeAxisX + a.y() * planeAxisY;
    const double phi = planeAngle() + placementRotation();
    const double cs = std::cos(phi);
    const double sn = std::sin(phi);
    QPolygonF deck;
    for (const QPointF &v : toolOutline())
        deck.append(QPointF(v.x() * cs - v.y() * sn, v.x() * sn + v.y() * cs) + c);
    if (deck.size() < 3)
        return point;
    const double tolerance = 12.0 / viewScale;
    const QRectF search = deck.boundingRect().adjusted(-tolerance, -tolerance, tolerance, tolerance);
    const QList<QPolygonF> neighbours = m_cache.nearbyDeckOutlines(document, search, tolerance);
    if (neighbours.isEmpty())
        return point;
    const DeckSnapResult snap = snapDeckToNeighbours(deck, c, neighbours, tolerance);
    if (!snap.snapped)
        return point;
    const QPointF q = c + snap.translation - planeOrigin;
    return QPointF(QPointF::dotProduct(q, planeAxisX), QPointF::dotProduct(q, planeAxisY));
}

bool StageDeckTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *document)
{
    const QPointF p = drawingState == Placing ? point : snapPoint(point, document);
    return EquipmentPlacementTool::mousePressEvent(event, p, document);
}

bool StageDeckTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document)
{
    return EquipmentPlacementTool::mouseMoveEvent(event, snapPoint(point, document), document);
}

QPainterPath StageDeckTool::previewPath() const
{
    const QList<QPointF> outline = toolOutline();
    QPainterPath path;
    if (outline.isEmpty())
        return path;
    path.moveTo(currentPoint + rotateVector(outline.first()));
    for (int i = 1; i < outline.size(); ++i)
        path.lineTo(currentPoint + rotateVector(outline.at(i)));
    path.closeSubpath();
    return path;
}

void StageDeckTool::placePoint(QPointF point, Document *document)
{
    if (document) {
        StageDeckParameters parameters;
        parameters.width = numericOption(QStringLiteral("width"));
        parameters.depth = numericOption(QStringLiteral("depth"));
        parameters.height = numericOption(QStringLiteral("height"));
        parameters.deckShape = QStringLiteral("Rectangular");
        parameters.rotation = placementRotation();
        if (StageObject *stage = placeStageDeck(document, parameters, point))
            Q_EMIT objectInserted(stage);
    }
    finishObject();
}

} // namespace Vorn
