#include "scene/data/EquipmentFootprint.h"

#include "scene/data/EquipmentObject.h"
#include "scene/data/PlanBounds.h"
#include "scene/data/ProceduralMesh.h"
#include "scene/data/SpeakerArrayLayout.h"
#include "scene/data/SpeakerCabinet.h"

namespace Vorn {

namespace {

QRectF equipmentFootprintCentred(double a, double b)
{
    return QRectF(-a / 2.0, -b / 2.0, a, b);
}

} // namespace

QRectF equipmentFootprint(const EquipmentObject *equipment)
{
    if (!equipment)
        return QRectF(0.0, 0.0, 0.0, 0.0);
    const QList<QPointF> outline = equipment->footprintPoints();
    if (outline.size() >= 3)
        return planBoundsOf(outline);
    const QString kind = equipment->objectTypeName();
    auto number = [equipment](const char *key, double fallback) {
        return equipment->numberParameter(QLatin1String(key), fallback);
    };
    if (kind == QLatin1String("Straight Truss"))
        return equipmentFootprintCentred(number("length", 20000.0), number("width", 3000.0));
    if (kind == QLatin1String("Lighting Position (Pipe)"))
        return equipmentFootprintCentred(number("length", 30000.0), number("diameter", 483.0));
    if (kind == QLatin1String("Stage Deck"))
        return equipmentFootprintCentred(number("width", 20000.0), number("depth", 10000.0));
    if (kind == QLatin1String("Speaker")) {
        const SpeakerProfile cabinet = speakerCabinetSpec(equipment);
        return equipmentFootprintCentred(cabinet.depth, cabinet.width);
    }
    if (kind == QLatin1String("Speaker Array"))
        return speakerArrayBounds(speakerArrayLayout(equipment));
    if (kind == QLatin1String("Lighting Device"))
        return QRectF(-1600.0, -2300.0, 3200.0, 4600.0);
    if (kind == QLatin1String("Hoist"))
        return QRectF(-1250.0, -2250.0, 2500.0, 4500.0);
    return QRectF(0.0, 0.0, 0.0, 0.0);
}

QList<QPointF> stageDeckFootprint(const EquipmentObject *equipment, int segments)
{
    if (!equipment)
        return {};
    const QList<QPointF> outline = equipment->footprintPoints();
    if (outline.size() >= 3)
        return outline;
    if (equipment->objectTypeName() != QLatin1String("Stage Deck"))
        return {};
    QString shape = equipment->stringParameter(QStringLiteral("deckShape"));
    if (shape.isEmpty())
        shape = QStringLiteral("Rectangular");
    return deckOutline(shape, equipment->numberParameter(QStringLiteral("width"), 20000.0),
                       equipment->numberParameter(QStringLiteral("depth"), 10000.0), segments);
}

StageParameters stageParameters(const EquipmentObject *equipment)
{
    StageParameters p;
    if (!equipment)
        return p;
    p.outline = stageDeckFootprint(equipment, 64);
    p.height = equipment->numberParameter(QStringLiteral("height"), p.height);
    p.legs = equipment->boolParameter(QStringLiteral("legs"), p.legs);
    p.legSpacing = equipment->numberParameter(QStringLiteral("legSpacing"), p.legSpacing);
    p.railingFront = equipment->boolParameter(QStringLiteral("railingFront"), false);
    p.railingBack = equipment->boolParameter(QStringLiteral("railingBack"), false);
    p.railingLeft = equipment->boolParameter(QStringLiteral("railingLeft"), false);
    p.railingRight = equipment->boolParameter(QStringLiteral("railingRight"), false);
    p.railingHeight = equipment->numberParameter(QStringLiteral("railingHeight"), p.railingHeight);
    p.facade = equipment->boolParameter(QStringLiteral("facade"), false)
               || equipment->boolParameter(QStringLiteral("skirted"), false);
    return p;
}

} // namespace Vorn
