#include "tools/TransformTool.h"

#include "ops/RigAttachmentCopy.h"

#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneUnits.h"
#include "scene/data/Connection.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QtMath>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

// VORN_NO_PREVIEW_LIFT holding a non-zero integer switches the lift off; read
// once per process.
bool transformToolLiftDisabled()
{
    static const bool disabled = [] {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue("VORN_NO_PREVIEW_LIFT", &ok);
        return ok && value != 0;
    }();
    return disabled;
}

bool transformToolLiftable(SceneObject *object)
{
    auto *shape = qobject_cast<SceneObject2D *>(object);
    if (!shape || shape->parentGroupLink().target())
        return false;
    if (object->typeName() == QLatin1String("Viewport")) {
        if (const Attribute *renderAs = object->attribute(QStringLiteral("RenderAs"))) {
            if (renderAs->value().toString().compare(QLatin1String("lines"), Qt::CaseInsensitive) == 0)
                return false;
        }
    }
    return true;
}

// Halves away from zero, one decimal, no negative zero, sign always shown.
QString transformToolSignedMillimetres(double sceneUnits)
{
    double v = std::round(sceneUnits) / 10.0; // x 0.1 mm, rounded to 0.1
    if (v == 0.0)
        v = 0.0;
    QString text = QString::number(v, 'f', 1);
    if (!text.startsWith(u'-'))
        text.prepend(u'+');
    return text + QStringLiteral(" mm");
}

} // namespace

void appendLinkedConnectionIds(Document *document, SceneObject *object, QList<UniqueId> &ids)
{
    if (!document || !object)
        return;
    QList<SceneObject *> walk{object};
    if (auto *group = qobject_cast<SceneGroup *>(object))
        walk.append(group->sceneDescendants());
    for (SceneObject *member : std::as_const(walk)) {
        if (!asRigConnectable(member))
            continue;
        for (Connection *connection : connectionsOf(document, member->id())) {
            if (!ids.contains(connection->id()))
                ids.append(connection->id());
        }
    }
}

TransformTool::TransformTool(QObject *parent)
    : Tool(parent)
{
    bindings.setAction(ConfirmAction, tr("Confirm"),
                       {InputBinding::mouseAnyModifiers(Qt::LeftButton, InputBinding::Gesture::Click)});
    bindings.setAction(CancelAction, tr("Cancel"),
                       {InputBinding::mouseAnyModifiers(Qt::RightButton, InputBinding::Gesture::Click),
                        InputBinding::keyAnyModifiers(Qt::Key_Escape)});
    bindings.setAction(DuplicateAction, tr("Duplicate"), {InputBinding::heldModifiers(Qt::AltModifier)});
}

TransformTool::~TransformTool() = default;

bool TransformTool::blocksAltToggle() const
{
    return false;
}

void TransformTool::applyTypedTransform(Document *)
{
}

InputHints TransformTool::inputHints() const
{
    InputHints hints;
    if (!transformActive && !gizmoDragActive)
        return hints;
    bindings.appendHint(hints, ConfirmAction, false);
    bindings.appendHint(hints, CancelAction, false);
    if (!blocksAltToggle())
        bindings.appendHint(hints, DuplicateAction, copyActive || copyMode);
    appendTypedValueHints(hints);
    return hints;
}

bool TransformTool::showsCopyCursor() const
{
    if (blocksAltToggle())
        return false;
    return transformActive ? copyActive : copyMode;
}

void TransformTool::objectAboutToBeRemoved(DocumentObject *object)
{
    Tool::objectAboutToBeRemoved(object);
    auto *scene = qobject_cast<SceneObject *>(object);
    if (!scene)
        return;
    if (selectedSet.remove(scene))
        removalPending = true;
    for (TransformEntry &entry : entries) {
        if (entry.object == scene)
            entry.object = nullptr;
    }
    copies.removeAll(scene);
}

void TransformTool::objectRemoved(const UniqueId &)
{
    if (!removalPending)
        return;
    QList<SceneObject *> kept;
    for (SceneObject *object : std::as_const(selectedObjects)) {
        if (selectedSet.contains(object))
            kept.append(object);
    }
    selectedObjects = kept;
    removalPending = false;
}

void TransformTool::selectionChanged(const QList<DocumentObject *> &selection)
{
    selectedObjects.clear();
    selectedSet.clear();
    removalPending = false;
    for (DocumentObject *object : selection) {
        auto *scene = qobject_cast<SceneObject *>(object);
        if (!scene || scene->layerLocked())
            continue;
        selectedObjects.append(scene);
        selectedSet.insert(scene);
    }
    if (snapIncrement <= 0.0)
        snapIncrement = defaultStep();
}

void TransformTool::beginTransform(const QString &name, int modifiers, Document *doc)
{
    if (!doc)
        return;
    transformDocument = doc;
    transformName = name;
    bool copy = false;
    if (blocksAltToggle()) {
        copy = forcedCopyPending ? forcedCopyValue : copyMode;
    } else if (modifiers & Qt::AltModifier) {
        altTapArmed = false;
        copy = forcedCopyPending ? forcedCopyValue : true;
    } else {
        copy = forcedCopyPending ? forcedCopyValue : copyMode;
    }
    forcedCopyPending = false;
    if (copy) {
        doc->openTransaction(name + QStringLiteral(" Copy"));
        modifiers |= Qt::AltModifier;
    } else {
        doc->openTransaction(name);
    }
    copyActive = createCopies(modifiers, doc);

    entries.clear();
    entries.reserve(selectedObjects.size());
    bool anyLiftable = false;
    for (SceneObject *object : std::as_const(selectedObjects)) {
        TransformEntry entry;
        entry.object = object;
        entry.snapshot = object->transformSnapshot();
        if (auto *shape = qobject_cast<SceneObject2D *>(object))
            entry.extrudeHeight = shape->extrudeHeightAttribute().get();
        entry.liftable = transformToolLiftable(object);
        anyLiftable = anyLiftable || entry.liftable;
        entries.append(entry);
    }
    liftActive = !transformToolLiftDisabled() && !liftSuppressed && anyLiftable;
    applyingFinal = false;
    previewTransformSet = false;
    previewTransform.reset();
    transformActive = true;
    liftAnnounced = false;
    if (liftActive) {
        QList<UniqueId> ids;
        for (const TransformEntry &entry : std::as_const(entries)) {
            if (entry.object && entry.liftable)
                ids.append(entry.object->id());
        }
        if (!ids.isEmpty()) {
            liftAnnounced = true;
            Q_EMIT previewLiftBegan(ids);
        }
    }
}

bool TransformTool::createCopies(int modifiers, Document *doc)
{
    copies.clear();
    if (!doc || selectedObjects.isEmpty() || !(modifiers & Qt::AltModifier))
        return false;
    DocumentObject *savedContainer = doc->activeContainer();
    QList<CopyPair> pairs;
    for (SceneObject *source : std::as_const(selectedObjects)) {
        if (DocumentObject *container = doc->containerOf(source))
            doc->setActiveContainer(container);
        SceneObject *copy = source->clone(doc);
        if (!copy)
            continue;
        auto *asset = qobject_cast<Asset *>(source->parentAssetLink().target());
        if (asset && asset->childObjectsAttribute().containsId(source->id())
            && copy->parentAssetLink().target() == asset)
            asset->childObjectsAttribute().append(copy);
        copies.append(copy);
        pairs.append(CopyPair(source, copy));
    }
    doc->setActiveContainer(savedContainer);
    fixUpRigAttachmentsAfterCopy(doc, pairs);
    return !copies.isEmpty();
}

void TransformTool::removeCopies(Document *doc)
{
    Document *d = doc ? doc : (transformDocument ? transformDocument : document);
    if (!d || copies.isEmpty()) {
        copies.clear();
        return;
    }
    QList<UniqueId> ids;
    for (SceneObject *copy : std::as_const(copies)) {
        if (!copy)
            continue;
        if (!ids.contains(copy->id()))
            ids.append(copy->id());
        if (auto *group = qobject_cast<SceneGroup *>(copy)) {
            for (SceneObject *member : group->sceneDescendants()) {
                if (!ids.contains(member->id()))
                    ids.append(member->id());
            }
        }
    }
    for (SceneObject *copy : std::as_const(copies))
        appendLinkedConnectionIds(d, copy, ids);
    copies.clear();
    d->removeObjects(ids);
}

void TransformTool::endLift()
{
    if (liftAnnounced) {
        liftAnnounced = false;
        Q_EMIT previewLiftEnded();
    }
}

void TransformTool::resetTransformState()
{
    entries.clear();
    copyActive = false;
    pressModifiers = 0;
    altTapArmed = false;
    endLift();
    liftActive = false;
    previewTransformSet = false;
    previewTransform.reset();
    transformDocument = nullptr;
}

void TransformTool::commitTransform(Document *doc)
{
    if (!transformActive)
        return;
    Document *d = doc ? doc : transformDocument;
    if (liftActive && previewTransformSet) {
        QList<UniqueId> ids;
        for (const TransformEntry &entry : std::as_const(entries)) {
            if (entry.object && entry.liftable)
                ids.append(entry.object->id());
        }
        Q_EMIT bulkRenderSuppress(true);
        applyingFinal = true;
        previewTransformSet = false;
        applyTypedTransform(d);
        applyingFinal = false;
        Q_EMIT bulkRenderSuppress(false);
        endLift();
        if (previewTransformSet)
            Q_EMIT bulkRenderTransform(previewTransform, ids);
    } else {
        endLift();
    }
    if (d)
        d->commitTransaction();
    transformActive = false;
    copies.clear();
    resetTransformState();
    Q_EMIT cursorChanged();
    Q_EMIT previewChanged();
}

void TransformTool::cancelTransform(Document *doc)
{
    Document *d = doc ? doc : transformDocument;
    if (transformActive && d)
        d->abortTransaction();
    transformActive = false;
    removeCopies(d);
    resetTransformState();
    Q_EMIT cursorChanged();
    Q_EMIT previewChanged();
}

void TransformTool::restartTransform(Document *doc)
{
    Document *d = doc ? doc : transformDocument;
    if (!d)
        return;
    const bool wasCopying = copyActive;
    const QString name = transformName;
    if (transformActive)
        d->abortTransaction();
    transformActive = false;
    removeCopies(d);
    resetTransformState();
    forcedCopyValue = !wasCopying;
    forcedCopyPending = true;
    beginTransform(name, forcedCopyValue ? int(Qt::AltModifier) : 0, d);
    if (gizmoDragActive && gizmoReapply)
        gizmoReapply();
    else
        applyTypedTransform(d);
}

template <typename Write>
void TransformTool::writeEntries(const QTransform &lift, Write write)
{
    if (liftActive) {
        previewTransform = lift;
        previewTransformSet = true;
    }
    for (const TransformEntry &entry : std::as_const(entries)) {
        if (!entry.object)
            continue;
        if (liftActive && entry.liftable && !applyingFinal)
            continue;
        write(entry);
    }
}

void TransformTool::moveSelection(QPointF delta, Document *, bool snap)
{
    if (snap)
        delta = QPointF(snapValue(delta.x()), snapValue(delta.y()));
    writeEntries(QTransform::fromTranslate(delta.x(), delta.y()), [&delta](const TransformEntry &entry) {
        entry.object->translateFrom(entry.snapshot, delta.x(), delta.y());
    });
}

void TransformTool::rotateSelection(double degrees, QPointF centre, Document *, bool snap)
{
    if (snap)
        degrees = snapValue(degrees);
    const double radians = degrees * M_PI / 180.0;
    QTransform lift;
    lift.translate(centre.x(), centre.y());
    lift.rotateRadians(radians);
    lift.translate(-centre.x(), -centre.y());
    writeEntries(lift, [&](const TransformEntry &entry) {
        entry.object->rotateFrom(entry.snapshot, radians, centre.x(), centre.y());
    });
}

void TransformTool::scaleSelection(double factor, QPointF centre, Document *, bool snap)
{
    if (snap)
        factor = snapPositiveValue(factor);
    QTransform lift;
    lift.translate(centre.x(), centre.y());
    lift.scale(factor, factor);
    lift.translate(-centre.x(), -centre.y());
    writeEntries(lift, [&](const TransformEntry &entry) {
        entry.object->scaleFrom(entry.snapshot, factor, centre.x(), centre.y());
    });
}

void TransformTool::setSnapEnabled(bool on)
{
    if (on == incrementSnapEnabled)
        return;
    incrementSnapEnabled = on;
    Q_EMIT snapSettingsChanged();
}

void TransformTool::setSnapIncrement(double increment)
{
    if (std::abs(snapIncrement - increment) * 1e12 <= std::min(std::abs(snapIncrement), std::abs(increment)))
        return;
    snapIncrement = increment;
    Q_EMIT snapSettingsChanged();
}

double TransformTool::snapValue(double value) const
{
    if (!incrementSnapEnabled || snapIncrement <= 0.0)
        return value;
    return std::round(value / snapIncrement) * snapIncrement;
}

double TransformTool::snapPositiveValue(double value) const
{
    if (!incrementSnapEnabled || snapIncrement <= 0.0)
        return value;
    return std::max(snapIncrement, std::round(value / snapIncrement) * snapIncrement);
}

bool TransformTool::typedDelta(QPointF *out) const
{
    if (typedFieldsEntered() == 0)
        return false;
    double x = 0.0;
    double y = 0.0;
    typedFieldValue(0, &x, true);
    typedFieldValue(1, &y, true);
    if (out)
        *out = QPointF(x, -y); // typed Y is plan Y, against the scene's y axis
    return true;
}

QPointF TransformTool::selectionBoundsCenter() const
{
    double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
    bool any = false;
    for (SceneObject *object : selectedObjects) {
        const QRectF r = object->boundingRect();
        if (r.width() == 0.0 && r.height() == 0.0)
            continue;
        any = true;
        left = std::min(left, r.left());
        top = std::min(top, r.top());
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    }
    return any ? QPointF((left + right) / 2.0, (top + bottom) / 2.0) : QPointF();
}

void TransformTool::setActiveModifiers(int modifiers)
{
    if (modifiers == activeModifiers)
        return;
    activeModifiers = modifiers;
    Q_EMIT cursorChanged();
}

bool TransformTool::altKeyPressed(QKeyEvent *event, Document *doc)
{
    if (!event || event->key() != Qt::Key_Alt || blocksAltToggle())
        return false;
    if (altHeld)
        return true;
    altHeld = true;
    if (transformActive) {
        if (doc || transformDocument) {
            restartTransform(doc);
            Q_EMIT cursorChanged();
            Q_EMIT previewChanged();
        }
    } else {
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            altTapArmed = true;
        setActiveModifiers(int(event->modifiers()));
    }
    return true;
}

bool TransformTool::altKeyReleased(QKeyEvent *event)
{
    if (!event || event->key() != Qt::Key_Alt || blocksAltToggle() || event->isAutoRepeat())
        return false;
    altHeld = false;
    if (!altTapArmed)
        return false;
    altTapArmed = false;
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return false;
    setActiveModifiers(int(event->modifiers()));
    copyMode = !copyMode;
    Q_EMIT cursorChanged();
    Q_EMIT previewChanged();
    return true;
}

void TransformTool::updateCopyMode(int modifiers, Document *doc)
{
    if (!transformActive || gizmoDragActive || blocksAltToggle())
        return;
    Document *d = doc ? doc : transformDocument;
    if (!d)
        return;
    altHeld = (modifiers & Qt::AltModifier) != 0;
    if ((altHeld || copyMode) != copyActive) {
        restartTransform(d);
        Q_EMIT cursorChanged();
        Q_EMIT previewChanged();
    }
}

QString TransformTool::deltaReadout(double dx, double dy)
{
    return transformToolSignedMillimetres(dx) + QLatin1Char('\n') + transformToolSignedMillimetres(-dy);
}

QString TransformTool::typedReadout() const
{
    static const char *const axes[] = {"X", "Y", "Z"};
    const QStringList parts = typedText.split(u',');
    const int n = std::clamp(int(parts.size()), 1, 3);
    const QString unit = SceneUnits::unitAbbreviation(SceneUnits::instance().unit());
    QStringList lines;
    for (int i = 0; i < n; ++i) {
        const QString part = i < parts.size() ? parts.at(i).trimmed() : QString();
        QString line = (i == 0 ? QString(QChar(0x2192)) + QLatin1Char(' ') : QStringLiteral("  "))
            + QLatin1String(axes[i]) + QLatin1Char(' ') + (part.isEmpty() ? QStringLiteral("_") : part);
        if (!unit.isEmpty())
            line += QLatin1Char(' ') + unit;
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace Vorn
