#include "devtools/selftests/MeshLineArtSelfCheck.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject3D.h"

#include <QTextStream>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cmath>

namespace Vorn {

namespace {

constexpr double kMeshLineArtSelfCheckDefaultSensitivity = 10.0;
constexpr double kMeshLineArtSelfCheckDegToRad = 0.017453292519943295;

QString meshLineArtSelfCheckFixed(double value, int width = 0, int decimals = 0)
{
    return QStringLiteral("%1").arg(value, width, 'f', decimals);
}

// MeshLineArtSelfCheckSubject: one mesh-bearing object in world coordinates.
struct MeshLineArtSelfCheckSubject
{
    QString label;
    std::vector<glm::dvec3> soup;
    double sensitivity = kMeshLineArtSelfCheckDefaultSensitivity;
};

std::vector<glm::dvec3> meshLineArtSelfCheckWorldSoup(const SceneObject3D &object)
{
    const glm::dmat4 world = object.worldMatrix();
    const glm::dvec3 pivot = object.pivotOffsetAttribute().get();
    const std::vector<glm::dvec3> &local = object.meshVerticesAttribute().get();
    std::vector<glm::dvec3> soup;
    soup.reserve(local.size());
    for (const glm::dvec3 &p : local)
        soup.emplace_back(world * glm::dvec4(p - pivot, 1.0));
    return soup;
}

} // namespace

QHash<const SceneObject3D *, double> &hlrSubjectSensitivity()
{
    static QHash<const SceneObject3D *, double> sensitivities;
    return sensitivities;
}

double hlrSamplePitchOverride(bool *set)
{
    const QByteArray text = qgetenv("VORN_HLR_SAMPLE_PITCH");
    *set = !text.isEmpty();
    return *set ? text.toDouble() : 0.0;
}

LineArtStats summariseLineArt(const QList<MeshLineArt::Segment> &lines)
{
    LineArtStats stats;
    for (const MeshLineArt::Segment &line : lines) {
        if (line.kind == MeshLineArt::Hidden) {
            ++stats.hidden;
            continue;
        }
        if (line.kind == MeshLineArt::Silhouette)
            ++stats.silhouettes;
        else if (line.kind == MeshLineArt::Contour || line.kind == MeshLineArt::Crease)
            ++stats.creases;
        else
            continue;
        stats.ink += glm::length(line.end - line.start);
        for (const glm::dvec3 &p : {line.start, line.end}) {
            stats.minX = std::min(stats.minX, p.x);
            stats.maxX = std::max(stats.maxX, p.x);
            stats.minY = std::min(stats.minY, p.y);
            stats.maxY = std::max(stats.maxY, p.y);
        }
    }
    return stats;
}

SubjectLineArt classifySubjectLineArt(const std::vector<glm::dvec3> &soup, double sensitivity)
{
    MeshLineArt::Options options;
    options.smoothAngle = sensitivity * kMeshLineArtSelfCheckDegToRad;
    options.minSamples = 12;
    options.samplePitch = 100.0;
    options.maxSamples = 1024;
    options.contourAngleDeg = 85.0;
    options.isolineSpacingDeg = 20.0;
    bool overridden = false;
    const double pitch = hlrSamplePitchOverride(&overridden);
    if (overridden)
        options.samplePitch = pitch;
    const glm::dvec3 plan(0.0, 0.0, -1.0);
    SubjectLineArt art;
    art.unoccluded = summariseLineArt(MeshLineArt::lineArt(soup, plan, options));
    options.hiddenLineRemoval = true;
    options.emitHidden = true;
    art.occluded = summariseLineArt(MeshLineArt::lineArt(soup, plan, options));
    return art;
}

void printSubjectLineStats(QTextStream &out, const QString &label, qsizetype triangles, const SubjectLineArt &art)
{
    const LineArtStats &seen = art.occluded;
    const double drop = art.occlusionDrop();
    const double share = art.unoccluded.ink > 1e-9 ? 100.0 * drop / art.unoccluded.ink : 0.0;
    out << "  " << QStringLiteral("%1").arg(label, -26) << " tris " << QStringLiteral("%1").arg(triangles, 7)
        << "  sil " << QStringLiteral("%1").arg(seen.silhouettes, 6) << "  crease "
        << QStringLiteral("%1").arg(seen.creases, 6) << "  hidden " << QStringLiteral("%1").arg(seen.hidden, 6)
        << "  ink " << meshLineArtSelfCheckFixed(seen.ink, 12) << " su  occl-drop "
        << meshLineArtSelfCheckFixed(drop, 12) << " su (" << meshLineArtSelfCheckFixed(share, 5, 1)
        << "%)  footprint " << meshLineArtSelfCheckFixed(seen.width(), 8) << " x "
        << meshLineArtSelfCheckFixed(seen.depth(), 8) << " su\n";
}

bool runMeshLineArtSelfCheck(Document &document, const QString &scene, QTextStream &out)
{
    std::vector<MeshLineArtSelfCheckSubject> subjects;
    for (const auto &owned : document.objects()) {
        auto *object = qobject_cast<SceneObject3D *>(owned.get());
        if (!object || object->meshVerticesAttribute().get().empty())
            continue;
        MeshLineArtSelfCheckSubject subject;
        subject.label = object->labelAttribute().get();
        subject.soup = meshLineArtSelfCheckWorldSoup(*object);
        subject.sensitivity = hlrSubjectSensitivity().value(object, kMeshLineArtSelfCheckDefaultSensitivity);
        subjects.push_back(std::move(subject));
    }
    bool overridden = false;
    const double pitch = hlrSamplePitchOverride(&overridden);
    out << "\nMeshLineArt classification self-check (scene '" << scene << "', " << subjects.size()
        << " subjects, plan view along -Z, sample pitch "
        << (overridden ? meshLineArtSelfCheckFixed(pitch, 0, 1) + QStringLiteral(" su (override)")
                       : QStringLiteral("default"))
        << ")\n";
    if (subjects.empty()) {
        out << "FAIL: no mesh-bearing subjects to classify\n";
        out.flush();
        return false;
    }

    bool pass = true;
    bool sameSensitivity = true;
    for (const MeshLineArtSelfCheckSubject &subject : subjects)
        sameSensitivity = sameSensitivity && std::abs(subject.sensitivity - subjects.front().sensitivity) <= 1e-9;

    QHash<QString, SubjectLineArt> byLabel;
    double selfOcclusion = 0.0;
    std::vector<glm::dvec3> merged;
    for (const MeshLineArtSelfCheckSubject &subject : subjects) {
        const SubjectLineArt art = classifySubjectLineArt(subject.soup, subject.sensitivity);
        printSubjectLineStats(out, subject.label, qsizetype(subject.soup.size() / 3), art);
        byLabel.insert(subject.label, art);
        if (art.occluded.silhouettes + art.occluded.creases == 0) {
            out << "FAIL: subject '" << subject.label << "' emitted no visible segments\n";
            pass = false;
        } else if (art.occluded.silhouettes == 0) {
            out << "FAIL: subject '" << subject.label << "' emitted no silhouette segments\n";
            pass = false;
        }
        selfOcclusion += art.occlusionDrop();
        merged.insert(merged.end(), subject.soup.begin(), subject.soup.end());
    }

    const bool crossing = scene == QLatin1String("crossing");
    if (crossing && !sameSensitivity) {
        out << QStringLiteral("FAIL: crossing scene \u2014 subjects must share one crease angle for the cross-object occlusion "
               "check to be meaningful\n");
        pass = false;
    }

    bool mergedRan = false;
    SubjectLineArt mergedArt;
    double crossOcclusion = 0.0;
    if (subjects.size() >= 2) {
        mergedRan = true;
        mergedArt = classifySubjectLineArt(merged, sameSensitivity ? subjects.front().sensitivity : 25.0);
        printSubjectLineStats(out, QStringLiteral("[merged scene]"), qsizetype(merged.size() / 3), mergedArt);
        crossOcclusion = mergedArt.occlusionDrop() - selfOcclusion;
        if (sameSensitivity)
            out << "  cross-object occlusion: " << meshLineArtSelfCheckFixed(crossOcclusion)
                << " su removed beyond per-subject self-occlusion\n";
        else
            out << "  cross-object occlusion: n/a (subjects use differing edge sensitivities, so the two passes "
                   "classify different edges)\n";
    }

    if (crossing) {
        if (mergedRan && sameSensitivity) {
            const double limit = 0.005 * mergedArt.unoccluded.ink;
            if (crossOcclusion <= limit) {
                out << QStringLiteral("FAIL: crossing scene \u2014 cross-object occlusion removed only ")
                    << meshLineArtSelfCheckFixed(crossOcclusion) << " su (need > " << meshLineArtSelfCheckFixed(limit)
                    << "); the pipe below the truss is not being cut by the chords\n";
                out.flush();
                pass = false;
            }
            if (mergedArt.occluded.silhouettes < 100) {
                out << QStringLiteral("FAIL: crossing scene \u2014 only ") << mergedArt.occluded.silhouettes
                    << " merged silhouette segments (need >= 100); the occlusion sampling pitch is stepping over "
                       "the 483 su pipe\n";
                pass = false;
            }
        }
        if (selfOcclusion <= 0.0) {
            out << QStringLiteral("FAIL: crossing scene \u2014 per-subject self-occlusion removed nothing\n");
            pass = false;
        }
    } else if (scene == QLatin1String("assembly")) {
        if (selfOcclusion <= 0.0) {
            out << QStringLiteral("FAIL: assembly scene \u2014 the merged soup occluded nothing (a real assembly always hides some "
                   "of itself)\n");
            pass = false;
        }
    } else if (scene == QLatin1String("grid")) {
        const auto compareFootprints = [&](const QString &flat, const QString &tilted) {
            if (!byLabel.contains(flat) || !byLabel.contains(tilted))
                return;
            const double f = byLabel.value(flat).occluded.width();
            const double t = byLabel.value(tilted).occluded.width();
            if (f <= 1e-9 || std::abs(t - f) <= 0.02 * f) {
                out << "FAIL: '" << tilted << "' footprint " << meshLineArtSelfCheckFixed(t) << " su is within 2% of '"
                    << flat << "' (" << meshLineArtSelfCheckFixed(f) << QStringLiteral(" su) \u2014 the tilt is not reaching the ")
                    << "projection\n";
                pass = false;
            }
        };
        compareFootprints(QStringLiteral("Box (flat)"), QStringLiteral("Box (tilt 35)"));
        compareFootprints(QStringLiteral("Truss (flat)"), QStringLiteral("Truss (tilt 30)"));
        const auto onEnd = byLabel.constFind(QStringLiteral("Truss (on end)"));
        if (onEnd != byLabel.constEnd() && onEnd->occluded.width() > 6000.0) {
            out << "FAIL: 'Truss (on end)' footprint is " << meshLineArtSelfCheckFixed(onEnd->occluded.width())
                << QStringLiteral(" su wide (limit 6000) \u2014 a vertical truss is still drawing its length\n");
            pass = false;
        }
        const auto coarse = byLabel.constFind(QStringLiteral("Tube (sens 25)"));
        const auto fine = byLabel.constFind(QStringLiteral("Tube (sens 5)"));
        if (coarse != byLabel.constEnd() && fine != byLabel.constEnd()
            && coarse->occluded.creases >= fine->occluded.creases) {
            out << QStringLiteral("FAIL: edge sensitivity is inert \u2014 'Tube (sens 5)' emitted ") << fine->occluded.creases
                << " crease segments vs " << coarse->occluded.creases << " at sens 25 (expected more)\n";
            pass = false;
        }
    }

    out << (pass ? "SELF-CHECK OK\n" : "SELF-CHECK FAILED\n");
    out.flush();
    return pass;
}

} // namespace Vorn
