// Invariants checked here: damaged option values (NaN, infinities, zero and
// negative sizes, absurd counts) and clicks at odd places never crash a rigging
// tool, never leave a transaction open, and never write a non-finite location.

#include "RiggingToolTestSupport.h"

#include "scene/data/SceneObject.h"

#include "tools/rigging/HoistTool.h"
#include "tools/rigging/LightingPipeTool.h"
#include "tools/rigging/SoftGoodsTool.h"
#include "tools/rigging/SpeakerArrayTool.h"
#include "tools/rigging/StageDeckTool.h"
#include "tools/rigging/StagePlugTool.h"
#include "tools/rigging/TrussTool.h"

#include <cmath>
#include <functional>
#include <limits>

namespace Vorn::Testing {
namespace {

using RiggingBadInputTest = RiggingToolTest;

TEST_F(RiggingBadInputTest, DamagedOptionsNeverCrashOrWriteNonFiniteLocations)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    member({0, 0, 5000}, 0.0, 20000);
    TrussProfile broken;
    broken.width = nan;
    broken.length = -5;
    SpeakerProfile odd;
    odd.name = QStringLiteral("Odd");
    odd.depth = nan;
    odd.width = -1;
    odd.splayAngles = {nan, 2};
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<Tool>()> make;
    };
    const QList<Case> cases = {
        {"truss library", [&] { auto t = std::make_unique<TrussTool>(); t->setProfile(broken); return t; }},
        {"truss straight", [&] { auto t = std::make_unique<TrussTool>(); t->setInsertionMode(1); return t; }},
        {"pipe", [] { return std::make_unique<LightingPipeTool>(); }},
        {"hoist", [] { return std::make_unique<HoistTool>(); }},
        {"soft goods", [] { return std::make_unique<SoftGoodsTool>(); }},
        {"speaker array", [&] { auto t = std::make_unique<SpeakerArrayTool>(); t->setProfile(odd); return t; }},
        {"stage deck", [] { return std::make_unique<StageDeckTool>(); }},
        {"custom stage", [] { return std::make_unique<StagePlugTool>(); }},
    };
    const QStringList keys = {QStringLiteral("elevation"), QStringLiteral("length"),   QStringLiteral("diameter"),
                              QStringLiteral("insertHeight"), QStringLiteral("drop"),   QStringLiteral("fullness"),
                              QStringLiteral("count"),     QStringLiteral("splay"),     QStringLiteral("topAngle"),
                              QStringLiteral("trim"),      QStringLiteral("width"),     QStringLiteral("depth"),
                              QStringLiteral("height"),    QStringLiteral("legSpacing")};
    for (double bad : {nan, inf, -inf, 0.0, -1e9, 1e300}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(bad));
            std::unique_ptr<Tool> tool = c.make();
            for (const QString &key : keys)
                tool->numericOptionValues.insert(key, bad);
            tool->activate(&doc);
            ToolDriver drive(*tool, &doc);
            for (QPointF p : {QPointF(100, 100), QPointF(100, 100), QPointF(nan, 3), QPointF(9000, -9000)}) {
                drive.move(p);
                drive.click(p);
            }
            tool->wheelEvent(inf, Qt::ControlModifier, &doc);
            tool->previewPath();
            tool->deactivate();
            EXPECT_FALSE(doc.hasOpenTransaction());
        }
    }
    for (const auto &object : doc.objects()) {
        if (const auto *scene = qobject_cast<const SceneObject *>(object.get())) {
            const glm::dvec3 l = scene->locationAttribute().get();
            EXPECT_TRUE(std::isfinite(l.x) && std::isfinite(l.y) && std::isfinite(l.z))
                << scene->typeName().toStdString() << " " << scene->label().toStdString() << " " << l.x << "," << l.y << "," << l.z;
        }
    }
    while (doc.canUndo())
        doc.undo();
    while (doc.canRedo())
        doc.redo();
}

} // namespace
} // namespace Vorn::Testing
