#include "view3d/assets/ModelBounds.h"

#include "view3d/assets/GlbReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMatrix4x4>
#include <QtEndian>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Vorn {

namespace {

struct ModelBoundsMeshBox
{
    ModelBoundsAccumulator box;
};

// Reads up to three numbers after position `at` of a line the way the C
// library does; false when one is missing.
bool modelBoundsThreeNumbers(const QByteArray &line, qsizetype at, float out[3])
{
    // strtod needs a terminated string: the QByteArray's data always is.
    const char *begin = line.constData();
    const char *p = begin + at;
    const char *end = begin + line.size();
    for (int k = 0; k < 3; ++k) {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        if (p >= end)
            return false;
        char *stop = nullptr;
        const double value = std::strtod(p, &stop);
        if (stop == p || stop > end)
            return false;
        out[k] = float(value);
        p = stop;
    }
    return true;
}

ModelBounds modelBoundsObj(const QByteArray &bytes)
{
    ModelBoundsAccumulator box;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (end - start >= 2 && bytes.at(start) == 'v' && (bytes.at(start + 1) == ' ' || bytes.at(start + 1) == '\t')) {
            const QByteArray line = bytes.mid(start, end - start);
            float v[3];
            if (modelBoundsThreeNumbers(line, 1, v))
                box.add(v[0], v[1], v[2]);
        }
        if (end >= bytes.size())
            break;
        start = end + 1;
    }
    return box.result();
}

float modelBoundsFloat(const char *p)
{
    const quint32 bits = qFromLittleEndian<quint32>(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

ModelBounds modelBoundsStl(const QByteArray &bytes)
{
    ModelBoundsAccumulator box;
    const qint64 size = bytes.size();
    if (size >= 84) {
        const qint64 triangles = qFromLittleEndian<quint32>(bytes.constData() + 80);
        if (size == 84 + 50 * triangles) {
            for (qint64 t = 0; t < triangles; ++t) {
                const char *record = bytes.constData() + 84 + 50 * t;
                for (int corner = 0; corner < 3; ++corner) {
                    const char *p = record + 12 + 12 * corner;
                    box.add(modelBoundsFloat(p), modelBoundsFloat(p + 4), modelBoundsFloat(p + 8));
                }
            }
            return box.result();
        }
    }
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        qsizetype p = start;
        while (p < end && (bytes.at(p) == ' ' || bytes.at(p) == '\t'))
            ++p;
        if (end - p > 6 && std::memcmp(bytes.constData() + p, "vertex", 6) == 0) {
            const QByteArray line = bytes.mid(p, end - p);
            float v[3];
            if (modelBoundsThreeNumbers(line, 6, v))
                box.add(v[0], v[1], v[2]);
        }
        start = end + 1;
    }
    return box.result();
}

class ModelBoundsNodeWalk
{
public:
    ModelBoundsNodeWalk(const QJsonArray &nodes, const std::vector<ModelBoundsMeshBox> &meshes,
                        const std::vector<bool> &meshValid, ModelBoundsAccumulator &box)
        : m_nodes(nodes)
        , m_meshes(meshes)
        , m_meshValid(meshValid)
        , m_box(box)
        , m_visited(size_t(nodes.size()), false)
    {
    }

    void visit(qint64 node, const QMatrix4x4 &parent, int depth)
    {
        if (depth > 64 || node < 0 || node >= m_nodes.size() || m_visited[size_t(node)])
            return;
        m_visited[size_t(node)] = true;
        const QJsonObject object = m_nodes.at(node).toObject();
        const QMatrix4x4 world = parent * gltfNodeMatrix(object);
        const qint64 mesh = object.value(QLatin1String("mesh")).toInteger(-1);
        if (mesh >= 0 && mesh < qint64(m_meshes.size()) && m_meshValid[size_t(mesh)]) {
            const ModelBoundsAccumulator &b = m_meshes[size_t(mesh)].box;
            for (int corner = 0; corner < 8; ++corner) {
                const QVector3D p = world.map(QVector3D(corner & 1 ? b.max[0] : b.min[0],
                                                        corner & 2 ? b.max[1] : b.min[1],
                                                        corner & 4 ? b.max[2] : b.min[2]));
                m_box.add(p.x(), p.y(), p.z());
            }
        }
        for (const QJsonValue &child : object.value(QLatin1String("children")).toArray())
            visit(child.toInteger(-1), world, depth + 1);
    }

private:
    const QJsonArray &m_nodes;
    const std::vector<ModelBoundsMeshBox> &m_meshes;
    const std::vector<bool> &m_meshValid;
    ModelBoundsAccumulator &m_box;
    std::vector<bool> m_visited;
};

QByteArray modelBoundsJsonText(const QByteArray &bytes)
{
    if (bytes.size() >= 12 && qFromLittleEndian<quint32>(bytes.constData()) == 0x46546C67u) {
        const qint64 size = bytes.size();
        for (qint64 p = 12;;) {
            if (size - p < 8)
                return {};
            const qint64 length = qFromLittleEndian<quint32>(bytes.constData() + p);
            const quint32 type = qFromLittleEndian<quint32>(bytes.constData() + p + 4);
            if (length > size - p - 8)
                return {};
            if (type == 0x4E4F534Au)
                return bytes.mid(p + 8, length);
            p += 8 + length;
        }
    }
    return bytes;
}

} // namespace

void ModelBoundsAccumulator::add(float x, float y, float z)
{
    // A point that is not finite (stored so, or a number past a float's
    // range) says nothing about where the model is; alone it would leave an
    // inverted or infinite box marked valid.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return;
    const float p[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
        min[k] = std::min(min[k], p[k]);
        max[k] = std::max(max[k], p[k]);
    }
    ++count;
}

ModelBounds ModelBoundsAccumulator::result() const
{
    ModelBounds bounds;
    if (count == 0)
        return bounds;
    bounds.valid = true;
    bounds.min = QVector3D(min[0], min[1], min[2]);
    bounds.max = QVector3D(max[0], max[1], max[2]);
    return bounds;
}

ModelBounds gltfAccessorBounds(const QByteArray &bytes)
{
    const QByteArray json = modelBoundsJsonText(bytes);
    QJsonParseError error;
    const QJsonDocument document = json.isEmpty() ? QJsonDocument() : QJsonDocument::fromJson(json, &error);
    if (!json.isEmpty() && error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonObject root = document.object();
        const QJsonArray accessors = root.value(QLatin1String("accessors")).toArray();
        const QJsonArray meshes = root.value(QLatin1String("meshes")).toArray();
        const QJsonArray nodes = root.value(QLatin1String("nodes")).toArray();
        const QJsonArray scenes = root.value(QLatin1String("scenes")).toArray();
        std::vector<ModelBoundsMeshBox> boxes(size_t(meshes.size()));
        std::vector<bool> valid(size_t(meshes.size()), false);
        for (qsizetype m = 0; m < meshes.size(); ++m) {
            for (const QJsonValue &primitive : meshes.at(m).toObject().value(QLatin1String("primitives")).toArray()) {
                const qint64 position = primitive.toObject()
                                            .value(QLatin1String("attributes"))
                                            .toObject()
                                            .value(QLatin1String("POSITION"))
                                            .toInteger(-1);
                if (position < 0 || position >= accessors.size())
                    continue;
                const QJsonObject accessor = accessors.at(position).toObject();
                const QJsonArray lo = accessor.value(QLatin1String("min")).toArray();
                const QJsonArray hi = accessor.value(QLatin1String("max")).toArray();
                if (lo.size() < 3 || hi.size() < 3)
                    continue;
                boxes[size_t(m)].box.add(float(lo.at(0).toDouble()), float(lo.at(1).toDouble()),
                                         float(lo.at(2).toDouble()));
                boxes[size_t(m)].box.add(float(hi.at(0).toDouble()), float(hi.at(1).toDouble()),
                                         float(hi.at(2).toDouble()));
                valid[size_t(m)] = true;
            }
        }
        ModelBoundsAccumulator box;
        if (!scenes.isEmpty()) {
            const qint64 scene = qBound<qint64>(0, root.value(QLatin1String("scene")).toInteger(0), scenes.size() - 1);
            ModelBoundsNodeWalk walk(nodes, boxes, valid, box);
            for (const QJsonValue &node : scenes.at(scene).toObject().value(QLatin1String("nodes")).toArray())
                walk.visit(node.toInteger(-1), QMatrix4x4(), 0);
        }
        if (box.count == 0) {
            for (size_t m = 0; m < boxes.size(); ++m) {
                if (!valid[m])
                    continue;
                box.add(boxes[m].box.min[0], boxes[m].box.min[1], boxes[m].box.min[2]);
                box.add(boxes[m].box.max[0], boxes[m].box.max[1], boxes[m].box.max[2]);
            }
        }
        if (box.count > 0)
            return box.result();
    }
    const GlbMeshData mesh = parseGlbMesh(bytes);
    ModelBounds bounds;
    if (mesh.ok && !mesh.positions.empty()) {
        bounds.valid = true;
        bounds.min = mesh.boundsMin;
        bounds.max = mesh.boundsMax;
    }
    return bounds;
}

void scan3dsBounds(const unsigned char *data, qint64 length, ModelBoundsAccumulator &box, int depth)
{
    if (depth >= 33 || !data)
        return;
    for (qint64 at = 0; length - at >= 6;) {
        const quint16 id = qFromLittleEndian<quint16>(data + at);
        const qint64 chunk = qFromLittleEndian<quint32>(data + at + 2);
        if (chunk <= 5 || chunk > length - at)
            return;
        const unsigned char *content = data + at + 6;
        const qint64 contentLength = chunk - 6;
        switch (id) {
        case 0x4110:
            if (chunk >= 8) {
                const qint64 n = qFromLittleEndian<quint16>(content);
                if (n != 0 && 8 + 12 * n <= chunk) {
                    for (qint64 v = 0; v < n; ++v) {
                        const char *p = reinterpret_cast<const char *>(content + 2 + 12 * v);
                        box.add(modelBoundsFloat(p), modelBoundsFloat(p + 4), modelBoundsFloat(p + 8));
                    }
                }
            }
            break;
        case 0x4D4D:
        case 0x3D3D:
        case 0x4100:
            scan3dsBounds(content, contentLength, box, depth + 1);
            break;
        case 0x4000:
            if (contentLength > 0) {
                const void *zero = std::memchr(content, 0, size_t(contentLength));
                const qint64 skip = zero ? qint64(static_cast<const unsigned char *>(zero) - content) + 1 : contentLength;
                scan3dsBounds(content + skip, contentLength - skip, box, depth + 1);
            }
            break;
        default:
            break;
        }
        at += chunk;
    }
}

ModelBounds modelFileBounds(const QByteArray &bytes, const QString &extension)
{
    if (bytes.isEmpty())
        return {};
    const QString ext = extension.toLower();
    if (ext == QLatin1String("glb") || ext == QLatin1String("gltf"))
        return gltfAccessorBounds(bytes);
    if (ext == QLatin1String("obj"))
        return modelBoundsObj(bytes);
    if (ext == QLatin1String("stl"))
        return modelBoundsStl(bytes);
    if (ext == QLatin1String("3ds")) {
        ModelBoundsAccumulator box;
        scan3dsBounds(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(), box, 0);
        return box.result();
    }
    return {};
}

} // namespace Vorn
