#include "ops/RigLoad.h"

#include "scene/data/Document.h"
#include "scene/data/FieldAccess.h"
#include "scene/data/HoistObject.h"
#include "scene/data/RigMemberObject.h"

#include <QLocale>
#include <QSet>

#include <glm/geometric.hpp>

#include <algorithm>
#include <numeric>

namespace Vorn::RigLoad {

namespace {

std::optional<double> rigLoadNumber(const DocumentObject *object, const QString &key)
{
    if (!object)
        return std::nullopt;
    const QString text = fieldDisplayText(object, key).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString rigLoadName(const SceneObject &object)
{
    const QString label = object.label();
    if (!label.isEmpty())
        return label;
    const QString type = object.typeName();
    if (type.size() > 6 && type.endsWith(QLatin1String("Object")))
        return type.chopped(6);
    return type;
}

glm::dvec3 rigLoadEndOf(const Ops::RunPiece &piece, bool last)
{
    const std::vector<glm::dvec3> line = piece.member->centreLine();
    if (line.size() < 2)
        return piece.member->worldTransform().location;
    const bool second = last != piece.reversed;
    return line[second ? 1 : 0];
}

// The index of the bottom chord nearest the hang point, counted across the run
// (the same order on every member, whichever way each was drawn).
int rigLoadChord(const Ops::RunPiece &piece, const glm::dvec3 &hangPoint)
{
    const std::vector<ChordTube> tubes = piece.member->chordTubes(0);
    if (tubes.empty())
        return -1;
    std::vector<int> order(tubes.size());
    std::iota(order.begin(), order.end(), 0);
    const std::vector<glm::dvec3> line = piece.member->centreLine();
    if (tubes.size() != 1 && line.size() >= 2) {
        const glm::dvec3 middle = (line[0] + line[1]) / 2.0;
        const double dx = line[1].x - line[0].x, dy = line[1].y - line[0].y;
        const glm::dvec3 across = piece.reversed ? glm::dvec3(-dy, dx, 0.0) : glm::dvec3(dy, -dx, 0.0);
        auto key = [&](int i) {
            const glm::dvec3 mid = (tubes[size_t(i)].start + tubes[size_t(i)].end) / 2.0;
            return glm::dot(mid - middle, across);
        };
        std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    }
    int nearest = 0;
    double best = 0.0;
    for (size_t position = 0; position < order.size(); ++position) {
        const ChordTube &tube = tubes[size_t(order[position])];
        const double distance = glm::length((tube.start + tube.end) / 2.0 - hangPoint);
        if (position == 0 || distance < best) {
            nearest = int(position);
            best = distance;
        }
    }
    return nearest;
}

} // namespace

std::optional<double> parseWeight(const DocumentObject *object)
{
    return rigLoadNumber(object, QStringLiteral("weight"));
}

RunLoad buildLoadTable(Document *document, const QList<Ops::RunPiece> &run)
{
    RunLoad table;
    if (run.isEmpty())
        return table;
    for (const Ops::RunPiece &piece : run)
        table.pieces.append(piece.member);
    table.firstPiece = run.first().member;
    for (const Ops::RunPiece &piece : run) {
        const QString name = fieldDisplayText(piece.member, QStringLiteral("positionName")).trimmed();
        if (!name.isEmpty()) {
            table.name = name;
            break;
        }
    }
    if (table.name.isEmpty())
        table.name = table.firstPiece->label();
    table.start = rigLoadEndOf(run.first(), false);
    table.end = rigLoadEndOf(run.last(), true);
    table.trim = table.start.z;
    table.length = run.last().offset + run.last().length;

    for (const Ops::RunPiece &piece : run) {
        std::optional<double> self = rigLoadNumber(piece.member, QStringLiteral("selfWeight"));
        if (!self)
            self = parseWeight(piece.member);
        if (self)
            table.totalLoad += *self;
    }
    for (const Ops::RunPiece &piece : run) {
        for (const Ops::HangInfo &info : Ops::hungObjects(document, piece.member)) {
            if (!info.object)
                continue;
            double offset = piece.reversed ? piece.length - info.offset : info.offset;
            offset += piece.offset;
            if (auto *hoist = qobject_cast<HoistObject *>(info.object)) {
                HoistShare share;
                share.object = hoist->id();
                share.offset = offset;
                const std::optional<double> capacity = rigLoadNumber(hoist, QStringLiteral("capacity"));
                if (capacity && *capacity > 0.0)
                    share.capacity = capacity;
                table.hoists.append(share);
                continue;
            }
            HungLoad hung;
            hung.object = info.object->id();
            hung.name = rigLoadName(*info.object);
            hung.offset = offset;
            hung.chord = rigLoadChord(piece, info.point);
            hung.weight = parseWeight(info.object);
            if (hung.weight)
                table.totalLoad += *hung.weight;
            else
                table.weightsIncomplete = true;
            table.hungObjects.append(hung);
        }
    }
    if (!table.hoists.isEmpty()) {
        for (HoistShare &share : table.hoists)
            share.load = table.totalLoad / double(table.hoists.size());
    }
    std::sort(table.hungObjects.begin(), table.hungObjects.end(),
              [](const HungLoad &a, const HungLoad &b) { return a.offset < b.offset; });
    std::sort(table.hoists.begin(), table.hoists.end(),
              [](const HoistShare &a, const HoistShare &b) { return a.offset < b.offset; });
    return table;
}

RunLoad loadOfRun(Document *document, RigMemberObject *member)
{
    if (!document || !member)
        return RunLoad();
    return buildLoadTable(document, Ops::connectedRun(document, member));
}

QList<RunLoad> runsOfDocument(Document *document)
{
    QList<RunLoad> out;
    if (!document)
        return out;
    QSet<const RigMemberObject *> covered;
    for (const auto &object : document->objects()) {
        auto *member = qobject_cast<RigMemberObject *>(object.get());
        if (!member || covered.contains(member))
            continue;
        const QList<Ops::RunPiece> run = Ops::connectedRun(document, member);
        covered.insert(member);
        for (const Ops::RunPiece &piece : run)
            covered.insert(piece.member);
        if (!run.isEmpty())
            out.append(buildLoadTable(document, run));
    }
    return out;
}

} // namespace Vorn::RigLoad
