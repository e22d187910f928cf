#pragma once

// Shared helpers of the model asset tests: an application object, GLB files
// built from JSON and binary data, small soups and the independent reader
// (the model import library) that the readers are compared with.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <QtEndian>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

inline void modelAssetsEnsureApp()
{
    static int argc = 1;
    static char name[] = "test_model_assets";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

inline QString modelAssetsPath(const QString &relative)
{
    return QStringLiteral(VORN_ASSIMP_MODELS) + QLatin1Char('/') + relative;
}

inline QByteArray modelAssetsRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below the test models folder whose suffix (lower case) is one of `suffixes`.
inline QStringList modelAssetsFiles(const QStringList &suffixes)
{
    QStringList out;
    QDirIterator it(QStringLiteral(VORN_ASSIMP_MODELS), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (suffixes.contains(QFileInfo(path).suffix().toLower()))
            out.append(path);
    }
    out.sort();
    return out;
}

inline void modelAssetsPutU32(QByteArray &out, quint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    out.append(b, 4);
}

// A GLB container of the given chunks, padded to four bytes as writers do.
inline QByteArray modelAssetsGlb(QByteArray json, QByteArray bin, quint32 version = 2)
{
    while (json.size() % 4)
        json.append(' ');
    while (bin.size() % 4)
        bin.append('\0');
    QByteArray out;
    modelAssetsPutU32(out, 0x46546C67u);
    modelAssetsPutU32(out, version);
    modelAssetsPutU32(out, quint32(12 + 8 + json.size() + (bin.isEmpty() ? 0 : 8 + bin.size())));
    modelAssetsPutU32(out, quint32(json.size()));
    modelAssetsPutU32(out, 0x4E4F534Au);
    out.append(json);
    if (!bin.isEmpty()) {
        modelAssetsPutU32(out, quint32(bin.size()));
        modelAssetsPutU32(out, 0x004E4942u);
        out.append(bin);
    }
    return out;
}

inline QByteArray modelAssetsFloats(const std::vector<float> &values)
{
    QByteArray out;
    for (float v : values) {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        modelAssetsPutU32(out, bits);
    }
    return out;
}

// One unit right triangle (0,0,0) (1,0,0) (0,1,0) as a GLB mesh 0, POSITION
// accessor 0 on view 0, no indices; `patch` edits the JSON root first.
template<typename Patch>
QByteArray modelAssetsTriangleGlb(Patch patch)
{
    const QByteArray bin = modelAssetsFloats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    QJsonObject root{
        {QStringLiteral("asset"), QJsonObject{{QStringLiteral("version"), QStringLiteral("2.0")},
                                              {QStringLiteral("generator"), QStringLiteral("test")}}},
        {QStringLiteral("buffers"), QJsonArray{QJsonObject{{QStringLiteral("byteLength"), bin.size()}}}},
        {QStringLiteral("bufferViews"),
         QJsonArray{QJsonObject{{QStringLiteral("buffer"), 0}, {QStringLiteral("byteLength"), bin.size()}}}},
        {QStringLiteral("accessors"),
         QJsonArray{QJsonObject{{QStringLiteral("bufferView"), 0},
                                {QStringLiteral("componentType"), 5126},
                                {QStringLiteral("count"), 3},
                                {QStringLiteral("type"), QStringLiteral("VEC3")},
                                {QStringLiteral("min"), QJsonArray{0, 0, 0}},
                                {QStringLiteral("max"), QJsonArray{1, 1, 0}}}}},
        {QStringLiteral("meshes"),
         QJsonArray{QJsonObject{{QStringLiteral("primitives"),
                                 QJsonArray{QJsonObject{{QStringLiteral("attributes"),
                                                         QJsonObject{{QStringLiteral("POSITION"), 0}}}}}}}}},
        {QStringLiteral("nodes"), QJsonArray{QJsonObject{{QStringLiteral("mesh"), 0}}}},
        {QStringLiteral("scenes"), QJsonArray{QJsonObject{{QStringLiteral("nodes"), QJsonArray{0}}}}},
        {QStringLiteral("scene"), 0}};
    QByteArray binOut = bin;
    patch(root, binOut);
    return modelAssetsGlb(QJsonDocument(root).toJson(QJsonDocument::Compact), binOut);
}

inline QByteArray modelAssetsTriangleGlb()
{
    return modelAssetsTriangleGlb([](QJsonObject &, QByteArray &) {});
}

struct ModelAssetsBox
{
    QVector3D min;
    QVector3D max;
    int points = 0;
};

// The box of every vertex of a file as the model import library reads it,
// node transforms applied; nothing when it cannot read the file.
inline std::optional<ModelAssetsBox> modelAssetsOracleBox(const QString &path)
{
    Assimp::Importer importer;
    const aiScene *scene = importer.ReadFile(path.toStdString(), aiProcess_PreTransformVertices);
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE))
        return std::nullopt;
    ModelAssetsBox box;
    box.min = QVector3D(1e30f, 1e30f, 1e30f);
    box.max = -box.min;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        for (unsigned v = 0; v < scene->mMeshes[m]->mNumVertices; ++v) {
            const aiVector3D p = scene->mMeshes[m]->mVertices[v];
            const QVector3D q(p.x, p.y, p.z);
            for (int k = 0; k < 3; ++k) {
                box.min[k] = std::min(box.min[k], q[k]);
                box.max[k] = std::max(box.max[k], q[k]);
            }
            ++box.points;
        }
    }
    if (box.points == 0)
        return std::nullopt;
    return box;
}

// A closed axis-aligned cube of 12 triangles wound outward.
inline std::vector<glm::dvec3> modelAssetsCube(double size = 1.0)
{
    const glm::dvec3 c[8] = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0},
                             {0, 0, size}, {size, 0, size}, {size, size, size}, {0, size, size}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<glm::dvec3> soup;
    for (const auto &f : faces) {
        soup.insert(soup.end(), {c[f[0]], c[f[1]], c[f[2]], c[f[0]], c[f[2]], c[f[3]]});
    }
    return soup;
}

// A closed cylinder of radius r and height h around the z axis with n sides.
inline std::vector<glm::dvec3> modelAssetsCylinder(int n, double r, double h)
{
    std::vector<glm::dvec3> soup;
    const auto at = [&](int i, double z) {
        const double a = 2.0 * M_PI * double(i % n) / double(n);
        return glm::dvec3(r * std::cos(a), r * std::sin(a), z);
    };
    for (int i = 0; i < n; ++i) {
        const glm::dvec3 b0 = at(i, 0), b1 = at(i + 1, 0), t0 = at(i, h), t1 = at(i + 1, h);
        soup.insert(soup.end(), {b0, b1, t1, b0, t1, t0});
        soup.insert(soup.end(), {glm::dvec3(0, 0, h), t0, t1});
        soup.insert(soup.end(), {glm::dvec3(0, 0, 0), b1, b0});
    }
    return soup;
}

// A UV sphere (smooth normals everywhere) of radius r.
inline std::vector<glm::dvec3> modelAssetsSphere(int rings, int sectors, double r)
{
    std::vector<glm::dvec3> soup;
    const auto at = [&](int ring, int sector) {
        const double theta = M_PI * double(ring) / double(rings);
        const double phi = 2.0 * M_PI * double(sector % sectors) / double(sectors);
        return glm::dvec3(r * std::sin(theta) * std::cos(phi), r * std::sin(theta) * std::sin(phi), r * std::cos(theta));
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sectors; ++j) {
            const glm::dvec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if (i != 0)
                soup.insert(soup.end(), {a, b, d});
            if (i != rings - 1)
                soup.insert(soup.end(), {b, c, d});
        }
    }
    return soup;
}
