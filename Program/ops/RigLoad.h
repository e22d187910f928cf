#pragma once

#include "ops/RigHanging.h"
#include "scene/data/UniqueId.h"

#include <QList>
#include <QString>

#include <glm/vec3.hpp>

#include <optional>

namespace Vorn {
class DocumentObject;
}

// The load table of a run of truss or pipe members joined end to end: its
// members, the hoists that lift it and the objects hung on it, with the known
// load split evenly across its hoists (a first-order estimate, whatever their
// positions). Lengths and positions in scene units; weights, loads and
// capacities are the numbers typed into "selfWeight", "weight" and "capacity"
// (kilograms by convention), not converted. Nothing here changes the document.
namespace Vorn::RigLoad {

struct HoistShare
{
    UniqueId object;
    double offset = 0.0;             // along the run
    std::optional<double> load;      // the run's total over its hoist count
    std::optional<double> capacity;  // present when above 0
};

struct HungLoad
{
    UniqueId object;
    QString name;
    double offset = 0.0;             // along the run
    int chord = -1;                  // the bottom chord hung on, -1 without chords
    std::optional<double> weight;
};

struct RunLoad
{
    QString name;
    QList<RigMemberObject *> pieces;
    RigMemberObject *firstPiece = nullptr;
    glm::dvec3 start{0.0, 0.0, 0.0};
    glm::dvec3 end{0.0, 0.0, 0.0};
    double trim = 0.0;               // elevation of the start
    double length = 0.0;
    QList<HoistShare> hoists;        // by offset
    QList<HungLoad> hungObjects;     // by offset
    double totalLoad = 0.0;          // known self weights plus known hung weights
    bool weightsIncomplete = false;  // a hung object had no weight: the total is a lower bound
};

// parseWeight: the object's "weight" field as a C-locale number (trimmed); none
// for a null object, an empty text or one that is not a number.
std::optional<double> parseWeight(const DocumentObject *object);
// buildLoadTable: the table of the run (a zero table for an empty run).
RunLoad buildLoadTable(Document *document, const QList<Ops::RunPiece> &run);
// loadOfRun: the table of the member's run; a zero table for null arguments.
RunLoad loadOfRun(Document *document, RigMemberObject *member);
// runsOfDocument: one table per run, in the order of each run's first member in
// the document.
QList<RunLoad> runsOfDocument(Document *document);

} // namespace Vorn::RigLoad
