#pragma once

#include <QList>
#include <QString>

#include <glm/vec3.hpp>

#include <vector>

class QTextStream;

namespace Vorn {

class Document;
class SceneObject3D;

// runHlrFixture: builds the hidden-line test document of the scene ("grid",
// "crossing" or "assembly": boxes, trusses, tubes and pipes, flat, tilted and
// crossing, and the parts of a folder of converted ".mesh" files), saves it
// at `outputPath` and checks the line art of its subjects. Exit code 0 saved
// and checked, 1 not opened, not saved, no subjects or a failed check, 64 an
// unknown scene. Prints on standard output.
int runHlrFixture(const QString &outputPath, const QString &meshesDir, const QString &scene);

// addHlrSubject: one labelled mesh object made the way new objects are,
// placed and turned (radians) inside the open transaction, its edge
// sensitivity (degrees) recorded for the line-art check.
SceneObject3D *addHlrSubject(Document &document, const QString &label, const std::vector<glm::dvec3> &mesh,
                             const std::vector<glm::dvec3> &edges, const glm::dvec3 &location,
                             const glm::dvec3 &rotation, double sensitivity);

// MeshPart: the triangles of one ".mesh" file, named after it.
struct MeshPart
{
    QString name;
    std::vector<glm::dvec3> soup;
};

// importMeshParts: every readable "*.mesh" file of the folder, by name; each
// read part and each unreadable file gets a line on `out`.
QList<MeshPart> importMeshParts(const QString &folder, QTextStream &out);

// normaliseMeshParts: the parts together centred on the origin and scaled
// so that their largest size is 60000, keeping their relative placement.
void normaliseMeshParts(QList<MeshPart> &parts, QTextStream &out);

} // namespace Vorn
