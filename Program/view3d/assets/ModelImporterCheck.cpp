#include "view3d/assets/ModelImporterCheck.h"

#include "view3d/assets/Model3dsCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Vorn {

namespace {

// A whole non-negative JSON number below 2^53, else -1.
qint64 gltfAccessorCheckSize(const QJsonValue &value, qint64 missing)
{
    if (value.isUndefined())
        return missing;
    const qint64 number = value.toInteger(-1);
    return number >= 0 && number < (qint64(1) << 53) ? number : -1;
}

// glTF 2 lists by index, glTF 1 names its entries: either finds the entry.
QJsonObject gltfAccessorCheckEntry(const QJsonValue &list, const QJsonValue &reference, bool *found)
{
    *found = false;
    if (list.isArray() && reference.isDouble()) {
        const qint64 index = reference.toInteger(-1);
        if (index >= 0 && index < list.toArray().size()) {
            *found = list.toArray().at(index).isObject();
            return list.toArray().at(index).toObject();
        }
    } else if (list.isObject() && reference.isString()) {
        const QJsonValue entry = list.toObject().value(reference.toString());
        *found = entry.isObject();
        return entry.toObject();
    }
    return {};
}

QList<QJsonObject> gltfAccessorCheckEntries(const QJsonValue &list)
{
    QList<QJsonObject> entries;
    if (list.isArray()) {
        for (const QJsonValue &entry : list.toArray())
            entries.append(entry.toObject());
    } else {
        for (const QJsonValue &entry : list.toObject())
            entries.append(entry.toObject());
    }
    return entries;
}

// The bytes a buffer really holds: a data URI's decoded length; -1 for an
// outside file, which the importer cannot open from memory anyway.
qint64 gltfAccessorCheckHeld(const QJsonObject &buffer)
{
    const QString uri = buffer.value(QLatin1String("uri")).toString();
    if (!uri.startsWith(QLatin1String("data:")))
        return -1;
    const qsizetype comma = uri.indexOf(QLatin1Char(','));
    if (comma < 0)
        return 0;
    const QStringView meta = QStringView(uri).mid(5, comma - 5);
    const QByteArray text = QStringView(uri).mid(comma + 1).toLatin1();
    if (!meta.endsWith(QLatin1String(";base64")))
        return text.size();
    return QByteArray::fromBase64(text).size();
}

int gltfAccessorCheckComponentSize(qint64 type)
{
    switch (type) {
    case 5120: case 5121: return 1;
    case 5122: case 5123: return 2;
    case 5125: case 5126: return 4;
    default: return 0;
    }
}

int gltfAccessorCheckComponents(const QString &type)
{
    static const struct { const char *name; int count; } types[] = {
        {"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT2", 4}, {"MAT3", 9}, {"MAT4", 16}};
    for (const auto &t : types) {
        if (type == QLatin1String(t.name))
            return t.count;
    }
    return 0;
}

bool gltfAccessorCheckFail(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

} // namespace

bool checkGltfAccessors(const QByteArray &bytes, QString *why)
{
    // The importer's own parser takes texts that are not strict JSON (bytes
    // that are not UTF-8, say), which this check could not see into.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return gltfAccessorCheckFail(why, QStringLiteral("a glTF text is not a JSON object in UTF-8"));
    const QJsonObject root = document.object();
    const QJsonValue buffers = root.value(QLatin1String("buffers"));
    const QJsonValue views = root.value(QLatin1String("bufferViews"));
    for (const QJsonObject &buffer : gltfAccessorCheckEntries(buffers)) {
        const qint64 declared = gltfAccessorCheckSize(buffer.value(QLatin1String("byteLength")), -1);
        const qint64 held = gltfAccessorCheckHeld(buffer);
        if (declared < 0 || (held >= 0 && held < declared))
            return gltfAccessorCheckFail(why, QStringLiteral("a glTF buffer holds fewer bytes than it declares"));
    }
    for (const QJsonObject &view : gltfAccessorCheckEntries(views)) {
        bool found = false;
        const QJsonObject buffer = gltfAccessorCheckEntry(buffers, view.value(QLatin1String("buffer")), &found);
        const qint64 offset = gltfAccessorCheckSize(view.value(QLatin1String("byteOffset")), 0);
        const qint64 length = gltfAccessorCheckSize(view.value(QLatin1String("byteLength")), -1);
        const qint64 size = gltfAccessorCheckSize(buffer.value(QLatin1String("byteLength")), -1);
        if (!found || offset < 0 || length < 0 || size < 0 || offset + length > size)
            return gltfAccessorCheckFail(why, QStringLiteral("a glTF buffer view reaches past its buffer"));
    }
    for (const QJsonObject &accessor : gltfAccessorCheckEntries(root.value(QLatin1String("accessors")))) {
        if (!accessor.contains(QLatin1String("bufferView")))
            continue;
        bool found = false;
        const QJsonObject view = gltfAccessorCheckEntry(views, accessor.value(QLatin1String("bufferView")), &found);
        const qint64 count = gltfAccessorCheckSize(accessor.value(QLatin1String("count")), -1);
        const qint64 offset = gltfAccessorCheckSize(accessor.value(QLatin1String("byteOffset")), 0);
        const qint64 element = qint64(gltfAccessorCheckComponentSize(
                                   accessor.value(QLatin1String("componentType")).toInteger(0)))
            * gltfAccessorCheckComponents(accessor.value(QLatin1String("type")).toString());
        // glTF 1 keeps the stride on the accessor, glTF 2 on the view.
        qint64 stride = gltfAccessorCheckSize(accessor.value(QLatin1String("byteStride")), 0);
        if (stride == 0)
            stride = gltfAccessorCheckSize(view.value(QLatin1String("byteStride")), 0);
        if (stride == 0)
            stride = element;
        const qint64 length = gltfAccessorCheckSize(view.value(QLatin1String("byteLength")), -1);
        const bool inside = found && count >= 0 && offset >= 0 && element > 0 && stride > 0 && length >= 0
            && offset <= length
            && (count == 0 || (count - 1 <= (length - offset - element) / stride && element <= length - offset));
        if (!inside)
            return gltfAccessorCheckFail(why, QStringLiteral("a glTF accessor reaches past its buffer view"));
    }
    return true;
}

bool checkModelBeforeImporter(const QByteArray &bytes, const QString &extension, QString *why)
{
    if (extension.compare(QLatin1String("3ds"), Qt::CaseInsensitive) == 0)
        return check3dsChunks(bytes, why);
    if (extension.compare(QLatin1String("gltf"), Qt::CaseInsensitive) == 0)
        return checkGltfAccessors(bytes, why);
    return true;
}

} // namespace Vorn
