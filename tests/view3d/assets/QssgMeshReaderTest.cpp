// The Quick 3D mesh reader: meshes written by Qt's own mesh writer come back
// as the triangles they hold; every refusal gives its message; subsets and
// indices out of range are skipped, never read past.

#include "ModelAssetsTestSupport.h"

#include "view3d/assets/QssgMeshReader.h"

#include <QTemporaryDir>

#include <QtQuick3DUtils/private/qssgmesh_p.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using QSSGMesh::Mesh;
using QSSGMesh::RuntimeMeshData;

struct QssgMeshShape
{
    Mesh::DrawMode mode = Mesh::DrawMode::Triangles;
    int vertexCount = 4;
    int stride = 12;
    int positionOffset = 0;
    RuntimeMeshData::Attribute::Semantic positionSemantic = RuntimeMeshData::Attribute::PositionSemantic;
    Mesh::ComponentType positionType = Mesh::ComponentType::Float32;
    std::vector<quint32> indices = {0, 1, 2, 0, 2, 3};
    Mesh::ComponentType indexType = Mesh::ComponentType::UnsignedInt16;
    QList<QPair<quint32, quint32>> subsets = {{0, 6}}; // offset, count
};

QString qssgMeshWrite(const QString &path, const QssgMeshShape &shape)
{
    RuntimeMeshData data;
    data.m_primitiveType = shape.mode;
    data.m_stride = shape.stride;
    data.m_vertexBuffer = QByteArray(shape.vertexCount * shape.stride, '\0');
    for (int v = 0; v < shape.vertexCount; ++v) {
        const float p[3] = {float(v), float(v * 10), 1.0f};
        if (shape.positionOffset + 12 <= shape.stride)
            std::memcpy(data.m_vertexBuffer.data() + v * shape.stride + shape.positionOffset, p, 12);
    }
    data.m_attributes[0].semantic = shape.positionSemantic;
    data.m_attributes[0].componentType = shape.positionType;
    data.m_attributes[0].offset = shape.positionOffset;
    data.m_attributeCount = 1;
    if (!shape.indices.empty()) {
        data.m_attributes[1].semantic = RuntimeMeshData::Attribute::IndexSemantic;
        data.m_attributes[1].componentType = shape.indexType;
        data.m_attributeCount = 2;
        for (quint32 i : shape.indices) {
            if (shape.indexType == Mesh::ComponentType::UnsignedInt16) {
                const quint16 v = quint16(i);
                data.m_indexBuffer.append(reinterpret_cast<const char *>(&v), 2);
            } else {
                data.m_indexBuffer.append(reinterpret_cast<const char *>(&i), 4);
            }
        }
    }
    for (const auto &[offset, count] : shape.subsets) {
        Mesh::Subset subset;
        subset.offset = offset;
        subset.count = count;
        data.m_subsets.append(subset);
    }
    QString error;
    const Mesh mesh = Mesh::fromRuntimeData(data, &error);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write");
    mesh.save(&file);
    return error;
}

TEST(QssgMeshReaderTest, RulesOfTheContainer)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        std::function<void(QssgMeshShape &)> edit;
        int triangles;
        const char *error;
    };
    const std::vector<Case> cases = {
        {"two indexed triangles", [](QssgMeshShape &) {}, 2, ""},
        {"32-bit indices", [](QssgMeshShape &s) { s.indexType = Mesh::ComponentType::UnsignedInt32; }, 2, ""},
        {"triangle strip", [](QssgMeshShape &s) { s.mode = Mesh::DrawMode::TriangleStrip; }, 0,
         "draw mode is not Triangles (5)"},
        {"no position", [](QssgMeshShape &s) { s.positionSemantic = RuntimeMeshData::Attribute::NormalSemantic; }, 0,
         "no attr_pos attribute"},
        {"integer positions", [](QssgMeshShape &s) { s.positionType = Mesh::ComponentType::Int32; }, 0,
         "position is not 3+ x Float32"},
        {"8-bit indices", [](QssgMeshShape &s) { s.indexType = Mesh::ComponentType::UnsignedInt8; }, 0,
         "unsupported index component type (1)"},
        {"seven indices", [](QssgMeshShape &s) { s.indices = {0, 1, 2, 0, 2, 3, 1}; s.subsets = {{0, 7}}; }, 2, ""},
        {"one index out of range",
         [](QssgMeshShape &s) { s.indices = {0, 1, 2, 0, 2, 4}; }, 1, ""},
        {"every index out of range",
         [](QssgMeshShape &s) { s.indices = {7, 8, 9}; s.subsets = {{0, 3}}; }, 0, "no triangles decoded"},
        {"subset past the indices uses them all", [](QssgMeshShape &s) { s.subsets = {{3, 9}}; }, 2, ""},
        {"unindexed seven vertices", [](QssgMeshShape &s) { s.indices.clear(); s.vertexCount = 7; s.subsets = {{0, 7}}; },
         2, ""},
        {"unindexed two vertices", [](QssgMeshShape &s) { s.indices.clear(); s.vertexCount = 2; s.subsets = {{0, 2}}; },
         0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QssgMeshShape shape;
        c.edit(shape);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".mesh"));
        qssgMeshWrite(path, shape);
        QString error;
        const std::vector<glm::dvec3> soup = Vorn::readQssgMesh(path, &error);
        EXPECT_EQ(int(soup.size()), 3 * c.triangles);
        EXPECT_EQ(error.toStdString(), std::string(c.error));
        if (c.triangles > 0) {
            EXPECT_EQ(soup[1], glm::dvec3(1, 10, 1));
        }
    }
}

TEST(QssgMeshReaderTest, OtherFilesAreRefused)
{
    QTemporaryDir dir;
    QString error = QStringLiteral("untouched");
    EXPECT_TRUE(Vorn::readQssgMesh(dir.filePath(QStringLiteral("missing.mesh")), &error).empty());
    EXPECT_EQ(error, QStringLiteral("cannot open %1").arg(dir.filePath(QStringLiteral("missing.mesh"))));

    QFile other(dir.filePath(QStringLiteral("box.mesh")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(modelAssetsRead(modelAssetsPath(QStringLiteral("OBJ/box.obj"))));
    other.close();
    EXPECT_TRUE(Vorn::readQssgMesh(other.fileName(), &error).empty());
    EXPECT_EQ(error, QStringLiteral("not a valid QSSGMesh container"));

    // Every prefix of a real mesh file: refused or read, never a crash.
    const QString real = dir.filePath(QStringLiteral("real.mesh"));
    qssgMeshWrite(real, QssgMeshShape());
    const QByteArray bytes = modelAssetsRead(real);
    for (int length = 0; length < bytes.size(); length += 5) {
        QFile cut(dir.filePath(QStringLiteral("cut.mesh")));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write(bytes.left(length));
        cut.close();
        EXPECT_LE(Vorn::readQssgMesh(cut.fileName()).size(), 6u);
    }
}

} // namespace
