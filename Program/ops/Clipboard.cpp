#include "ops/Clipboard.h"

#include "ops/ClipboardOrganisation.h"
#include "ops/ObjectJson.h"
#include "ops/OperationStep.h"
#include "ops/RigAttachmentCopy.h"

#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMimeData>
#include <QRectF>
#include <QSet>
#include <QUuid>
#include <QVariant>

namespace Vorn::Clipboard {

namespace {

const QString kClipboardObjects = QStringLiteral("objects");
const QString kClipboardRig = QStringLiteral("rigConnections");
const QString kClipboardSourceDoc = QStringLiteral("sourceDoc");
const QString kClipboardOrganisation = QStringLiteral("organisation");

// An identity that matches only the same open document in this process. A
// random id kept on the document object, not its address: a document opened
// later may be given the address of a closed one.
QString clipboardDocumentIdentity(Document *document)
{
    static const char *const property = "_vorn_clipboard_identity";
    QVariant identity = document->property(property);
    if (!identity.isValid()) {
        identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
        document->setProperty(property, identity);
    }
    return identity.toString();
}

// Unites `rect` into `bounds` unless it has no extent at all.
void clipboardUnite(QRectF &bounds, bool &hasBounds, const QRectF &rect)
{
    if (rect.width() == 0.0 && rect.height() == 0.0)
        return;
    bounds = hasBounds ? bounds.united(rect) : rect;
    hasBounds = true;
}

QJsonObject clipboardRigRecordToJson(const RigAttachmentRecord &record)
{
    QJsonObject out;
    out.insert(QStringLiteral("from"), record.fromId.toString());
    out.insert(QStringLiteral("to"), record.toId.toString());
    out.insert(QStringLiteral("type"), record.type);
    out.insert(QStringLiteral("label"), record.label);
    out.insert(QStringLiteral("fromPoint"), ObjectJson::pointToJson(record.fromPoint));
    out.insert(QStringLiteral("toPoint"), ObjectJson::pointToJson(record.toPoint));
    return out;
}

QList<RigAttachmentRecord> clipboardRigRecordsFromJson(const QJsonArray &array)
{
    QList<RigAttachmentRecord> out;
    for (const QJsonValue &value : array) {
        const QJsonObject o = value.toObject();
        RigAttachmentRecord record;
        record.fromId = UniqueId::fromString(o.value(QStringLiteral("from")).toString());
        record.toId = UniqueId::fromString(o.value(QStringLiteral("to")).toString());
        if (record.fromId.isNull() || record.toId.isNull())
            continue;
        record.type = o.value(QStringLiteral("type")).toString();
        record.label = o.value(QStringLiteral("label")).toString();
        record.fromPoint = ObjectJson::pointFromJson(o.value(QStringLiteral("fromPoint")));
        record.toPoint = ObjectJson::pointFromJson(o.value(QStringLiteral("toPoint")));
        out.append(record);
    }
    return out;
}

// The ids of the copied objects and of every member of a copied group.
QSet<UniqueId> clipboardCopiedIds(const QList<SceneObject *> &copied)
{
    QSet<UniqueId> ids;
    for (const SceneObject *object : copied) {
        ids.insert(object->id());
        if (const auto *group = qobject_cast<const SceneGroup *>(object)) {
            for (const SceneObject *member : group->sceneDescendants())
                ids.insert(member->id());
        }
    }
    return ids;
}

// The record of a top-level copied object. A copy comes out of its group and
// off its host unless the host is copied too (then the rig fix-up hangs it on
// the host's copy again), so it is written standing alone at its world
// placement: another document does not have the parent its stored placement
// is relative to.
QJsonObject clipboardTopLevelRecord(const SceneObject *object, const QSet<UniqueId> &copiedIds)
{
    if (!object->placementParent() || copiedIds.contains(object->attachParentLink().targetId()))
        return ObjectJson::writeObject(object, true);
    return ObjectJson::writeStandaloneObject(object, true);
}

QList<SceneObject *> clipboardFail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return {};
}

} // namespace

QString mimeType()
{
    return QStringLiteral("application/x-mirlowapp-objects");
}

bool hasObjects()
{
    if (!qGuiApp)
        return false;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasFormat(mimeType());
}

std::unique_ptr<QMimeData> objectsToMimeData(const QList<DocumentObject *> &objects)
{
    Document *source = nullptr;
    QList<SceneObject *> copied;
    QRectF bounds;
    bool hasBounds = false;
    for (DocumentObject *object : objects) {
        auto *scene = qobject_cast<SceneObject *>(object);
        if (!scene)
            continue;
        if (!source)
            source = scene->document();
        copied.append(scene);
        clipboardUnite(bounds, hasBounds, scene->boundingRect());
    }
    if (copied.isEmpty())
        return nullptr;
    const QSet<UniqueId> copiedIds = clipboardCopiedIds(copied);
    QJsonArray records;
    for (const SceneObject *scene : std::as_const(copied))
        records.append(clipboardTopLevelRecord(scene, copiedIds));

    QJsonObject root;
    root.insert(kClipboardObjects, records);
    const QJsonArray organisation = organisationRecords(copied);
    if (!organisation.isEmpty())
        root.insert(kClipboardOrganisation, organisation);
    if (source) {
        const QList<RigAttachmentRecord> rig = collectRigAttachments(source, copied);
        if (!rig.isEmpty()) {
            QJsonArray array;
            for (const RigAttachmentRecord &record : rig)
                array.append(clipboardRigRecordToJson(record));
            root.insert(kClipboardRig, array);
        }
    }
    if (hasBounds) {
        root.insert(QStringLiteral("anchorX"), bounds.left());
        root.insert(QStringLiteral("anchorY"), bounds.top());
    }
    if (source)
        root.insert(kClipboardSourceDoc, clipboardDocumentIdentity(source));

    auto data = std::make_unique<QMimeData>();
    data->setData(mimeType(), QJsonDocument(root).toJson(QJsonDocument::Compact));
    return data;
}

void copyObjects(const QList<DocumentObject *> &objects)
{
    if (!qGuiApp)
        return;
    if (std::unique_ptr<QMimeData> data = objectsToMimeData(objects))
        QGuiApplication::clipboard()->setMimeData(data.release(), QClipboard::Clipboard);
}

QList<SceneObject *> paste(Document *document, PasteMode mode, QPointF point, bool *fromOtherDocument,
                           QString *error)
{
    if (fromOtherDocument)
        *fromOtherDocument = false;
    if (!qGuiApp)
        return clipboardFail(error, QStringLiteral("No clipboard is available"));
    return pasteMimeData(document, QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard), mode, point,
                         fromOtherDocument, error);
}

QList<SceneObject *> pasteMimeData(Document *document, const QMimeData *data, PasteMode mode, QPointF point,
                                   bool *fromOtherDocument, QString *error)
{
    if (fromOtherDocument)
        *fromOtherDocument = false;
    if (error)
        error->clear();
    if (!document)
        return clipboardFail(error, QStringLiteral("No document to paste into"));
    if (!data || !data->hasFormat(mimeType()))
        return clipboardFail(error, QStringLiteral("The clipboard holds no drawing objects"));
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(data->data(mimeType()), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return clipboardFail(error, QStringLiteral("The clipboard data is not valid JSON: %1 at offset %2")
                                        .arg(parseError.errorString())
                                        .arg(parseError.offset));
    if (!parsed.isObject())
        return clipboardFail(error, QStringLiteral("The clipboard data is not an object list"));
    const QJsonObject root = parsed.object();
    const QJsonArray records = root.value(kClipboardObjects).toArray();
    if (records.isEmpty())
        return clipboardFail(error, QStringLiteral("The clipboard holds no objects"));

    if (fromOtherDocument) {
        const QString source = root.value(kClipboardSourceDoc).toString();
        *fromOtherDocument = source.isEmpty() || source != clipboardDocumentIdentity(document);
    }

    // Records are read before the step opens: a payload of which nothing reads
    // leaves the document (and its redo history) untouched.
    QList<CopyPair> pairs;
    for (const QJsonValue &value : records) {
        QString readError;
        // The detached object keeps the copied object's id, which maps the rig
        // records onto its clone below.
        if (SceneObject *detached = ObjectJson::readObject(value.toObject(), &readError))
            pairs.append(CopyPair(detached, nullptr));
        else if (error && error->isEmpty())
            *error = readError;
    }
    if (pairs.isEmpty())
        return {};

    Ops::OperationStep step(*document, QStringLiteral("Paste"));
    // Objects on a sheet carry no layer, type or department: nothing to resolve.
    const DocumentObject *container = document->activeContainer();
    if (!container || container->isModelSpace()) {
        const QHash<UniqueId, UniqueId> resolved =
            resolveOrganisation(document, root.value(kClipboardOrganisation).toArray());
        for (const CopyPair &pair : std::as_const(pairs))
            relinkOrganisation(pair.first, resolved);
    }
    QList<SceneObject *> result;
    QRectF bounds;
    bool hasBounds = false;
    for (CopyPair &pair : pairs) {
        pair.second = pair.first->clone(document);
        if (!pair.second)
            continue;
        clipboardUnite(bounds, hasBounds, pair.second->boundingRect());
        result.append(pair.second);
    }

    double dx = 0.0;
    double dy = 0.0;
    if (mode == PasteMode::Offset) {
        dx = pasteOffset;
        dy = pasteOffset;
    } else if (mode == PasteMode::AtPoint && hasBounds) {
        dx = point.x() - bounds.center().x();
        dy = point.y() - bounds.center().y();
    }
    if (dx != 0.0 || dy != 0.0) {
        for (SceneObject *object : std::as_const(result)) {
            const glm::dvec3 l = object->locationAttribute().get();
            object->locationAttribute().set(l.x + dx, l.y + dy, l.z);
        }
    }

    QList<CopyPair> cloned;
    for (const CopyPair &pair : std::as_const(pairs)) {
        if (pair.second)
            cloned.append(pair);
    }
    relinkCopiedRigAttachments(document, cloned, clipboardRigRecordsFromJson(root.value(kClipboardRig).toArray()));

    for (const CopyPair &pair : std::as_const(pairs))
        ObjectJson::deleteDetachedTree(pair.first);
    step.commit();
    return result;
}

} // namespace Vorn::Clipboard
