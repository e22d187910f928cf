#pragma once

#include <QString>

#include <glm/vec3.hpp>

#include <vector>

class QTextStream;

namespace Vorn {

class SceneObject;

// The headless modes that drive the GDTF fixture road and print what it made:
// "--gdtf-place-test", "--gdtf-place-transform-test", "--gdtf-build-vorn",
// "--gdtf-live-2d-test" and "--mesh-topo-diag".
void registerGdtfTestModes();

// runMeshTopoDiag: the mesh-topology report of every model of a fixture file,
// each GLB optionally written into the dump folder; exit code 0, 1 or 64.
int runMeshTopoDiag(const QString &fixturePath, const QString &dumpFolder);

// reportSoupTopology: the topology report of one triangle soup (bounds, edge
// lengths, trial welds, topology and the line art seen from above).
void reportSoupTopology(QTextStream &out, const QString &label, const std::vector<glm::dvec3> &soup);

// quantileInPlace: the element of rank floor((n - 1) q) as a partial sort
// places it; the list is reordered.
double quantileInPlace(std::vector<double> &values, double q);

// dumpMeshPartScales / dumpMeshPartTransforms: one line per mesh part below
// the object, depth first.
void dumpMeshPartScales(QTextStream &out, SceneObject *object);
void dumpMeshPartTransforms(QTextStream &out, SceneObject *object);

} // namespace Vorn
