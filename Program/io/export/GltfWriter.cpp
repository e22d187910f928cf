#include "io/export/GltfWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

void gltfWriterAppendU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void gltfWriterAppendFloats(QByteArray &out, const std::vector<glm::vec3> &values)
{
    for (const glm::vec3 &v : values)
        for (int i = 0; i < 3; ++i) {
            char bytes[4];
            qToLittleEndian(v[i], bytes);
            out.append(bytes, 4);
        }
}

double gltfWriterChannel(float value)
{
    const double v = double(value);
    if (!std::isfinite(v) || v < 0)
        return 0;
    return v > 1 ? 1 : v;
}

} // namespace

QJsonArray jsonNumberArray(float x, float y, float z)
{
    return QJsonArray{double(x), double(y), double(z)};
}

QByteArray writeGltf(const std::vector<glm::dvec3> &points, const QColor &colour)
{
    if (points.size() < 3)
        return {};
    const size_t triangles = points.size() / 3;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    positions.reserve(triangles * 3);
    normals.reserve(triangles * 3);
    const float big = std::numeric_limits<float>::max();
    glm::vec3 lo(big), hi(-big);
    auto mapped = [](const glm::dvec3 &p) {
        return glm::vec3(float(p.x / 10000.0), float(p.z / 10000.0), float(p.y / 10000.0));
    };
    for (size_t t = 0; t < triangles; ++t) {
        const glm::dvec3 &a = points[3 * t];
        const glm::dvec3 &b = points[3 * t + 1];
        const glm::dvec3 &c = points[3 * t + 2];
        bool finite = true;
        for (const glm::dvec3 *p : {&a, &b, &c})
            for (int i = 0; i < 3; ++i)
                finite = finite && std::isfinite((*p)[i]);
        if (!finite)
            continue;
        const glm::vec3 a1 = mapped(a), b1 = mapped(b), c1 = mapped(c);
        const glm::vec3 n = glm::cross(c1 - a1, b1 - a1);
        const float length = glm::length(n);
        if (!std::isfinite(length) || !(length > 1e-12f))
            continue;
        const glm::vec3 unit = n / length;
        for (const glm::vec3 &v : {a1, c1, b1}) {
            positions.push_back(v);
            normals.push_back(unit);
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    }
    if (positions.empty())
        return {};

    const qint64 count = qint64(positions.size());
    const qint64 half = 12 * count;
    QByteArray bin;
    bin.reserve(2 * half);
    gltfWriterAppendFloats(bin, positions);
    gltfWriterAppendFloats(bin, normals);
    while (bin.size() % 4)
        bin.append('\0');

    const QColor c = colour.isValid() ? colour : QColor(180, 180, 180);
    const double alpha = gltfWriterChannel(c.alphaF());
    QJsonObject pbr{{QStringLiteral("baseColorFactor"),
                     QJsonArray{gltfWriterChannel(c.redF()), gltfWriterChannel(c.greenF()),
                                gltfWriterChannel(c.blueF()), alpha}},
                    {QStringLiteral("metallicFactor"), 0},
                    {QStringLiteral("roughnessFactor"), 1}};
    QJsonObject material{{QStringLiteral("pbrMetallicRoughness"), pbr}, {QStringLiteral("doubleSided"), true}};
    if (alpha < 0.999)
        material.insert(QStringLiteral("alphaMode"), QStringLiteral("BLEND"));
    auto view = [](qint64 offset, qint64 length) {
        return QJsonObject{{QStringLiteral("buffer"), 0},
                           {QStringLiteral("byteOffset"), double(offset)},
                           {QStringLiteral("byteLength"), double(length)},
                           {QStringLiteral("target"), 34962}};
    };
    const QJsonObject root{
        {QStringLiteral("asset"),
         QJsonObject{{QStringLiteral("version"), QStringLiteral("2.0")},
                     {QStringLiteral("generator"), QStringLiteral("Vorn Mirlow")}}},
        {QStringLiteral("scene"), 0},
        {QStringLiteral("scenes"), QJsonArray{QJsonObject{{QStringLiteral("nodes"), QJsonArray{0}}}}},
        {QStringLiteral("nodes"), QJsonArray{QJsonObject{{QStringLiteral("mesh"), 0}}}},
        {QStringLiteral("meshes"),
         QJsonArray{QJsonObject{
             {QStringLiteral("primitives"),
              QJsonArray{QJsonObject{{QStringLiteral("attributes"),
                                      QJsonObject{{QStringLiteral("POSITION"), 0}, {QStringLiteral("NORMAL"), 1}}},
                                     {QStringLiteral("material"), 0},
                                     {QStringLiteral("mode"), 4}}}}}}},
        {QStringLiteral("materials"), QJsonArray{material}},
        {QStringLiteral("buffers"), QJsonArray{QJsonObject{{QStringLiteral("byteLength"), double(bin.size())}}}},
        {QStringLiteral("bufferViews"), QJsonArray{view(0, half), view(half, half)}},
        {QStringLiteral("accessors"),
         QJsonArray{QJsonObject{{QStringLiteral("bufferView"), 0},
                                {QStringLiteral("componentType"), 5126},
                                {QStringLiteral("count"), double(count)},
                                {QStringLiteral("type"), QStringLiteral("VEC3")},
                                {QStringLiteral("min"), jsonNumberArray(lo.x, lo.y, lo.z)},
                                {QStringLiteral("max"), jsonNumberArray(hi.x, hi.y, hi.z)}},
                    QJsonObject{{QStringLiteral("bufferView"), 1},
                                {QStringLiteral("componentType"), 5126},
                                {QStringLiteral("count"), double(count)},
                                {QStringLiteral("type"), QStringLiteral("VEC3")}}}},
    };
    QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Compact);
    while (json.size() % 4)
        json.append(' ');

    QByteArray glb;
    glb.reserve(28 + json.size() + bin.size());
    gltfWriterAppendU32(glb, 0x46546C67u);
    gltfWriterAppendU32(glb, 2);
    gltfWriterAppendU32(glb, quint32(28 + json.size() + bin.size()));
    gltfWriterAppendU32(glb, quint32(json.size()));
    gltfWriterAppendU32(glb, 0x4E4F534Au);
    glb.append(json);
    gltfWriterAppendU32(glb, quint32(bin.size()));
    gltfWriterAppendU32(glb, 0x004E4942u);
    glb.append(bin);
    return glb;
}

} // namespace Vorn
