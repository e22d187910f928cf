#include "io/mvr/import/MvrBuilder.h"

#include "io/mvr/import/MvrImportTexts.h"
#include "io/mvr/roundtrip/MvrRoundTrip.h"
#include "scene/data/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// Detail lines past this many are only counted.
constexpr int kMvrBuilderReportMaxDetails = 500;

} // namespace

void Builder::reportPlacing(bool isFixture)
{
    ++(isFixture ? m_fixturesPlaced : m_othersPlaced);
    if (!m_context.progress)
        return;
    const double x = (m_fixturesPlaced + m_othersPlaced) * 0.65 / std::max(1, m_fixturesInFile + m_othersInFile) + 0.3;
    const int percent = int(100 * x);
    if (percent == m_lastPercent && isFixture == m_lastKindFixture)
        return;
    m_lastPercent = percent;
    m_lastKindFixture = isFixture;
    m_context.progress(isFixture ? QStringLiteral("Placing fixtures (%1 of %2)\u2026").arg(m_fixturesPlaced).arg(m_fixturesInFile)
                                 : QStringLiteral("Placing trusses and scenery\u2026"),
                       std::clamp(x, 0.0, 1.0), true);
}

void Builder::extendBounds(const MvrMatrix &world)
{
    const double x = world.o[0] * 10.0;
    const double y = -world.o[1] * 10.0;
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    if (!m_hasExtent) {
        m_minX = m_maxX = x;
        m_minY = m_maxY = y;
        m_hasExtent = true;
        return;
    }
    m_minX = std::min(m_minX, x);
    m_maxX = std::max(m_maxX, x);
    m_minY = std::min(m_minY, y);
    m_maxY = std::max(m_maxY, y);
}

void Builder::detail(const QString &line)
{
    if (m_result.details.size() >= kMvrBuilderReportMaxDetails) {
        ++m_notesOverflow;
        return;
    }
    m_result.details.append(line);
}

void Builder::reportSummary()
{
    m_result.ok = true;
    m_result.refreshLibrary = true;
    m_result.zoomToResult = !m_result.objects.isEmpty();
    if (m_hasExtent && !m_result.objects.isEmpty()) {
        // A margin of one metre on every side.
        const double x = m_minX - 10000.0;
        const double y = m_minY - 10000.0;
        m_result.bounds = QRectF(x, y, m_maxX + 10000.0 - x, m_maxY + 10000.0 - y);
    }
    static const std::pair<MvrObject::Kind, std::pair<const char *, const char *>> nouns[] = {
        {MvrObject::Fixture, {"fixture", "fixtures"}},          {MvrObject::Truss, {"truss", "trusses"}},
        {MvrObject::Support, {"hoist", "hoists"}},               {MvrObject::SceneObject, {"scene object", "scene objects"}},
        {MvrObject::VideoScreen, {"video screen", "video screens"}}, {MvrObject::Projector, {"projector", "projectors"}},
        {MvrObject::FocusPoint, {"focus point", "focus points"}},
    };
    int updated = 0;
    int created = 0;
    for (int kind = 0; kind < MvrObject::kindCount; ++kind) {
        updated += m_updated[size_t(kind)];
        created += m_created[size_t(kind)];
    }
    QString line;
    if (updated > 0 && m_options.update) {
        const int fixturesUpdated = m_updated[MvrObject::Fixture];
        line = fixturesUpdated > 0
                   ? QStringLiteral("Updated %1 and added %2 from %3.")
                         .arg(fixturesUpdated)
                         .arg(countedNoun(m_created[MvrObject::Fixture], QStringLiteral("fixture"),
                                          QStringLiteral("fixtures")),
                              m_options.fileName)
                   : QStringLiteral("Updated %1 and added %2 from %3.")
                         .arg(updated)
                         .arg(countedNoun(created, QStringLiteral("object"), QStringLiteral("objects")),
                              m_options.fileName);
    } else {
        QStringList listed;
        for (const auto &[kind, noun] : nouns) {
            if (m_created[size_t(kind)] > 0)
                listed.append(countedNoun(m_created[size_t(kind)], QString::fromLatin1(noun.first),
                                          QString::fromLatin1(noun.second)));
        }
        line = listed.isEmpty() ? QStringLiteral("Imported %1: nothing to bring in.").arg(m_options.fileName)
                                : QStringLiteral("Imported %1: %2.").arg(m_options.fileName, listed.join(QStringLiteral(", ")));
    }
    if (m_options.update) {
        int kept = 0;
        for (SceneObject *object : std::as_const(m_existingByUuid))
            kept += ownedMvrUuid(object).isEmpty() ? 0 : 1;
        if (kept > 0)
            line += QStringLiteral(" %1 not in this file %2 kept.")
                        .arg(countedNoun(kept, QStringLiteral("object"), QStringLiteral("objects")),
                             kept == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    }
    m_result.summary = line;
    m_result.message = line;

    for (auto it = m_unreadableFixtureTypes.cbegin(); it != m_unreadableFixtureTypes.cend(); ++it) {
        const int n = it.value();
        const QString fixtures =
            m_options.placeholders
                ? QStringLiteral("%1 came in as placeholders.")
                      .arg(n == 1 ? QStringLiteral("Its fixture") : QStringLiteral("Its %1 fixtures").arg(n))
                : QStringLiteral("%1 left out.")
                      .arg(n == 1 ? QStringLiteral("Its fixture was") : QStringLiteral("Its %1 fixtures were").arg(n));
        m_result.notes.append(
            QStringLiteral("Fixture type \"%1\" couldn't be read (damaged file). %2").arg(it.key(), fixtures));
    }
    if (!m_options.placeholders) {
        int missing = 0;
        for (int n : std::as_const(m_missingFixtureTypes))
            missing += n;
        if (missing >= 1)
            m_result.notes.append(QStringLiteral("%1 without a fixture type %2 left out.")
                                      .arg(countedNoun(missing, QStringLiteral("fixture"), QStringLiteral("fixtures")),
                                           missing == 1 ? QStringLiteral("was") : QStringLiteral("were")));
    }
    for (auto it = m_unmatchedModes.cbegin(); it != m_unmatchedModes.cend(); ++it) {
        m_result.notes.append(QStringLiteral("%1 asked for DMX mode \"%2\", which their fixture type doesn't have. The "
                                             "first mode was used instead.")
                                  .arg(countedNoun(it.value(), QStringLiteral("fixture"), QStringLiteral("fixtures")),
                                       it.key()));
    }
    if (!m_missingModelFiles.isEmpty())
        m_result.notes.append(QStringLiteral("%1 couldn't be loaded (%2). Those scene objects were left out.")
                                  .arg(countedNoun(int(m_missingModelFiles.size()), QStringLiteral("3D model"),
                                                   QStringLiteral("3D models")),
                                       nameListText(m_missingModelFiles)));
    if (m_scaleDropped > 0)
        m_result.notes.append(QStringLiteral("%1 had a scale in the file that Vorn Mirlow can't apply to that kind of "
                                             "object. They came in at their normal size.")
                                  .arg(countedNoun(m_scaleDropped, QStringLiteral("object"), QStringLiteral("objects"))));
    QStringList notRebuilt;
    for (const RestoreRecord &record : std::as_const(m_restoreRecords)) {
        if (!record.rebuilt)
            notRebuilt.append(record.label);
    }
    if (const int n = int(notRebuilt.size()); n > 0)
        m_result.notes.append(QStringLiteral("%1 had to be rebuilt for a new fixture type or 3D model but couldn't be, "
                                             "and %2 removed (%3). Undo brings %4 back.")
                                  .arg(countedNoun(n, QStringLiteral("object"), QStringLiteral("objects")),
                                       n == 1 ? QStringLiteral("was") : QStringLiteral("were"), nameListText(notRebuilt),
                                       n == 1 ? QStringLiteral("it") : QStringLiteral("them")));
    if (const int n = int(m_keptAsIs.size()); n > 0)
        m_result.notes.append(QStringLiteral("%1 in this drawing %2 a different kind of object in the file (%3). %4 kept "
                                             "as %5; only position, name, layer and class were updated.")
                                  .arg(countedNoun(n, QStringLiteral("object"), QStringLiteral("objects")),
                                       n == 1 ? QStringLiteral("is") : QStringLiteral("are"), nameListText(m_keptAsIs),
                                       n == 1 ? QStringLiteral("It was") : QStringLiteral("They were"),
                                       n == 1 ? QStringLiteral("it is") : QStringLiteral("they are")));
    if (m_notesOverflow > 0)
        m_result.details.append(QStringLiteral("\u2026 and %1 more").arg(m_notesOverflow));
    if (m_sceneryLeftOut > 0)
        m_result.details.append(QStringLiteral("%1 left out (3D scenery turned off).")
                                    .arg(countedNoun(m_sceneryLeftOut, QStringLiteral("scene object"),
                                                     QStringLiteral("scene objects"))));
}

} // namespace Vorn
