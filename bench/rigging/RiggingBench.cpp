// Rigging benchmarks on one rig, built once and shared: 2,000 straight truss
// members of 2 m joined end to end in 100 runs of 20, 5,000 lighting devices hung
// on the members (50 a run), and 200 hoists (two a run) lifting the runs.
//
// BM_RigBuildScene: creating the whole rig in one transaction (members with their
// generated chord meshes, devices hung by their connections, hoists hung on the
// runs): what an import or a script placing the rig pays.
// BM_RigGeometry: regenerating the mesh of every member (chords and edge lines).
// BM_RigWalk: walking every run, as the selection of a connected rig does, and
// ordering it end to end as the load tables do.
// BM_RigLoadTables: the load table of every run of the document.
// BM_RigMoveRun: moving one run with everything hung on it as one undo step; the
// devices follow their hosts and the hoists slide with their load points.
// Counters: "per_member" / "per_run" / "per_object" (seconds, SI prefix) and
// "peak_MB", the process's peak resident memory. Run by hand.
#include "ops/RigHanging.h"
#include "ops/RigLoad.h"
#include "scene/data/Connection.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/HoistObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/RiggingAttachment.h"

#include <benchmark/benchmark.h>

#include <glm/matrix.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kRigBenchRuns = 100;
constexpr int kRigBenchMembersPerRun = 20;
constexpr int kRigBenchDevices = 5000;
constexpr int kRigBenchHoistsPerRun = 2;
constexpr double kRigBenchMemberLength = 20000.0;
constexpr double kRigBenchTrim = 60000.0;

double rigBenchPeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct RigBenchScene
{
    std::unique_ptr<Vorn::Document> document = std::make_unique<Vorn::Document>();
    std::vector<Vorn::RigMemberObject *> members;   // run by run
    std::vector<Vorn::RigMemberObject *> runStarts;
};

Vorn::RigDropTarget rigBenchTarget(const Vorn::SceneObject &host, const glm::dvec3 &local)
{
    Vorn::RigDropTarget target;
    target.hostId = host.id();
    target.localPosition = local;
    target.position = glm::dvec3(host.worldMatrix() * glm::dvec4(local, 1.0));
    return target;
}

void rigBenchBuild(RigBenchScene &scene)
{
    Vorn::Document &doc = *scene.document;
    doc.openTransaction(QStringLiteral("Build Rig"));
    Vorn::ObjectType *truss = Vorn::ensureObjectType(&doc, QStringLiteral("Straight Truss"));
    Vorn::ObjectType *hoistType = Vorn::ensureObjectType(&doc, QStringLiteral("Hoist"));
    for (int run = 0; run < kRigBenchRuns; ++run) {
        const double y = double(run) * 30000.0;
        Vorn::RigMemberObject *previous = nullptr;
        for (int i = 0; i < kRigBenchMembersPerRun; ++i) {
            auto *equipment = doc.createObject<Vorn::EquipmentObject>(nullptr, truss);
            Vorn::applyTypeSchema(equipment, truss);
            equipment->setNumberParameter(QStringLiteral("length"), kRigBenchMemberLength);
            const glm::dvec3 centre((double(i) + 0.5) * kRigBenchMemberLength, y, kRigBenchTrim);
            Vorn::RigMemberObject *member = Vorn::RigMemberObject::createStraightTruss(&doc, equipment, centre, 0.0);
            if (previous)
                Vorn::RigMemberObject::connectEnds(previous, 1, member, 0);
            else
                scene.runStarts.push_back(member);
            scene.members.push_back(member);
            previous = member;
        }
        for (int h = 0; h < kRigBenchHoistsPerRun; ++h) {
            Vorn::RigMemberObject *host = scene.members[size_t(run * kRigBenchMembersPerRun + h * (kRigBenchMembersPerRun - 1))];
            const glm::dvec3 at(host->locationAttribute().get().x, y, kRigBenchTrim + 30000.0);
            Vorn::HoistObject *hoist = Vorn::createHoist(&doc, hoistType, at, 30000.0);
            hoist->attachEnd(0, rigBenchTarget(*host, {0.0, 0.0, 1500.0}), true);
        }
    }
    for (int d = 0; d < kRigBenchDevices; ++d) {
        Vorn::RigMemberObject *host = scene.members[size_t(d % (kRigBenchRuns * kRigBenchMembersPerRun))];
        auto *device = doc.createObject<Vorn::LightingDevice>();
        const double x = -8000.0 + 16000.0 * double(d / (kRigBenchRuns * kRigBenchMembersPerRun)) / 2.0;
        Vorn::setRiggingAttachment(&doc, device, rigBenchTarget(*host, {x, -1500.0, -1500.0}), glm::dvec3(0.0), true, {});
    }
    doc.commitTransaction();
}

RigBenchScene &rigBenchScene()
{
    static RigBenchScene *scene = [] {
        Vorn::registerDocumentObjectTypes();
        auto *made = new RigBenchScene;
        rigBenchBuild(*made);
        return made;
    }();
    return *scene;
}

void rigBenchCounters(benchmark::State &state, const char *name, double items)
{
    state.counters[name] = benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = rigBenchPeakMegabytes();
}

void BM_RigBuildScene(benchmark::State &state)
{
    Vorn::registerDocumentObjectTypes();
    for (auto _ : state) {
        RigBenchScene scene;
        rigBenchBuild(scene);
        benchmark::DoNotOptimize(scene.members.data());
        state.PauseTiming();
        scene.document.reset();
        state.ResumeTiming();
    }
    rigBenchCounters(state, "per_member", kRigBenchRuns * kRigBenchMembersPerRun);
}
BENCHMARK(BM_RigBuildScene)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RigGeometry(benchmark::State &state)
{
    RigBenchScene &scene = rigBenchScene();
    for (auto _ : state) {
        // A changed length makes every rebuild write a new mesh; it alternates so
        // that every iteration does the same work.
        const double length = state.iterations() % 2 == 0 ? kRigBenchMemberLength : kRigBenchMemberLength + 1.0;
        for (Vorn::RigMemberObject *member : scene.members) {
            member->equipment()->setNumberParameter(QStringLiteral("length"), length);
            member->rebuildGeometry();
        }
    }
    rigBenchCounters(state, "per_member", double(scene.members.size()));
}
BENCHMARK(BM_RigGeometry)->Unit(benchmark::kMillisecond);

void BM_RigWalk(benchmark::State &state)
{
    RigBenchScene &scene = rigBenchScene();
    size_t walked = 0;
    for (auto _ : state) {
        for (Vorn::RigMemberObject *start : scene.runStarts) {
            walked += Vorn::collectRigMembers(scene.document.get(), start->id(), false).size();
            walked += size_t(Vorn::Ops::connectedRun(scene.document.get(), start).size());
        }
    }
    benchmark::DoNotOptimize(walked);
    rigBenchCounters(state, "per_run", double(scene.runStarts.size()));
}
BENCHMARK(BM_RigWalk)->Unit(benchmark::kMillisecond);

void BM_RigLoadTables(benchmark::State &state)
{
    RigBenchScene &scene = rigBenchScene();
    double total = 0.0;
    for (auto _ : state) {
        const QList<Vorn::RigLoad::RunLoad> runs = Vorn::RigLoad::runsOfDocument(scene.document.get());
        for (const Vorn::RigLoad::RunLoad &run : runs)
            total += run.totalLoad + double(run.hungObjects.size() + run.hoists.size());
    }
    benchmark::DoNotOptimize(total);
    rigBenchCounters(state, "per_run", double(scene.runStarts.size()));
}
BENCHMARK(BM_RigLoadTables)->Unit(benchmark::kMillisecond);

// Moves the run's members by dx in plan, as one undo step.
void rigBenchMoveRun(Vorn::Document &doc, const std::vector<Vorn::RigMemberObject *> &members, size_t first, double dx)
{
    doc.openTransaction(QStringLiteral("Move Run"));
    for (size_t i = first; i < first + kRigBenchMembersPerRun; ++i) {
        const glm::dvec3 l = members[i]->locationAttribute().get();
        members[i]->locationAttribute().set(l.x + dx, l.y, l.z);
    }
    doc.commitTransaction();
}

void BM_RigMoveRun(benchmark::State &state)
{
    RigBenchScene &scene = rigBenchScene();
    Vorn::Document &doc = *scene.document;
    const size_t first = size_t(kRigBenchMembersPerRun * (kRigBenchRuns / 2));
    // One device and the hoist hung on the run's first member must follow it.
    Vorn::SceneObject *device = nullptr;
    Vorn::HoistObject *hoist = nullptr;
    for (const auto &object : doc.objects()) {
        auto *candidate = qobject_cast<Vorn::LightingDevice *>(object.get());
        if (candidate && candidate->attachParentLink().target() == scene.members[first])
            device = candidate;
        auto *lifter = qobject_cast<Vorn::HoistObject *>(object.get());
        if (lifter && lifter->hangingConnection()
            && lifter->hangingConnection()->toObjectAttribute().target() == scene.members[first])
            hoist = lifter;
    }
    if (!device || !hoist) {
        state.SkipWithError("the run has no device or hoist");
        return;
    }
    const double deviceX = device->worldTransform().location.x;
    const double hoistX = hoist->locationAttribute().get().x;
    rigBenchMoveRun(doc, scene.members, first, 1000.0);
    if (std::abs(device->worldTransform().location.x - deviceX - 1000.0) > 1e-6
        || std::abs(hoist->locationAttribute().get().x - hoistX - 1000.0) > 1e-6) {
        state.SkipWithError("what hangs on the run did not follow it");
        return;
    }
    rigBenchMoveRun(doc, scene.members, first, -1000.0);

    double dx = 1000.0;
    for (auto _ : state) {
        rigBenchMoveRun(doc, scene.members, first, dx);
        dx = -dx;
    }
    // The run, its 50 devices and two hoists.
    rigBenchCounters(state, "per_object",
                     double(kRigBenchMembersPerRun + kRigBenchDevices / kRigBenchRuns + kRigBenchHoistsPerRun));
}
BENCHMARK(BM_RigMoveRun)->Unit(benchmark::kMillisecond);

} // namespace
