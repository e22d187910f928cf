#include "view3d/assets/GlbReader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QQuaternion>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vorn {

namespace {

constexpr quint32 kGlbMagic = 0x46546C67u;     // "glTF"
constexpr quint32 kGlbJsonChunk = 0x4E4F534Au; // "JSON"
constexpr quint32 kGlbBinChunk = 0x004E4942u;  // "BIN\0"
constexpr qint64 kGlbMaxAccessorCount = 0x600000;
constexpr qint64 kGlbMaxTriangles = 0x200000;
constexpr int kGlbMaxDepth = 64;

quint32 glbReaderU32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

// An index or enumeration: the default unless the value is a whole number.
qint64 glbReaderWhole(const QJsonValue &value, qint64 fallback)
{
    return value.toInteger(fallback);
}

// A size or offset: a number truncated toward zero, 0 when missing. Values
// beyond 64 bits saturate, so later range checks refuse them.
qint64 glbReaderSize(const QJsonValue &value)
{
    const double d = value.toDouble(0.0);
    if (std::isnan(d))
        return 0;
    if (d >= 9.0e18)
        return qint64(9000000000000000000LL);
    if (d <= -9.0e18)
        return -qint64(9000000000000000000LL);
    return qint64(std::trunc(d));
}

bool glbReaderNumbers(const QJsonValue &value, qsizetype count, float *out)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    if (array.size() != count)
        return false;
    for (qsizetype i = 0; i < count; ++i) {
        if (!array.at(i).isDouble())
            return false;
        out[i] = float(array.at(i).toDouble());
    }
    return true;
}

float glbReaderFloat(const unsigned char *p)
{
    quint32 bits = qFromLittleEndian<quint32>(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

QMatrix4x4 gltfNodeMatrix(const QJsonObject &node)
{
    QMatrix4x4 local;
    if (node.contains(QLatin1String("matrix"))) {
        float m[16];
        if (glbReaderNumbers(node.value(QLatin1String("matrix")), 16, m)) {
            for (int k = 0; k < 16; ++k)
                local(k % 4, k / 4) = m[k];
        }
        return local;
    }
    float v[4];
    if (glbReaderNumbers(node.value(QLatin1String("translation")), 3, v))
        local.translate(v[0], v[1], v[2]);
    if (glbReaderNumbers(node.value(QLatin1String("rotation")), 4, v))
        local.rotate(QQuaternion(v[3], v[0], v[1], v[2]));
    if (glbReaderNumbers(node.value(QLatin1String("scale")), 3, v))
        local.scale(v[0], v[1], v[2]);
    return local;
}

GlbReader::GlbReader(const QJsonObject &root, const unsigned char *bin, qint64 binLength, GlbMeshData &out)
    : m_accessors(root.value(QLatin1String("accessors")).toArray())
    , m_bufferViews(root.value(QLatin1String("bufferViews")).toArray())
    , m_meshes(root.value(QLatin1String("meshes")).toArray())
    , m_nodes(root.value(QLatin1String("nodes")).toArray())
    , m_bin(bin)
    , m_binLength(binLength)
    , m_out(out)
{
}

bool GlbReader::bufferView(qint64 index, BufferViewSlice &slice) const
{
    if (index < 0 || index >= m_bufferViews.size() || !m_bin)
        return false;
    const QJsonObject view = m_bufferViews.at(index).toObject();
    if (glbReaderWhole(view.value(QLatin1String("buffer")), 0) != 0)
        return false;
    const qint64 offset = glbReaderSize(view.value(QLatin1String("byteOffset")));
    const qint64 length = glbReaderSize(view.value(QLatin1String("byteLength")));
    if (offset < 0 || length <= 0 || m_binLength < offset || length > m_binLength - offset)
        return false;
    slice.data = m_bin + offset;
    slice.length = length;
    slice.stride = qint32(std::clamp<qint64>(glbReaderWhole(view.value(QLatin1String("byteStride")), 0), -1, qint64(1) << 30));
    return true;
}

void GlbReader::appendMesh(qint64 mesh, const QMatrix4x4 &world)
{
    if (mesh < 0 || mesh >= m_meshes.size())
        return;
    const QJsonArray primitives = m_meshes.at(mesh).toObject().value(QLatin1String("primitives")).toArray();
    for (const QJsonValue &entry : primitives) {
        const QJsonObject primitive = entry.toObject();
        if (glbReaderWhole(primitive.value(QLatin1String("mode")), 4) != 4)
            continue;
        const qint64 positionIndex =
            glbReaderWhole(primitive.value(QLatin1String("attributes")).toObject().value(QLatin1String("POSITION")), -1);
        if (positionIndex < 0 || positionIndex >= m_accessors.size())
            continue;
        const QJsonObject positionAccessor = m_accessors.at(positionIndex).toObject();
        const qint64 count = glbReaderSize(positionAccessor.value(QLatin1String("count")));
        if (positionAccessor.contains(QLatin1String("sparse"))
            || glbReaderWhole(positionAccessor.value(QLatin1String("componentType")), 0) != 5126
            || positionAccessor.value(QLatin1String("type")).toString() != QLatin1String("VEC3") || count < 1
            || count > kGlbMaxAccessorCount)
            continue;
        BufferViewSlice positionView;
        if (!bufferView(glbReaderWhole(positionAccessor.value(QLatin1String("bufferView")), -1), positionView))
            continue;
        const qint64 positionOffset = glbReaderSize(positionAccessor.value(QLatin1String("byteOffset")));
        const qint64 positionStride = positionView.stride <= 0 ? 12 : positionView.stride;
        if (positionOffset < 0 || positionStride < 12 || positionOffset > positionView.length
            || positionStride * (count - 1) + 12 > positionView.length - positionOffset)
            continue;
        std::vector<float> positions(size_t(3 * count));
        for (qint64 v = 0; v < count; ++v) {
            const unsigned char *p = positionView.data + positionOffset + positionStride * v;
            for (int k = 0; k < 3; ++k)
                positions[size_t(3 * v + k)] = glbReaderFloat(p + 4 * k);
        }

        std::vector<uint32_t> indices;
        if (primitive.contains(QLatin1String("indices"))) {
            const qint64 indexAccessorIndex = glbReaderWhole(primitive.value(QLatin1String("indices")), -1);
            if (indexAccessorIndex < 0 || indexAccessorIndex >= m_accessors.size())
                continue;
            const QJsonObject indexAccessor = m_accessors.at(indexAccessorIndex).toObject();
            const qint64 componentType = glbReaderWhole(indexAccessor.value(QLatin1String("componentType")), 0);
            const qint64 indexCount = glbReaderSize(indexAccessor.value(QLatin1String("count")));
            const qint64 elementSize = componentType == 5121 ? 1 : componentType == 5123 ? 2 : componentType == 5125 ? 4 : 0;
            if (indexAccessor.contains(QLatin1String("sparse"))
                || indexAccessor.value(QLatin1String("type")).toString() != QLatin1String("SCALAR") || elementSize == 0
                || indexCount < 1 || indexCount > kGlbMaxAccessorCount)
                continue;
            BufferViewSlice indexView;
            if (!bufferView(glbReaderWhole(indexAccessor.value(QLatin1String("bufferView")), -1), indexView))
                continue;
            const qint64 indexOffset = glbReaderSize(indexAccessor.value(QLatin1String("byteOffset")));
            const qint64 indexStride = indexView.stride <= 0 ? elementSize : indexView.stride;
            if (indexOffset < 0 || indexStride < elementSize || indexOffset > indexView.length
                || elementSize + indexStride * (indexCount - 1) > indexView.length - indexOffset)
                continue;
            indices.resize(size_t(indexCount));
            for (qint64 i = 0; i < indexCount; ++i) {
                const unsigned char *p = indexView.data + indexOffset + indexStride * i;
                indices[size_t(i)] = elementSize == 1 ? uint32_t(*p)
                    : elementSize == 2                ? uint32_t(qFromLittleEndian<quint16>(p))
                                                      : qFromLittleEndian<quint32>(p);
            }
        } else {
            indices.resize(size_t(count));
            for (qint64 i = 0; i < count; ++i)
                indices[size_t(i)] = uint32_t(i);
        }
        indices.resize(indices.size() - indices.size() % 3);
        if (indices.empty())
            continue;
        bool inRange = true;
        for (uint32_t index : indices) {
            if (index >= uint64_t(count)) {
                inRange = false;
                break;
            }
        }
        if (!inRange)
            continue;
        if (qint64(m_out.indices.size() / 3 + indices.size() / 3) > kGlbMaxTriangles)
            return;

        // A point that is not finite in model space (stored so, or carried
        // there by a node's transform) would poison every box and camera fit
        // made from the mesh: the primitive is bad and is skipped.
        bool finite = true;
        for (qint64 v = 0; v < count && finite; ++v) {
            const QVector3D p = world.map(QVector3D(positions[size_t(3 * v)], positions[size_t(3 * v + 1)],
                                                    positions[size_t(3 * v + 2)]));
            positions[size_t(3 * v)] = p.x();
            positions[size_t(3 * v + 1)] = p.y();
            positions[size_t(3 * v + 2)] = p.z();
            finite = std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
        }
        if (!finite)
            continue;
        const uint32_t base = uint32_t(m_out.positions.size() / 3);
        m_out.positions.insert(m_out.positions.end(), positions.begin(), positions.end());
        m_out.indices.reserve(m_out.indices.size() + indices.size());
        for (uint32_t index : indices)
            m_out.indices.push_back(base + index);
    }
}

void GlbReader::walkNode(qint64 node, const QMatrix4x4 &parentWorld, int depth, std::vector<bool> &visited)
{
    if (depth > kGlbMaxDepth || node < 0 || node >= m_nodes.size() || visited[size_t(node)])
        return;
    visited[size_t(node)] = true;
    const QJsonObject object = m_nodes.at(node).toObject();
    const QMatrix4x4 world = parentWorld * gltfNodeMatrix(object);
    if (object.contains(QLatin1String("mesh")))
        appendMesh(glbReaderWhole(object.value(QLatin1String("mesh")), -1), world);
    const QJsonArray children = object.value(QLatin1String("children")).toArray();
    for (const QJsonValue &child : children)
        walkNode(glbReaderWhole(child, -1), world, depth + 1, visited);
}

GlbMeshData parseGlbMesh(const QByteArray &bytes)
{
    GlbMeshData out;
    const qint64 size = bytes.size();
    const char *data = bytes.constData();
    if (size < 12 || glbReaderU32(data) != kGlbMagic) {
        out.error = QStringLiteral("Not a glTF-binary (.glb) file.");
        return out;
    }
    if (glbReaderU32(data + 4) != 2) {
        out.error = QStringLiteral("Unsupported glTF-binary version.");
        return out;
    }
    QByteArray json;
    const unsigned char *bin = nullptr;
    qint64 binLength = 0;
    if (size >= 20) {
        for (qint64 p = 12; p + 8 <= size;) {
            const qint64 length = glbReaderU32(data + p);
            const quint32 type = glbReaderU32(data + p + 4);
            if (size - (p + 8) < length)
                break;
            if (type == kGlbJsonChunk) {
                json = QByteArray(data + p + 8, length);
            } else if (type == kGlbBinChunk) {
                bin = reinterpret_cast<const unsigned char *>(data + p + 8);
                binLength = length;
            }
            p += 8 + length;
        }
    }
    if (json.isEmpty()) {
        out.error = QStringLiteral("GLB has no JSON chunk.");
        return out;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        out.error = QStringLiteral("GLB JSON chunk is malformed.");
        return out;
    }
    const QJsonObject root = document.object();
    out.generator = root.value(QLatin1String("asset")).toObject().value(QLatin1String("generator")).toString();

    GlbReader reader(root, bin, binLength, out);
    const QJsonArray nodes = root.value(QLatin1String("nodes")).toArray();
    const QJsonArray scenes = root.value(QLatin1String("scenes")).toArray();
    const qint64 scene = glbReaderWhole(root.value(QLatin1String("scene")), 0);
    QList<qint64> roots;
    if (scene >= 0 && scene < scenes.size()) {
        for (const QJsonValue &value : scenes.at(scene).toObject().value(QLatin1String("nodes")).toArray())
            roots.append(glbReaderWhole(value, -1));
    }
    if (roots.isEmpty()) {
        for (qint64 n = 0; n < nodes.size(); ++n)
            roots.append(n);
    }
    std::vector<bool> visited(size_t(nodes.size()), false);
    for (qint64 rootNode : std::as_const(roots))
        reader.walkNode(rootNode, QMatrix4x4(), 0, visited);

    if (out.positions.empty() || out.indices.empty()) {
        out.positions.clear();
        out.indices.clear();
        out.error = QStringLiteral("GLB contains no readable triangle mesh.");
        return out;
    }
    QVector3D lo(out.positions[0], out.positions[1], out.positions[2]);
    QVector3D hi = lo;
    for (size_t i = 0; i + 2 < out.positions.size(); i += 3) {
        const QVector3D p(out.positions[i], out.positions[i + 1], out.positions[i + 2]);
        lo = QVector3D(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z()));
        hi = QVector3D(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()),
                       std::max(hi.z(), p.z()));
    }
    out.boundsMin = lo;
    out.boundsMax = hi;
    out.ok = true;
    return out;
}

} // namespace Vorn
