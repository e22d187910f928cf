#include "tools/rigging/EquipmentPlacementTool.h"

#include "ops/OperationStep.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"

#include <QGuiApplication>
#include <QtMath>

#include <cmath>

namespace Vorn {

namespace {

constexpr double kEquipmentTwoPi = 2.0 * M_PI;

// Rounds half away from zero.
double equipmentRoundAway(double v)
{
    return v < 0.0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

} // namespace

EquipmentPlacementTool::EquipmentPlacementTool(const QString &typeName, QObject *parent)
    : DrawingTool(parent)
    , m_typeName(typeName)
{
}

EquipmentPlacementTool::~EquipmentPlacementTool() = default;

double EquipmentPlacementTool::normalizedRotation(double r)
{
    if (!std::isfinite(r))
        return 0.0;
    double n = std::remainder(r, kEquipmentTwoPi);
    if (n <= -M_PI)
        n += kEquipmentTwoPi;
    if (std::abs(n) < 1e-12)
        n = 0.0;
    return n;
}

void EquipmentPlacementTool::setPlacementRotation(double r)
{
    const double n = normalizedRotation(r);
    if (n == m_placementRotation)
        return;
    m_placementRotation = n;
    rotationChanged();
    Q_EMIT previewChanged();
}

QPointF EquipmentPlacementTool::rotateVector(QPointF v) const
{
    const double c = std::cos(m_placementRotation);
    const double s = std::sin(m_placementRotation);
    return QPointF(v.x() * c - v.y() * s, v.x() * s + v.y() * c);
}

const InputBindingMap &EquipmentPlacementTool::rotationBindings()
{
    static const InputBindingMap bindings = [] {
        // Extra modifiers are allowed, so Ctrl+Shift matches both; the fine
        // action decides the step.
        auto wheel = [](qint32 modifiers) {
            return InputBinding{InputBinding::Kind::Wheel, 0, 0, modifiers, InputBinding::Gesture::Wheel, true};
        };
        InputBindingMap map;
        map.setAction(RotateCoarseAction, EquipmentPlacementTool::tr("Rotate %1°").arg(15),
                      {wheel(qint32(Qt::ControlModifier))});
        map.setAction(RotateFineAction, EquipmentPlacementTool::tr("Rotate %1°").arg(5),
                      {wheel(qint32(Qt::ControlModifier | Qt::ShiftModifier))});
        return map;
    }();
    return bindings;
}

int EquipmentPlacementTool::surface() const
{
    return 2;
}

void EquipmentPlacementTool::deactivate()
{
    m_placementRotation = 0.0;
    DrawingTool::deactivate();
}

InputHints EquipmentPlacementTool::inputHints() const
{
    InputHints hints = DrawingTool::inputHints();
    if (drawingState != Placing && !hints.isEmpty() && hints.first().bindings.size() > 1)
        hints.first().bindings = hints.first().bindings.mid(0, 1);
    if (canRotate()) {
        if (QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier))
            rotationBindings().appendHint(hints, RotateFineAction, true);
        else
            rotationBindings().appendHint(hints, RotateCoarseAction, false);
    }
    return hints;
}

QPainterPath EquipmentPlacementTool::markerPath(QPointF at) const
{
    auto p = [&](double x, double y) { return at + rotateVector(QPointF(x, y)); };
    QPainterPath path;
    path.moveTo(p(-500, 0));
    path.lineTo(p(500, 0));
    path.moveTo(p(0, -500));
    path.lineTo(p(0, 500));
    path.moveTo(p(350, -150));
    path.lineTo(p(500, 0));
    path.lineTo(p(350, 150));
    return path;
}

QPainterPath EquipmentPlacementTool::previewPath() const
{
    return markerPath(currentPoint);
}

bool EquipmentPlacementTool::wheelEvent(double steps, Qt::KeyboardModifiers modifiers, Document *)
{
    const InputBindingMap &bindings = rotationBindings();
    const qint32 held = qint32(modifiers.toInt());
    if (!bindings.matchesWheelModifiers(RotateCoarseAction, held) || steps == 0.0 || !std::isfinite(steps)
        || !canRotate())
        return false;
    const double step = bindings.matchesWheelModifiers(RotateFineAction, held) ? M_PI / 36.0 : M_PI / 12.0;
    double n = equipmentRoundAway(steps);
    if (n == 0.0)
        n = steps > 0.0 ? 1.0 : -1.0;
    const double next = normalizedRotation(equipmentRoundAway(m_placementRotation / step + n) * step);
    if (next == m_placementRotation)
        return true;
    m_placementRotation = next;
    rotationChanged();
    Q_EMIT previewChanged();
    return true;
}

EquipmentObject *EquipmentPlacementTool::createEquipment(Document *document, QPointF point)
{
    ObjectType *type = ensureObjectType(document, m_typeName);
    if (!type)
        return nullptr;
    auto *equipment = document->createObject<EquipmentObject>(nullptr, type);
    equipment->locationAttribute().set(point.x(), point.y(), 0.0);
    equipment->rotationAttribute().set(0.0, 0.0, m_placementRotation);
    equipment->labelAttribute().set(m_typeName);
    applyTypeSchema(equipment, type);
    applyDefaults(equipment, false);
    return equipment;
}

void EquipmentPlacementTool::placePoint(QPointF point, Document *document)
{
    if (document && !m_typeName.isEmpty()) {
        Ops::OperationStep step(*document, tr("Place %1").arg(m_typeName));
        if (EquipmentObject *equipment = createEquipment(document, point)) {
            step.commit();
            Q_EMIT objectInserted(equipment);
        }
    }
    finishObject();
}

QString EquipmentPlacementTool::measurementText() const
{
    if (drawingState != Placing && m_placementRotation != 0.0 && canRotate()) {
        double degrees = std::round(qRadiansToDegrees(m_placementRotation) * 10.0) / 10.0;
        if (degrees == 0.0)
            degrees = 0.0;
        return QString(QChar(0x2220)) + QLatin1Char(' ') + QString::number(degrees, 'f', 1) + QChar(0x00b0);
    }
    return DrawingTool::measurementText();
}

QString EquipmentPlacementTool::promptText() const
{
    return tr("Place %1").arg(m_typeName);
}

bool EquipmentPlacementTool::canRotate() const
{
    return true;
}

void EquipmentPlacementTool::rotationChanged()
{
}

} // namespace Vorn
