#include "tools/Boolean2DTool.h"

#include "ops/BooleanCombine.h"
#include "ops/SceneShapeQueries.h"

#include "scene/data/PolylineObject.h"
#include "scene/data/SceneObject2D.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace Vorn {

Boolean2DTool::Boolean2DTool(QObject *parent)
    : Tool(parent)
    , m_hoverId(UniqueId::create())
{
    setText(QStringLiteral("Boolean 2D"));
    setIconPath(QStringLiteral(":/icons/tools/drawing/Boolean2D.svg"));
    updateShortcutAndToolTip();
    connect(this, &Tool::insertionModeChanged, this, [this] { invalidate(); });
}

QList<ToolInsertionMode> Boolean2DTool::insertionModes() const
{
    const QString icon = QStringLiteral(":/icons/tools/drawing/Boolean2D.svg");
    return {{QStringLiteral("Union"), icon}, {QStringLiteral("Difference"), icon}, {QStringLiteral("Intersection"), icon}};
}

int Boolean2DTool::operation() const
{
    return insertionMode >= 0 && insertionMode <= 2 ? insertionMode : 0;
}

void Boolean2DTool::invalidate()
{
    m_previewValid = false;
    Q_EMIT previewChanged();
}

QList<SceneObject2D *> Boolean2DTool::orderedOperands(const QList<SceneObject2D *> &operands, const UniqueId &baseId)
{
    QList<SceneObject2D *> list;
    for (SceneObject2D *shape : operands) {
        if (shape && !shapeOutlinePath(shape).isEmpty())
            list.append(shape);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const SceneObject2D *a, const SceneObject2D *b) { return a->sortKey() < b->sortKey(); });
    if (!baseId.isNull()) {
        for (qsizetype k = 1; k < list.size(); ++k) {
            if (list.at(k)->id() == baseId) {
                list.move(k, 0);
                break;
            }
        }
    }
    return list;
}

void Boolean2DTool::selectionChanged(const QList<DocumentObject *> &selection)
{
    m_operands.clear();
    for (DocumentObject *object : selection) {
        if (auto *shape = qobject_cast<SceneObject2D *>(object))
            m_operands.append(shape);
    }
    m_hoverId = UniqueId();
    invalidate();
}

bool Boolean2DTool::mouseMoveEvent(QMouseEvent *, QPointF point, Document *)
{
    const QList<SceneObject2D *> list = orderedOperands(m_operands, UniqueId());
    UniqueId hovered;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (shapeOutlinePath(list.at(i)).contains(point)) {
            hovered = list.at(i)->id();
            break;
        }
    }
    if (hovered != m_hoverId) {
        m_hoverId = hovered;
        invalidate();
    }
    return false;
}

bool Boolean2DTool::mousePressEvent(QMouseEvent *event, QPointF, Document *document)
{
    if (event->button() != Qt::LeftButton || !document)
        return false;
    return apply(document) != nullptr;
}

bool Boolean2DTool::keyPressEvent(QKeyEvent *event, Document *document)
{
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || !document)
        return false;
    if (!apply(document))
        return false;
    event->accept();
    return true;
}

QPainterPath Boolean2DTool::previewPath() const
{
    if (m_previewValid)
        return m_preview;
    m_preview = QPainterPath();
    const QList<SceneObject2D *> list = orderedOperands(m_operands, m_hoverId);
    if (list.size() >= 2) {
        QPainterPath result = shapeOutlinePath(list.front());
        for (qsizetype i = 1; i < list.size(); ++i) {
            const QPainterPath next = shapeOutlinePath(list.at(i));
            switch (operation()) {
            case 1:
                result = result.subtracted(next);
                break;
            case 2:
                result = result.intersected(next);
                break;
            default:
                result = result.united(next);
                break;
            }
        }
        m_preview = result.simplified();
    }
    m_previewValid = true;
    return m_preview;
}

QPainterPath Boolean2DTool::previewPathForScale(double) const
{
    return previewPath();
}

void Boolean2DTool::objectAboutToBeRemoved(DocumentObject *object)
{
    Tool::objectAboutToBeRemoved(object);
    auto *shape = qobject_cast<SceneObject2D *>(object);
    if (shape && m_operands.removeAll(shape) > 0)
        invalidate();
}

QPainterPath Boolean2DTool::hoverPath() const
{
    return previewPath();
}

double Boolean2DTool::hoverElevation() const
{
    const QList<SceneObject2D *> list = orderedOperands(m_operands, m_hoverId);
    return list.isEmpty() ? 0.0 : list.front()->worldTransform().location.z;
}

void Boolean2DTool::setHoverObject(QObject *object)
{
    auto *documentObject = qobject_cast<DocumentObject *>(object);
    const UniqueId id = documentObject ? documentObject->id() : UniqueId();
    if (id == m_hoverId)
        return;
    m_hoverId = id;
    invalidate();
}

DocumentObject *Boolean2DTool::apply(Document *document)
{
    PolylineObject *result = Ops::booleanCombine(document, m_operands, operation(), m_hoverId);
    if (!result)
        return nullptr;
    m_operands.clear();
    m_hoverId = UniqueId();
    m_previewValid = false;
    Q_EMIT objectInserted(result);
    return result;
}

QString Boolean2DTool::operationLabel() const
{
    const int n = int(orderedOperands(m_operands, UniqueId()).size());
    const QString name = operation() == 1 ? QStringLiteral("Difference")
                         : operation() == 2 ? QStringLiteral("Intersection")
                                            : QStringLiteral("Union");
    if (n < 2)
        return tr("Boolean %1 \u2014 select 2+ closed 2D shapes").arg(name);
    return tr("Boolean %1 of %2 shapes \u2014 press Enter to apply").arg(name).arg(n);
}

} // namespace Vorn
