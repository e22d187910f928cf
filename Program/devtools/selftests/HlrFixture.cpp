#include "devtools/selftests/HlrFixture.h"

#include "devtools/selftests/MeshLineArtSelfCheck.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/TrussGeometry.h"
#include "store/DocumentStore.h"
#include "view3d/assets/QssgMeshReader.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <glm/common.hpp>

#include <algorithm>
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
        double sensitivity;
    } subjects[] = {
        {"Box (flat)", &box, nullptr, {18000, 18000, 0}, {0, 0, 0}, 25.0},
        {"Box (tilt 35)", &box, nullptr, {50000, 18000, 0}, {0, 0.6108652381980153, 0}, 25.0},
        {"Truss (flat)", &truss, &trussLines, {18000, 50000, 0}, {0, 0, 0}, 25.0},
        {"Truss (tilt 30)", &truss, &trussLines, {50000, 50000, 0}, {0, 0.5235987755982988, 0}, 25.0},
        {"Truss (on end)", &truss, &trussLines, {82000, 50000, 0}, {0, pi / 2.0, 0}, 25.0},
        {"Tube (sens 25)", &tube, nullptr, {18000, 82000, 0}, {0, 0, 0}, 25.0},
        {"Tube (sens 5)", &tube, nullptr, {50000, 82000, 0}, {0, 0, 0}, 5.0},
        {"Pipe (6-sided)", &pipe, &pipeLines, {82000, 82000, 0}, {0, 0, 0}, 25.0},
    };
    for (const auto &s : subjects)
        addHlrSubject(document, QLatin1String(s.label), *s.mesh, s.edges ? *s.edges : HlrPoints(), s.location,
                      s.rotation, s.sensitivity);
    int count = 8;
    if (meshesDir.isEmpty())
        return count;
    QList<MeshPart> parts = importMeshParts(meshesDir, out);
    if (parts.isEmpty())
        return count;
    normaliseMeshParts(parts, out);
    // The parts share one place so that they keep their relative placement.
    for (const MeshPart &part : std::as_const(parts)) {
        addHlrSubject(document, part.name, part.soup, {}, {50000, 126800, 0}, {0, 0, 0}, 25.0);
        ++count;
    }
    return count;
}

int hlrFixtureCrossing(Document &document)
{
    const HlrPoints truss = trussMesh(0, 20000.0, 3000.0, 3000.0, 500.0);
    const HlrPoints trussLines = trussWireframe(0, 20000.0, 3000.0, 3000.0);
    const HlrPoints pipe = pipeMesh(30000.0, 483.0);
    const HlrPoints pipeLines = pipeSegments(30000.0, 483.0);
    const double quarter = std::numbers::pi / 2.0;
    addHlrSubject(document, QStringLiteral("Truss (flat)"), truss, trussLines, {18000, 18000, 0}, {0, 0, 0}, 25.0);
    addHlrSubject(document, QStringLiteral("Pipe (300mm above)"), pipe, pipeLines, {13000, 18000, 3000},
                  {0, 0, quarter}, 25.0);
    addHlrSubject(document, QStringLiteral("Pipe (300mm below)"), pipe, pipeLines, {23000, 18000, -3000},
                  {0, 0, quarter}, 25.0);
    return 3;
}

// hlrFixtureAssembly: the folder's parts merged into one soup, one subject.
int hlrFixtureAssembly(Document &document, QTextStream &out, const QString &meshesDir)
{
    QList<MeshPart> parts = importMeshParts(meshesDir, out);
    if (parts.isEmpty())
        return 0;
    normaliseMeshParts(parts, out);
    size_t total = 0;
    for (const MeshPart &part : std::as_const(parts))
        total += part.soup.size();
    HlrPoints merged;
    merged.reserve(total);
    for (const MeshPart &part : std::as_const(parts))
        merged.insert(merged.end(), part.soup.begin(), part.soup.end());
    out << "Merged " << parts.size() << " parts into one soup of " << merged.size() / 3 << " triangles\n";
    addHlrSubject(document, QStringLiteral("Assembly (merged)"), merged, {}, {18000, 18000, 0}, {0, 0, 0}, 25.0);
    return 1;
}

} // namespace

SceneObject3D *addHlrSubject(Document &document, const QString &label, const std::vector<glm::dvec3> &mesh,
                             const std::vector<glm::dvec3> &edges, const glm::dvec3 &location,
                             const glm::dvec3 &rotation, double sensitivity)
{
    auto *subject = document.createObject<SceneObject3D>();
    subject->labelAttribute().set(label);
    subject->setMesh(mesh, edges);
    subject->locationAttribute().set(location);
    subject->rotationAttribute().set(rotation);
    hlrSubjectSensitivity().insert(subject, sensitivity);
    return subject;
}

QList<MeshPart> importMeshParts(const QString &folder, QTextStream &out)
{
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.mesh")}, QDir::Files, QDir::Name);
    QList<MeshPart> parts;
    if (names.isEmpty()) {
        out << "WARN: no *.mesh files in " << folder << "\n";
        return parts;
    }
    for (const QString &name : names) {
        QString error;
        std::vector<glm::dvec3> soup = readQssgMesh(dir.filePath(name), &error);
        if (soup.empty()) {
            out << "WARN: " << name << ": " << error << "\n";
            continue;
        }
        glm::dvec3 lo = soup.front(), hi = soup.front();
        for (const glm::dvec3 &p : soup) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const glm::dvec3 centre = (lo + hi) * 0.5;
        const QString base = QFileInfo(name).completeBaseName();
        out << QStringLiteral("  part %1 centre (%2, %3, %4)  tris %5")
                   .arg(base)
                   .arg(centre.x, 0, 'f', 1)
                   .arg(centre.y, 0, 'f', 1)
                   .arg(centre.z, 0, 'f', 1)
                   .arg(qsizetype(soup.size() / 3))
            << "\n";
        parts.append(MeshPart{base, std::move(soup)});
    }
    return parts;
}

void normaliseMeshParts(QList<MeshPart> &parts, QTextStream &out)
{
    glm::dvec3 lo(1e300), hi(-1e300);
    size_t points = 0;
    for (const MeshPart &part : std::as_const(parts)) {
        for (const glm::dvec3 &p : part.soup) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        points += part.soup.size();
    }
    if (points == 0)
        return;
    const glm::dvec3 size = hi - lo;
    const double extent = std::max({size.x, size.y, size.z});
    const glm::dvec3 centre = (lo + hi) * 0.5;
    const double scale = extent > 1e-9 ? 60000.0 / extent : 1.0;
    out << "Imported " << parts.size() << " mesh parts, " << points / 3 << " triangles, source extent " << extent
        << " su, scaled x" << scale << "\n";
    for (MeshPart &part : parts) {
        for (glm::dvec3 &p : part.soup)
            p = (p - centre) * scale;
    }
}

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
        count = hlrFixtureAssembly(document, out, meshesDir);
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
    const bool checked = runMeshLineArtSelfCheck(document, scene, out);
    out << "Next: MirlowApp --export-png-2d " << outputPath << " out.png --size 1280x960 --white\n";
    out.flush();
    return checked ? 0 : 1;
}

} // namespace Vorn
