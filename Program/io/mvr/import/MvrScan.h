#pragma once

#include "io/mvr/MvrRecords.h"
#include "io/mvr/import/MvrFixtureTypes.h"
#include "io/mvr/import/MvrModels.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <array>

namespace Vorn {

// MvrScan: what one read step of the MVR import found, kept by the importer
// from one read to the next. Filled on the worker thread; the GUI thread
// touches it only after the read finished.
struct MvrScan
{
    bool ok = false;
    QString fileName;
    MvrScene scene;
    MvrFixtureTypes fixtureTypes;
    MvrModelScan models;
    QHash<QString, int> mvrIds; // MVR ID -> kind, first object wins
    std::array<qint32, MvrObject::kindCount> kindCounts{};
    qint32 fixturesWithoutType = 0;
    std::array<qint32, MvrObject::kindCount> existingCounts{};
    qint32 existingTotal = 0;
};

// MvrSurvey: what the review tells about the objects besides their counts.
struct MvrSurvey
{
    int dangling = 0;
    int focused = 0;
    int withGobo = 0;
    int hoistShapes = 0;
    int focusPointShapes = 0;
};

void countMvrObjectsByKind(const std::vector<MvrObject> &objects, std::array<qint32, MvrObject::kindCount> &counts);
void surveyMvrObjects(const std::vector<MvrObject> &objects, const QSet<QString> &classIds,
                      const QSet<QString> &positionIds, const MvrModelScan &models, QHash<QString, int> &ids,
                      MvrSurvey &survey);
QSet<QString> mvrClassIds(const MvrScene &scene);
QSet<QString> mvrPositionIds(const MvrScene &scene);

// The kinds in the order the import lists them, with their labels.
struct MvrKindLabel
{
    MvrObject::Kind kind;
    const char *title;
    const char *lower;
};
const std::array<MvrKindLabel, MvrObject::kindCount> &mvrKindLabels();

} // namespace Vorn
