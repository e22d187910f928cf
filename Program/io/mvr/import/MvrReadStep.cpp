#include "io/mvr/import/MvrReadStep.h"

#include "io/mvr/MvrArchive.h"
#include "io/mvr/MvrSceneReader.h"
#include "io/mvr/import/MvrImportTexts.h"
#include "io/mvr/import/MvrScan.h"

#include <algorithm>

namespace Vorn {

namespace {

const QString &mvrReadStepNotReadable()
{
    static const QString text = QStringLiteral(
        "This isn't a readable MVR file. It may be damaged, or it may be a different kind of file renamed to .mvr. "
        "Try exporting it again from the program that made it.");
    return text;
}

ImportReport mvrReadStepFailed(ImportReport report, const QString &message, const QString &code)
{
    report.ok = false;
    report.error = message;
    report.errorCode = code;
    return report;
}

QString mvrReadStepOneOrMany(int n, const char *one, const char *many)
{
    return n == 1 ? QString::fromUtf8(one) : QString::fromUtf8(many).arg(n);
}

} // namespace

ImportReport readMvrBytes(const QByteArray &bytes, MvrScan &scan, ImportReport report)
{
    MvrArchive archive;
    bool unsupported = false;
    if (!openMvrArchive(archive, bytes, nullptr, &unsupported)) {
        return mvrReadStepFailed(
            report,
            unsupported ? QStringLiteral("Vorn Mirlow can't read this MVR yet: it's password-protected, compressed in "
                                         "an unsupported way, or over 4 GB. Re-export it from the original program "
                                         "with standard settings.")
                        : mvrReadStepNotReadable(),
            QStringLiteral("mvr-import-failed"));
    }
    QStringList readerWarnings;
    if (!archive.hasSceneDescription()
        || !readSceneDescription(archive.sceneDescriptionBytes(), scan.scene, readerWarnings)) {
        return mvrReadStepFailed(report, mvrReadStepNotReadable(), QStringLiteral("mvr-import-failed"));
    }
    for (const MvrLayer &layer : scan.scene.layers)
        countMvrObjectsByKind(layer.objects, scan.kindCounts);
    if (std::all_of(scan.kindCounts.begin(), scan.kindCounts.end(), [](qint32 n) { return n == 0; })) {
        report.nothingToImport = true;
        return mvrReadStepFailed(report, QStringLiteral("This MVR file is empty: no layers or objects to bring in."),
                                     {});
    }
    scan.fixtureTypes = scanMvrFixtureTypes(scan.scene, archive);
    scan.models = collectMvrModels(scan.scene, archive);

    const QSet<QString> classIds = mvrClassIds(scan.scene);
    const QSet<QString> positionIds = mvrPositionIds(scan.scene);
    MvrSurvey survey;
    for (const MvrLayer &layer : scan.scene.layers)
        surveyMvrObjects(layer.objects, classIds, positionIds, scan.models, scan.mvrIds, survey);

    const MvrFixtureTypes &types = scan.fixtureTypes;
    QStringList unreadable;
    int unreadableFixtures = 0;
    for (const MvrFixtureTypeFile &typeFile : types.files) {
        if (typeFile.usedByFixtures && (!typeFile.fixture || !typeFile.fixture->ok)) {
            unreadable.append(typeFile.fileName);
            unreadableFixtures += typeFile.fixtureCount;
        }
    }
    std::sort(unreadable.begin(), unreadable.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    int missingAll = 0;
    for (int n : types.missingFixtureCounts)
        missingAll += n;
    scan.fixturesWithoutType = missingAll + unreadableFixtures;

    const MvrScene &scene = scan.scene;
    report.format = QStringLiteral("MVR %1.%2").arg(scene.verMajor).arg(scene.verMinor);
    const QString createdBy = (scene.provider + QLatin1Char(' ') + scene.providerVersion).trimmed();
    if (!createdBy.isEmpty())
        report.info.append({QStringLiteral("Created by"), createdBy});
    QString layers = QString::number(scene.layers.size());
    if (!scene.layers.isEmpty()) {
        QStringList names;
        for (int i = 0; i < scene.layers.size() && i < 5; ++i) {
            const QString name = scene.layers.at(i).name.trimmed();
            names.append(name.isEmpty() ? QStringLiteral("unnamed") : name);
        }
        layers += QStringLiteral(" (") + names.join(QStringLiteral(", "))
                  + (scene.layers.size() > 5 ? QStringLiteral(", \u2026)") : QStringLiteral(")"));
    }
    report.info.append({QStringLiteral("Layers"), layers});
    if (scan.kindCounts[MvrObject::Fixture] > 0) {
        QString value = QString::number(types.fixtureTypeCount);
        QStringList problems;
        if (!types.missingSpecs.isEmpty())
            problems.append(QStringLiteral("%1 missing from the file").arg(types.missingSpecs.size()));
        if (!unreadable.isEmpty())
            problems.append(QStringLiteral("%1 unreadable").arg(unreadable.size()));
        if (!problems.isEmpty())
            value += QStringLiteral(" (%1)").arg(problems.join(QStringLiteral(", ")));
        report.info.append({QStringLiteral("Fixture types"), value});
    }
    for (const MvrKindLabel &label : mvrKindLabels()) {
        if (scan.kindCounts[size_t(label.kind)] > 0)
            report.contents.append({QString::fromLatin1(label.title), scan.kindCounts[size_t(label.kind)], 0});
    }

    // Warnings, in the order the review lists them.
    QStringList &w = report.warnings;
    if (!types.missingSpecs.isEmpty()) {
        int fixtures = 0;
        for (const QString &spec : types.missingSpecs)
            fixtures += types.missingFixtureCounts.value(spec);
        const int n = int(types.missingSpecs.size());
        w.append(QStringLiteral("%1 %2 in the file (%3). %4 no fixture type; choose below whether to bring %5 in as %6.")
                     .arg(countedNoun(n, QStringLiteral("fixture type"), QStringLiteral("fixture types")),
                          n == 1 ? QStringLiteral("isn't") : QStringLiteral("aren't"), nameListText(types.missingSpecs),
                          mvrReadStepOneOrMany(fixtures, "1 fixture has", "%1 fixtures have"),
                          fixtures == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                          fixtures == 1 ? QStringLiteral("a placeholder") : QStringLiteral("placeholders")));
    }
    if (!unreadable.isEmpty()) {
        const int n = int(unreadable.size());
        const QString have = unreadableFixtures == 1
                                 ? QStringLiteral("Its fixture has")
                                 : QStringLiteral("%1 %2 fixtures have")
                                       .arg(n == 1 ? QStringLiteral("Its") : QStringLiteral("Their"))
                                       .arg(unreadableFixtures);
        w.append(QStringLiteral("%1 couldn't be read (%2). %3 no fixture type; choose below whether to bring %4 in as %5.")
                     .arg(countedNoun(n, QStringLiteral("fixture type"), QStringLiteral("fixture types")),
                          nameListText(unreadable), have,
                          unreadableFixtures == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                          unreadableFixtures == 1 ? QStringLiteral("a placeholder") : QStringLiteral("placeholders")));
    }
    if (const int n = types.missingFixtureCounts.value(QString()); n > 0) {
        w.append(QStringLiteral("%1 %2 name a fixture type; choose below whether to bring %3 in as %4.")
                     .arg(countedNoun(n, QStringLiteral("fixture"), QStringLiteral("fixtures")),
                          n == 1 ? QStringLiteral("doesn't") : QStringLiteral("don't"),
                          n == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                          n == 1 ? QStringLiteral("a placeholder") : QStringLiteral("placeholders")));
    }
    if (scene.verMajor > 1) {
        w.append(QStringLiteral("This file uses MVR %1.%2, which is newer than Vorn Mirlow reads. Some things may be "
                                "missing.")
                     .arg(scene.verMajor)
                     .arg(scene.verMinor));
    }
    if (scene.multiAddressObjects > 0) {
        w.append(QStringLiteral("%1 patched across more than one DMX break. Only the first address is kept.")
                     .arg(mvrReadStepOneOrMany(scene.multiAddressObjects, "1 fixture is", "%1 fixtures are")));
    }
    if (const int n = int(scan.models.draco.size()); n > 0) {
        w.append(QStringLiteral("%1 Draco compression, which Vorn Mirlow can't read yet (%2). They're left out.")
                     .arg(mvrReadStepOneOrMany(n, "1 .glb model uses", "%1 .glb models use"),
                          nameListText(scan.models.draco)));
    }
    if (const int n = int(scan.models.externalRefs.size()); n > 0) {
        w.append(QStringLiteral("%1 their data in separate files (%2). They're left out; re-export them as .glb.")
                     .arg(mvrReadStepOneOrMany(n, "1 .gltf model keeps", "%1 .gltf models keep"),
                          nameListText(scan.models.externalRefs)));
    }
    if (const int n = survey.dangling + scan.models.refusedSymbolRefs; n > 0) {
        w.append(QStringLiteral("%1 to a class, hanging position or 3D shape that isn't in the file. %2 imported "
                                "without it.")
                     .arg(mvrReadStepOneOrMany(n, "1 object points", "%1 objects point"),
                          n == 1 ? QStringLiteral("It'll be") : QStringLiteral("They'll be")));
    }
    if (survey.focused > 0) {
        w.append(QStringLiteral("%1 focused on focus points. The focus is kept, but the beams aren't re-aimed in the "
                                "drawing.")
                     .arg(mvrReadStepOneOrMany(survey.focused, "1 fixture is", "%1 fixtures are")));
    }
    QStringList notKept;
    static const std::pair<const char *, const char *> dropped[] = {
        {"Sources", "video sources"},         {"Projections", "projections"},
        {"Mappings", "pixel mappings"},       {"MappingDefinition", "mapping definitions"},
        {"Overwrites", "gobo and filter overrides"}, {"Connections", "cable connections"},
        {"UserData", "other programs' private data"},
    };
    for (const auto &[key, wording] : dropped) {
        if (const int n = scene.droppedCounts.value(QString::fromLatin1(key)); n > 0)
            notKept.append(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(wording)).arg(n));
    }
    if (survey.withGobo > 0)
        notKept.append(QStringLiteral("gobo images (%1)")
                           .arg(countedNoun(survey.withGobo, QStringLiteral("fixture"), QStringLiteral("fixtures"))));
    if (survey.hoistShapes > 0)
        notKept.append(QStringLiteral("hoist 3D shapes (%1)").arg(survey.hoistShapes));
    if (survey.focusPointShapes > 0)
        notKept.append(QStringLiteral("focus point 3D shapes (%1)").arg(survey.focusPointShapes));
    if (!notKept.isEmpty())
        w.append(QStringLiteral("Not used by Vorn Mirlow yet and not kept: %1.").arg(notKept.join(QStringLiteral(", "))));
    if (const int n = int(scan.models.mirrored.size()); n > 0) {
        w.append(QStringLiteral("%1 placed mirrored in the file (%2). They come in mirrored; check them in the 3D view.")
                     .arg(mvrReadStepOneOrMany(n, "1 3D model is", "%1 3D models are"),
                          nameListText(scan.models.mirrored)));
    }
    for (const QString &warning : std::as_const(readerWarnings)) {
        if (!warning.startsWith(QLatin1String("This file uses MVR version")))
            w.append(warning);
    }
    scan.ok = true;
    report.ok = true;
    return report;
}

} // namespace Vorn
