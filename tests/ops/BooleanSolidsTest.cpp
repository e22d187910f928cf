// Invariants checked here:
// - The 3D combine hands the world-space meshes of the solids (list order,
//   non-solids left out) and the operation to the installed solid kernel, and
//   puts the kernel's result into one new solid centred on its bounding box,
//   with the first solid's layer and type, removing the solids, as one "Boolean
//   3D" step that undo and redo replay whole.
// - No kernel, a kernel failure, an empty result or fewer than two solids
//   change nothing.

#include "ops/BooleanCombine.h"
#include "ops/SolidBoolean.h"

#include "scene/data/DesignLayer.h"
#include "scene/data/SceneObject3D.h"

#include "EditOpsTestSupport.h"

namespace Vorn::Testing {
namespace {

// Two triangles of a unit square in the xy plane, local coordinates.
const TriangleMesh kSolidTestSquare = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0},
                                       {0, 0, 0}, {100, 100, 0}, {0, 100, 0}};

class BooleanSolidsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerOpsTestTypes(); }
    // The kernel is process-wide: leave none behind for other tests.
    void TearDown() override { setSolidBooleanKernel({}); }

    SceneObject3D *solid(const glm::dvec3 &location, const glm::dvec3 &scale = {1, 1, 1})
    {
        auto *s = doc.createObject<SceneObject3D>();
        s->setMesh(kSolidTestSquare, {{0, 0, 0}, {100, 0, 0}});
        s->locationAttribute().set(location);
        s->scaleAttribute().set(scale);
        return s;
    }

    // A stand-in kernel: remembers its input and answers with all meshes joined.
    void installJoiningKernel()
    {
        setSolidBooleanKernel([this](const std::vector<TriangleMesh> &meshes, int operation) {
            seenMeshes = meshes;
            seenOperation = operation;
            SolidBooleanResult result;
            result.ok = true;
            for (const TriangleMesh &m : meshes)
                result.triangles.insert(result.triangles.end(), m.begin(), m.end());
            result.edges = {meshes.front().front(), meshes.back().back()};
            return result;
        });
    }

    Document doc;
    std::vector<TriangleMesh> seenMeshes;
    int seenOperation = -1;
};

TEST_F(BooleanSolidsTest, KernelResultBecomesOneCentredSolid)
{
    DesignLayer *layer = doc.addDesignLayer(QStringLiteral("Set"));
    SceneObject3D *a = solid({1000, 0, 0}, {2, 1, 1});
    SceneObject3D *b = solid({0, 500, 300});
    a->designLayerLink().set(layer);
    b->designLayerLink().clear();
    RectangleObject *flat = addRectangle(doc, QRectF(0, 0, 10, 10));
    doc.setActiveDesignLayer(nullptr);
    installJoiningKernel();

    expectUndoRoundTrip(doc, QStringLiteral("Boolean 3D"), [&] {
        EXPECT_NE(Ops::booleanCombineSolids(&doc, {flat, a, nullptr, b}, 1), nullptr);
    });
    EXPECT_EQ(seenOperation, 1);
    ASSERT_EQ(seenMeshes.size(), 2u);
    EXPECT_EQ(seenMeshes[0][2], glm::dvec3(1200, 100, 0)) << "world space: scaled and placed";
    EXPECT_EQ(seenMeshes[1][2], glm::dvec3(100, 600, 300));

    QList<SceneObject3D *> solids;
    for (const auto &o : doc.objects()) {
        if (auto *s = qobject_cast<SceneObject3D *>(o.get()))
            solids.append(s);
    }
    ASSERT_EQ(solids.size(), 1);
    SceneObject3D *result = solids.first();
    // Joined bounds: x 0..1200, y 0..600, z 0..300.
    EXPECT_EQ(result->locationAttribute().get(), glm::dvec3(600, 300, 150));
    EXPECT_EQ(result->meshVerticesAttribute().get().size(), 12u);
    EXPECT_EQ(result->meshVerticesAttribute().get()[2], glm::dvec3(600, -200, -150));
    EXPECT_EQ(result->meshEdgesAttribute().get().front(), glm::dvec3(400, -300, -150));
    EXPECT_EQ(result->designLayerLink().target(), layer);
    EXPECT_NE(doc.findObject(flat->id()), nullptr) << "non-solids stay";
}

TEST_F(BooleanSolidsTest, NothingChangesWithoutAUsableResult)
{
    SceneObject3D *a = solid({0, 0, 0});
    SceneObject3D *b = solid({50, 0, 0});
    RectangleObject *flat = addRectangle(doc, QRectF(0, 0, 10, 10));
    const DocState before = capture(doc);

    EXPECT_EQ(Ops::booleanCombineSolids(&doc, {a, b}, 0), nullptr) << "no kernel installed";
    installJoiningKernel();
    EXPECT_EQ(Ops::booleanCombineSolids(&doc, {a, flat}, 0), nullptr) << "one solid";
    EXPECT_EQ(Ops::booleanCombineSolids(nullptr, {a, b}, 0), nullptr);
    setSolidBooleanKernel([](const std::vector<TriangleMesh> &, int) { return SolidBooleanResult(); });
    EXPECT_EQ(Ops::booleanCombineSolids(&doc, {a, b}, 2), nullptr) << "kernel failure";
    setSolidBooleanKernel([](const std::vector<TriangleMesh> &, int) {
        SolidBooleanResult empty;
        empty.ok = true;
        return empty;
    });
    EXPECT_EQ(Ops::booleanCombineSolids(&doc, {a, b}, 2), nullptr) << "empty result";

    EXPECT_TRUE(differences(before, capture(doc)).isEmpty());
    EXPECT_TRUE(doc.undoTexts().isEmpty());
    EXPECT_EQ(insertBooleanSolid(&doc, {}, {}, {a->id()}, nullptr, nullptr), nullptr);
    EXPECT_NE(doc.findObject(a->id()), nullptr);
}

} // namespace
} // namespace Vorn::Testing
