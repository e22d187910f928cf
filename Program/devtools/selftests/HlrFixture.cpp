#include "devtools/selftests/HlrFixture.h"

#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/TrussGeometry.h"
#include "store/DocumentStore.h"

#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

namespace Vorn {

namespace {

using HlrPoints = std::vector<glm::dvec3>;

// hlrFixtureBox: a cuboid 12000 x 8000 x 5000 about the origin, each face
// two triangles wound counter-clockwise seen from outside.
HlrPoints hlrFixtureBox()
{
    const double x = 6000.0, y = 4000.0, z = 2500.0;
    const glm::dvec3 faces[6][4] = {
        {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}},
        {{-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}},
        {{x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}},
        {{-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}},
        {{-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}},
        {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}},
    };
    HlrPoints out;
    for (const auto &c : faces)
        out.insert(out.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
    return out;
}

// hlrFixtureSubject: one labelled mesh object placed and turned, made the
// way new objects are, inside the open transaction.
SceneObject3D *hlrFixtureSubject(Document &document, const QString &label, const HlrPoints &mesh,
                                 const HlrPoints &edges, const glm::dvec3 &location, const glm::dvec3 &rotation)
{
    auto *subject = document.createObject<SceneObject3D>();
    subject->labelAttribute().set(label);
    subject->setMesh(mesh, edges);
    subject->locationAttribute().set(location);
    subject->rotationAttribute().set(rotation);
    return subject;
}

int hlrFixtureGrid(Document &document, QTextStream &out, const QString &meshesDir)
{
    const HlrPoints box = hlrFixtureBox();
    const HlrPoints truss = trussMesh(0, 20000.0, 3000.0, 3000.0, 500.0);
    const HlrPoints trussLines = trussWireframe(0, 20000.0, 3000.0, 3000.0);
    const HlrPoints pipe = pipeMesh(30000.0, 483.0);
    const HlrPoints pipeLines = pipeSegments(30000.0, 483.0);
    HlrPoints tube;
    trussTubeSegment(tube, {-15000.0, 0.0, 0.0}, {15000.0, 0.0, 0.0}, 241.5, 32, true);
    const double pi = std::numbers::pi;
    const struct
    {
        const char *label;
        const HlrPoints *mesh;
        const HlrPoints *edges;
        glm::dvec3 location;
        glm::dvec3 rotation;
    } subjects[] = {
        {"Box (flat)", &box, nullptr, {18000, 18000, 0}, {0, 0, 0}},
        {"Box (tilt 35)", &box, nullptr, {50000, 18000, 0}, {0, 0.6108652381980153, 0}},
        {"Truss (flat)", &truss, &trussLines, {18000, 50000, 0}, {0, 0, 0}},
        {"Truss (tilt 30)", &truss, &trussLines, {50000, 50000, 0}, {0, 0.5235987755982988, 0}},
        {"Truss (on end)", &truss, &trussLines, {82000, 50000, 0}, {0, pi / 2.0, 0}},
        {"Tube (sens 25)", &tube, nullptr, {18000, 82000, 0}, {0, 0, 0}},
        {"Tube (sens 5)", &tube, nullptr, {50000, 82000, 0}, {0, 0, 0}},
        {"Pipe (6-sided)", &pipe, &pipeLines, {82000, 82000, 0}, {0, 0, 0}},
    };
    for (const auto &s : subjects)
        hlrFixtureSubject(document, QLatin1String(s.label), *s.mesh, s.edges ? *s.edges : HlrPoints(), s.location,
                          s.rotation);
    if (!meshesDir.isEmpty())
        out << "WARN: mesh parts of " << meshesDir << " are not read by this build\n";
    return 8;
}

int hlrFixtureCrossing(Document &document)
{
    const HlrPoints truss = trussMesh(0, 20000.0, 3000.0, 3000.0, 500.0);
    const HlrPoints trussLines = trussWireframe(0, 20000.0, 3000.0, 3000.0);
    const HlrPoints pipe = pipeMesh(30000.0, 483.0);
    const HlrPoints pipeLines = pipeSegments(30000.0, 483.0);
    const double quarter = std::numbers::pi / 2.0;
    hlrFixtureSubject(document, QStringLiteral("Truss (flat)"), truss, trussLines, {18000, 18000, 0}, {0, 0, 0});
    hlrFixtureSubject(document, QStringLiteral("Pipe (300mm above)"), pipe, pipeLines, {13000, 18000, 3000},
                      {0, 0, quarter});
    hlrFixtureSubject(document, QStringLiteral("Pipe (300mm below)"), pipe, pipeLines, {23000, 18000, -3000},
                      {0, 0, quarter});
    return 3;
}

} // namespace

int runHlrFixture(const QString &outputPath, const QString &meshesDir, const QString &scene)
{
    QTextStream out(stdout);
    if (scene != QLatin1String("grid") && scene != QLatin1String("crossing") && scene != QLatin1String("assembly")) {
        out << "FAIL: unknown --scene '" << scene << "' (expected grid | crossing | assembly)\n";
        return 64;
    }
    Document document;
    DocumentStore store;
    if (!store.open(outputPath)) {
        out << "FAIL: open " << outputPath << ": " << store.lastError() << "\n";
        return 1;
    }
    auto owned = std::make_unique<GeneralSceneDescription>();
    owned->labelAttribute().set(QStringLiteral("Model"));
    document.setActiveContainer(document.addObject(std::move(owned)));
    document.setActiveDesignLayer(document.addDesignLayer(QStringLiteral("Layer 1")));
    document.openTransaction(QStringLiteral("Build HLR Fixture"));
    int count = 0;
    if (scene == QLatin1String("grid")) {
        count = hlrFixtureGrid(document, out, meshesDir);
    } else if (scene == QLatin1String("crossing")) {
        count = hlrFixtureCrossing(document);
    } else if (meshesDir.isEmpty()) {
        out << "FAIL: --scene assembly needs a meshesDir (a balsam meshes/ folder)\n";
    } else {
        out << "WARN: no *.mesh files read from " << meshesDir << " (this build reads no mesh parts)\n";
    }
    document.commitTransaction();
    if (count == 0) {
        out << "FAIL: scene '" << scene << "' produced no subjects\n";
        store.close();
        return 1;
    }
    if (!store.save(&document)) {
        out << "FAIL: save: " << store.lastError() << "\n";
        store.close();
        return 1;
    }
    store.close();
    out << "OK: wrote " << count << " subjects (scene '" << scene << "') to " << outputPath << "\n";
    out << "Next: MirlowApp --export-png-2d " << outputPath << " out.png --size 1280x960 --white\n";
    out.flush();
    return 0;
}

} // namespace Vorn
