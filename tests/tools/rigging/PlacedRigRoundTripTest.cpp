// A rig placed with the tools, as a user places it (a lighting pipe by two
// clicks, a hoist clicked onto the pipe 400 mm above it), saved to a real
// project file and loaded into a new document: the hoist still hangs on the
// pipe with its chain ending at the hang point, and the loaded pipe's view
// provider draws its plan outline. Each side is fed the other's real output.

#include "RiggingToolTestSupport.h"

#include "render2d/ProjectedGeometry.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/ViewProvider.h"
#include "render2d/ViewProviderFactory.h"
#include "scene/data/Connection.h"
#include "scene/data/HoistObject.h"
#include "store/DocumentStore.h"
#include "tools/rigging/HoistTool.h"
#include "tools/rigging/LightingPipeTool.h"

#include <QTemporaryDir>

namespace Vorn::Testing {
namespace {

using PlacedRigRoundTrip = RiggingToolTest;

TEST_F(PlacedRigRoundTrip, HungHoistAndPipeSurviveTheProjectFile)
{
    LightingPipeTool pipeTool;
    pipeTool.activate(&doc);
    pipeTool.setNumericOption(QStringLiteral("elevation"), 50000.0);
    ToolDriver pipeDrive(pipeTool, &doc);
    pipeDrive.click({0, 0});
    pipeDrive.click({40000, 0});
    ASSERT_EQ(all<RigMemberObject>().size(), 1);
    RigMemberObject *pipe = all<RigMemberObject>().first();

    HoistTool hoistTool;
    hoistTool.activate(&doc);
    const std::vector<ChordTube> chord = pipe->chordTubes(1);
    ASSERT_FALSE(chord.empty());
    hoistTool.setNumericOption(QStringLiteral("insertHeight"), chord.front().start.z + 4000.0);
    ToolDriver hoistDrive(hoistTool, &doc);
    hoistDrive.move({20000, 100});
    ASSERT_TRUE(hoistTool.chordSnapState());
    const glm::dvec3 hangPoint = hoistTool.chordSnapState()->worldPoint;
    hoistDrive.click({20000, 100});
    ASSERT_EQ(all<HoistObject>().size(), 1);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Rig.VORN"));
    {
        DocumentStore store;
        ASSERT_TRUE(store.open(path)) << store.lastError().toStdString();
        ASSERT_TRUE(store.save(&doc)) << store.lastError().toStdString();
    }
    Document loaded;
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.load(&loaded, true, true)) << store.lastError().toStdString();

    const QList<HoistObject *> hoists = objectsOf<HoistObject>(loaded);
    const QList<RigMemberObject *> pipes = objectsOf<RigMemberObject>(loaded);
    ASSERT_EQ(hoists.size(), 1);
    ASSERT_EQ(pipes.size(), 1);
    HoistObject *hoist = hoists.first();
    ASSERT_NE(hoist->hangingConnection(), nullptr);
    EXPECT_EQ(hoist->hangingConnection()->toObjectAttribute().target(), pipes.first());
    EXPECT_NEAR(hoist->chainDrop(), 4000.0, 1e-6);
    const glm::dvec3 chainEnd = hoist->connectionPoints().front().position;
    EXPECT_NEAR(chainEnd.x, hangPoint.x, 1e-6);
    EXPECT_NEAR(chainEnd.y, hangPoint.y, 1e-6);
    EXPECT_NEAR(chainEnd.z, hangPoint.z, 1e-6);

    // The loaded pipe drawn by its provider: plan edges along its whole length.
    Scene2DRenderer renderer;
    std::vector<std::unique_ptr<ViewProvider>> providers;
    for (const auto &object : loaded.objects()) {
        if (ViewProvider *provider = createViewProvider(object.get(), &renderer, &store))
            providers.emplace_back(provider);
    }
    double longest = 0.0;
    for (const auto &[id, r] : renderer.renderables) {
        if (!r || !r->projected)
            continue;
        for (const Vorn::ProjectedGeometry::Line &s : r->projected->lines) {
            if (std::abs(s.start.y - s.end.y) < 1.0)
                longest = std::max(longest, double(std::abs(s.end.x - s.start.x)));
        }
    }
    EXPECT_NEAR(longest, 40000.0, 1.0) << "the pipe's outline runs its length";
}

} // namespace
} // namespace Vorn::Testing
