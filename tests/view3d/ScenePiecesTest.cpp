// The pure pieces of the scene, without a window: the edge topology of a
// triangle soup and the hidden-line art built from it, the similarity test
// that decides whether a placement can be instanced, the scene metrics that
// leave far outliers out, and the mesh model list that turns new rows into
// inserts and removes instead of a reset.

#include "view3d/assets/MeshLineArt.h"
#include "view3d/scene/HiddenLineArt.h"
#include "view3d/scene/MeshModelList.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <QSignalSpy>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace Vorn;

std::vector<glm::dvec3> scenePiecesCube()
{
    const glm::dvec3 c[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<glm::dvec3> out;
    for (const auto &f : faces)
        out.insert(out.end(), {c[f[0]], c[f[1]], c[f[2]], c[f[0]], c[f[2]], c[f[3]]});
    return out;
}

TEST(ScenePieces, CubeTopologyAndItsHardEdges)
{
    MeshLineArt::Options options;
    options.smoothAngle = 0.175;
    const MeshLineArt::Topology topology = MeshLineArt::buildTopology(scenePiecesCube(), options);
    EXPECT_EQ(topology.positions.size(), 8u);
    EXPECT_EQ(std::count(topology.faceValid.begin(), topology.faceValid.end(), 1), 12);
    ASSERT_EQ(topology.edges.size(), 18u) << "12 cube edges and 6 face diagonals";
    const auto contours = std::count_if(topology.edges.begin(), topology.edges.end(),
                                        [](const MeshLineArt::Edge &e) { return e.kind == MeshLineArt::Contour; });
    EXPECT_EQ(contours, 12);

    const auto art = Viewport3DHlAssetArt::build(scenePiecesCube(), options, 5.0);
    ASSERT_TRUE(art);
    const auto hard = std::count_if(art->edges.begin(), art->edges.end(), [](const HlEdge &e) { return !e.smooth; });
    EXPECT_EQ(hard, 12) << "the flat diagonals draw nothing";
    EXPECT_NEAR(art->diagonal, std::sqrt(3.0), 1e-9);
}

TEST(ScenePieces, DegenerateSoupsHaveNoFaces)
{
    const MeshLineArt::Options options;
    EXPECT_TRUE(MeshLineArt::buildTopology({{0, 0, 0}, {1, 0, 0}}, options).edges.empty());
    EXPECT_TRUE(MeshLineArt::buildTopology({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, options).edges.empty());
    EXPECT_TRUE(MeshLineArt::buildTopology({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, options).edges.empty());
}

TEST(ScenePieces, OnlySimilarityTransformsCanBeInstanced)
{
    const glm::dmat4 turned = glm::rotate(glm::dmat4(1.0), 0.7, glm::dvec3(0.3, 0.5, 0.8));
    struct Case
    {
        const char *name;
        glm::dmat4 m;
        bool similar;
        double scale;
        double handedness;
    };
    const Case cases[] = {
        {"identity", glm::dmat4(1.0), true, 1.0, 1.0},
        {"turned, scaled 3, moved", glm::translate(glm::dmat4(1.0), glm::dvec3(5, 6, 7)) * turned * glm::scale(glm::dmat4(1.0), glm::dvec3(3.0)), true, 3.0, 1.0},
        {"mirrored", glm::scale(glm::dmat4(1.0), glm::dvec3(-1, 1, 1)), true, 1.0, -1.0},
        {"stretched", glm::scale(glm::dmat4(1.0), glm::dvec3(1, 2, 1)), false, 0.0, 0.0},
        {"sheared", glm::dmat4(1, 0, 0, 0, 0.5, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), false, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        double scale = 0.0, handedness = 0.0;
        EXPECT_EQ(isSimilarityTransform(c.m, &scale, &handedness), c.similar) << c.name;
        if (c.similar) {
            EXPECT_NEAR(scale, c.scale, 1e-9) << c.name;
            EXPECT_EQ(handedness, c.handedness) << c.name;
        }
    }
}

TEST(ScenePieces, SceneMetricsLeaveFarOutliersOut)
{
    std::vector<SceneBox> boxes;
    for (int i = 0; i < 19; ++i)
        boxes.push_back(SceneBox{{float(i * 10), 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    boxes.push_back(SceneBox{{1e7f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    float centre[3] = {};
    float radius = 0.0f;
    computeSceneMetrics(boxes, centre, &radius);
    EXPECT_NEAR(centre[0], 90.0f, 1e-3f);
    EXPECT_NEAR(radius, std::sqrt(182.0f * 182.0f + 8.0f) / 2.0f, 1e-2f);

    // With eight boxes or fewer every box counts.
    boxes.erase(boxes.begin(), boxes.begin() + 13);
    computeSceneMetrics(boxes, centre, &radius);
    EXPECT_GT(radius, 1e6f);
}

TEST(ScenePieces, MeshModelRowsChangeByInsertsAndRemoves)
{
    const auto row = [](const char *id, float x) {
        MeshModelRow r;
        r.url = QStringLiteral("file:///m.qml");
        r.objectId = QString::fromLatin1(id);
        r.position = QVector3D(x, 0, 0);
        r.scale = QVector3D(1, 1, 1);
        return r;
    };
    MeshModelList list;
    list.setRows({row("a", 0), row("b", 1), row("c", 2)});
    ASSERT_EQ(list.rowCount(), 3);
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    list.setRows({row("a", 0), row("c", 2), row("d", 3)});
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    list.setRows({row("a", 0), row("c", 5), row("d", 3)});
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(changed.count(), 1) << "a moved row changes in place";
    EXPECT_EQ(list.rows()[1].position, QVector3D(5, 0, 0));
}

} // namespace
