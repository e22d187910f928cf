#pragma once

#include "view3d/assets/MeshLineArt.h"

#include <QHash>
#include <QString>

#include <glm/vec3.hpp>

#include <vector>

class QTextStream;

namespace Vorn {

class Document;
class SceneObject3D;

// LineArtStats: the summary of one line list: counts per kind (contours and
// creases together), the summed length of the visible lines and the plan
// bounds of their end points.
struct LineArtStats
{
    int silhouettes = 0;
    int creases = 0;
    int hidden = 0;
    double ink = 0.0;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;

    [[nodiscard]] double width() const { return maxX > minX ? maxX - minX : 0.0; }
    [[nodiscard]] double depth() const { return maxY > minY ? maxY - minY : 0.0; }
};

// SubjectLineArt: one subject drawn in plan without hidden-line removal,
// then with it (hidden pieces kept as their own kind).
struct SubjectLineArt
{
    LineArtStats unoccluded;
    LineArtStats occluded;

    [[nodiscard]] double occlusionDrop() const { return unoccluded.ink - occluded.ink; }
};

// hlrSubjectSensitivity: the edge sensitivity in degrees of each subject the
// hidden-line fixture made, for the whole process; never saved.
QHash<const SceneObject3D *, double> &hlrSubjectSensitivity();

// hlrSamplePitchOverride: the occlusion sample pitch asked for in
// VORN_HLR_SAMPLE_PITCH (text that is not a number reads as 0), *set telling
// whether one was asked for.
double hlrSamplePitchOverride(bool *set);

[[nodiscard]] LineArtStats summariseLineArt(const QList<MeshLineArt::Segment> &lines);
[[nodiscard]] SubjectLineArt classifySubjectLineArt(const std::vector<glm::dvec3> &soup, double sensitivity);
void printSubjectLineStats(QTextStream &out, const QString &label, qsizetype triangles, const SubjectLineArt &art);

// runMeshLineArtSelfCheck: every mesh-bearing 3D object of the document drawn
// in plan with and without hidden-line removal, one by one and all together,
// and the rules of the fixture's scene ("grid", "crossing", "assembly")
// checked; the report goes to `out`. True when every check passed.
bool runMeshLineArtSelfCheck(Document &document, const QString &scene, QTextStream &out);

} // namespace Vorn
