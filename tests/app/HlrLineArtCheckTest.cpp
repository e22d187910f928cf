// The hidden-line fixture with converted model parts and the line-art check
// of its subjects: a folder of ".mesh" files becomes one subject per part in
// the grid scene and one merged subject in the assembly scene, each with its
// line in the check's report, and a damaged file
// is named and skipped; the check fails a crossing whose pipes miss the truss
// and a document without meshes.

#include "AppProcess.h"

#include "devtools/selftests/HlrFixture.h"
#include "devtools/selftests/MeshLineArtSelfCheck.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/TrussGeometry.h"
#include "store/DocumentStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <QtQuick3DUtils/private/qssgmesh_p.h>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// hlrLineArtTiltedBox: a box of the given half sizes turned about x and y
// (so that its lower edges lie under its upper faces in plan) and moved.
std::vector<glm::dvec3> hlrLineArtTiltedBox(const glm::dvec3 &half, const glm::dvec3 &at)
{
    const glm::dmat4 turn = glm::translate(glm::dmat4(1.0), at) * glm::rotate(glm::dmat4(1.0), 0.5, {1.0, 0.0, 0.0})
        * glm::rotate(glm::dmat4(1.0), 0.4, {0.0, 1.0, 0.0});
    const glm::dvec3 lo = -half, hi = half;
    const glm::dvec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                             {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<glm::dvec3> out;
    for (const auto &f : faces) {
        for (int i : {f[0], f[1], f[2], f[0], f[2], f[3]})
            out.emplace_back(turn * glm::dvec4(c[i], 1.0));
    }
    return out;
}

// hlrLineArtWriteMesh: the soup written as Qt's converter writes a part.
bool hlrLineArtWriteMesh(const QString &path, const std::vector<glm::dvec3> &soup)
{
    QSSGMesh::RuntimeMeshData data;
    data.m_primitiveType = QSSGMesh::Mesh::DrawMode::Triangles;
    data.m_stride = 12;
    for (const glm::dvec3 &p : soup) {
        const float f[3] = {float(p.x), float(p.y), float(p.z)};
        data.m_vertexBuffer.append(reinterpret_cast<const char *>(f), sizeof f);
    }
    data.m_attributes[0].semantic = QSSGMesh::RuntimeMeshData::Attribute::PositionSemantic;
    data.m_attributes[0].componentType = QSSGMesh::Mesh::ComponentType::Float32;
    data.m_attributes[1].semantic = QSSGMesh::RuntimeMeshData::Attribute::IndexSemantic;
    data.m_attributes[1].componentType = QSSGMesh::Mesh::ComponentType::UnsignedInt32;
    data.m_attributeCount = 2;
    for (quint32 i = 0; i < quint32(soup.size()); ++i)
        data.m_indexBuffer.append(reinterpret_cast<const char *>(&i), sizeof i);
    QSSGMesh::Mesh::Subset subset;
    subset.offset = 0;
    subset.count = quint32(soup.size());
    data.m_subsets.append(subset);
    QString error;
    const QSSGMesh::Mesh mesh = QSSGMesh::Mesh::fromRuntimeData(data, &error);
    QFile file(path);
    return mesh.isValid() && file.open(QIODevice::WriteOnly) && mesh.save(&file) > 0;
}

class HlrLineArtCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vorn::registerDocumentObjectTypes();
        ASSERT_TRUE(dir.isValid());
        meshes = dir.filePath(QStringLiteral("meshes"));
        ASSERT_TRUE(QDir().mkpath(meshes));
        // Two parts in millimetre-like units, side by side, and a damaged file.
        ASSERT_TRUE(hlrLineArtWriteMesh(meshes + QStringLiteral("/base.mesh"),
                                        hlrLineArtTiltedBox({400.0, 300.0, 100.0}, {0.0, 0.0, 0.0})));
        ASSERT_TRUE(hlrLineArtWriteMesh(meshes + QStringLiteral("/head.mesh"),
                                        hlrLineArtTiltedBox({150.0, 150.0, 200.0}, {200.0, 0.0, 400.0})));
        QFile broken(meshes + QStringLiteral("/broken.mesh"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a mesh at all");
    }
    VornTest::AppRun run(const QStringList &arguments)
    {
        return VornTest::runApp(arguments, VornTest::appEnvironment(dir.filePath(QStringLiteral("profile")), true));
    }
    QTemporaryDir dir;
    QString meshes;
};

TEST_F(HlrLineArtCheck, ConvertedPartsBecomeSubjectsOfTheCheck)
{
    const struct
    {
        const char *scene;
        int subjects;
        const char *line;
    } cases[] = {
        {"grid", 10, "  part head centre ("},
        {"assembly", 1, "Merged 2 parts into one soup of 24 triangles\n"},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.scene) + QStringLiteral(".VORN"));
        const VornTest::AppRun result =
            run({QStringLiteral("--hlr-fixture"), path, meshes, QStringLiteral("--scene"), QLatin1String(c.scene)});
        ASSERT_TRUE(result.finished);
        const std::string out = result.out.toStdString();
        EXPECT_TRUE(result.out.contains(QStringLiteral("WARN: broken.mesh: "))) << out;
        EXPECT_EQ(result.out.count(QStringLiteral("  part ")), 2) << out;
        EXPECT_TRUE(result.out.contains(QStringLiteral("Imported 2 mesh parts, 24 triangles, source extent "))) << out;
        EXPECT_TRUE(result.out.contains(QLatin1String(c.line))) << out;
        EXPECT_TRUE(result.out.contains(QStringLiteral("OK: wrote %1 subjects (scene '%2')").arg(c.subjects).arg(
            QLatin1String(c.scene))))
            << out;
        // The parts are in the check: each has its line, and the assembly
        // hides some of itself.
        EXPECT_TRUE(result.out.contains(QStringLiteral("  %1 tris      %2")
                                            .arg(QLatin1String(c.subjects == 1 ? "Assembly (merged)" : "head"), -26)
                                            .arg(c.subjects == 1 ? 24 : 12)))
            << out;
        EXPECT_FALSE(result.out.contains(QStringLiteral("FAIL: assembly scene"))) << out;
        EXPECT_FALSE(result.out.contains(QStringLiteral("emitted no visible segments"))) << out;
    }
    // The parts share one place and the largest size of the two together.
    Vorn::Document saved;
    Vorn::DocumentStore store;
    ASSERT_TRUE(store.open(dir.filePath(QStringLiteral("grid.VORN"))) && store.load(&saved, false, true));
    glm::dvec3 lo(1e300), hi(-1e300);
    int parts = 0;
    for (const auto &object : saved.objects()) {
        auto *mesh = qobject_cast<Vorn::SceneObject3D *>(object.get());
        if (!mesh || (mesh->labelAttribute().get() != QLatin1String("base")
                      && mesh->labelAttribute().get() != QLatin1String("head")))
            continue;
        ++parts;
        EXPECT_EQ(mesh->locationAttribute().get(), glm::dvec3(50000, 126800, 0));
        for (const glm::dvec3 &p : mesh->meshVerticesAttribute().get()) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    EXPECT_EQ(parts, 2);
    const glm::dvec3 size = hi - lo;
    EXPECT_NEAR(std::max({size.x, size.y, size.z}), 60000.0, 1.0);
    EXPECT_NEAR((lo.x + hi.x) / 2.0, 0.0, 1.0);
    EXPECT_NEAR((lo.z + hi.z) / 2.0, 0.0, 1.0);

    // A folder without readable parts leaves the assembly without subjects.
    const QString empty = dir.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    const VornTest::AppRun none = run({QStringLiteral("--hlr-fixture"), dir.filePath(QStringLiteral("none.VORN")),
                                       empty, QStringLiteral("--scene"), QStringLiteral("assembly")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.contains(QStringLiteral("WARN: no *.mesh files in ") + empty)) << none.out.toStdString();
    EXPECT_TRUE(none.out.contains(QStringLiteral("FAIL: scene 'assembly' produced no subjects")));
}

// The check sees what is wrong with a scene: pipes beside the truss instead
// of across it hide none of it, and a document without meshes has nothing
// to check.
TEST_F(HlrLineArtCheck, TheCheckFailsScenesThatShowNothingOfWhatItChecks)
{
    Vorn::Document document;
    document.openTransaction(QStringLiteral("Build"));
    const std::vector<glm::dvec3> truss = Vorn::trussMesh(0, 20000.0, 3000.0, 3000.0, 500.0);
    const std::vector<glm::dvec3> pipe = Vorn::pipeMesh(30000.0, 483.0);
    Vorn::addHlrSubject(document, QStringLiteral("Truss (flat)"), truss, {}, {18000, 18000, 0}, {0, 0, 0}, 25.0);
    Vorn::addHlrSubject(document, QStringLiteral("Pipe (300mm above)"), pipe, {}, {13000, 60000, 3000},
                        {0, 0, 1.5707963267948966}, 25.0);
    Vorn::addHlrSubject(document, QStringLiteral("Pipe (300mm below)"), pipe, {}, {23000, 60000, -3000},
                        {0, 0, 1.5707963267948966}, 25.0);
    document.commitTransaction();
    QString report;
    QTextStream out(&report);
    EXPECT_FALSE(Vorn::runMeshLineArtSelfCheck(document, QStringLiteral("crossing"), out));
    EXPECT_TRUE(report.contains(QStringLiteral("FAIL: crossing scene \u2014 cross-object occlusion removed only ")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("  [merged scene]             tris "))) << report.toStdString();
    EXPECT_TRUE(report.endsWith(QStringLiteral("SELF-CHECK FAILED\n")));

    Vorn::Document nothing;
    report.clear();
    EXPECT_FALSE(Vorn::runMeshLineArtSelfCheck(nothing, QStringLiteral("grid"), out));
    EXPECT_TRUE(report.endsWith(QStringLiteral("0 subjects, plan view along -Z, sample pitch default)\n"
                                               "FAIL: no mesh-bearing subjects to classify\n")))
        << report.toStdString();
}

} // namespace
