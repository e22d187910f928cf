#include "io/mvr/import/MvrImportSource.h"

#include "io/mvr/MvrArchive.h"
#include "io/mvr/MvrSceneReader.h"
#include "io/mvr/import/MvrBuilder.h"
#include "io/mvr/import/MvrImportTexts.h"
#include "io/mvr/import/MvrScan.h"
#include "io/mvr/roundtrip/MvrObjectMatching.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Vorn {

namespace {

const QString &mvrImportSourceNotReadable()
{
    static const QString text = QStringLiteral(
        "This isn't a readable MVR file. It may be damaged, or it may be a different kind of file renamed to .mvr. "
        "Try exporting it again from the program that made it.");
    return text;
}

ImportReport mvrImportSourceFailed(ImportReport report, const QString &message, const QString &code)
{
    report.ok = false;
    report.error = message;
    report.errorCode = code;
    return report;
}

QString mvrImportSourceOneOrMany(int n, const char *one, const char *many)
{
    return n == 1 ? QString::fromUtf8(one) : QString::fromUtf8(many).arg(n);
}

} // namespace

MvrImportSource::MvrImportSource() : m_scan(std::make_unique<MvrScan>())
{
}

MvrImportSource::~MvrImportSource() = default;

QString MvrImportSource::title() const
{
    return QStringLiteral("Import MVR");
}

QString MvrImportSource::fileFilter() const
{
    return QStringLiteral("My Virtual Rig (*.mvr)");
}

QString MvrImportSource::settingsKey() const
{
    return QStringLiteral("ImportMvr");
}

ImportReport MvrImportSource::read(const QString &path, const ImportContext &)
{
    ImportReport report;
    const QFileInfo info(path);
    report.displayName = info.completeBaseName();
    report.folder = info.absolutePath();
    m_scan = std::make_unique<MvrScan>();
    MvrScan &scan = *m_scan;
    scan.fileName = info.fileName();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return mvrImportSourceFailed(report,
                                     QStringLiteral("Vorn Mirlow couldn't open this file. Check that it still exists "
                                                    "and isn't open in another program."),
                                     {});
    }
    MvrArchive archive;
    bool unsupported = false;
    if (!openMvrArchive(archive, file.readAll(), nullptr, &unsupported)) {
        return mvrImportSourceFailed(
            report,
            unsupported ? QStringLiteral("Vorn Mirlow can't read this MVR yet: it's password-protected, compressed in "
                                         "an unsupported way, or over 4 GB. Re-export it from the original program "
                                         "with standard settings.")
                        : mvrImportSourceNotReadable(),
            QStringLiteral("mvr-import-failed"));
    }
    QStringList readerWarnings;
    if (!archive.hasSceneDescription()
        || !readSceneDescription(archive.sceneDescriptionBytes(), scan.scene, readerWarnings)) {
        return mvrImportSourceFailed(report, mvrImportSourceNotReadable(), QStringLiteral("mvr-import-failed"));
    }
    for (const MvrLayer &layer : scan.scene.layers)
        countMvrObjectsByKind(layer.objects, scan.kindCounts);
    if (std::all_of(scan.kindCounts.begin(), scan.kindCounts.end(), [](qint32 n) { return n == 0; })) {
        report.nothingToImport = true;
        return mvrImportSourceFailed(report, QStringLiteral("This MVR file is empty: no layers or objects to bring in."),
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
                          mvrImportSourceOneOrMany(fixtures, "1 fixture has", "%1 fixtures have"),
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
                     .arg(mvrImportSourceOneOrMany(scene.multiAddressObjects, "1 fixture is", "%1 fixtures are")));
    }
    if (const int n = int(scan.models.draco.size()); n > 0) {
        w.append(QStringLiteral("%1 Draco compression, which Vorn Mirlow can't read yet (%2). They're left out.")
                     .arg(mvrImportSourceOneOrMany(n, "1 .glb model uses", "%1 .glb models use"),
                          nameListText(scan.models.draco)));
    }
    if (const int n = int(scan.models.externalRefs.size()); n > 0) {
        w.append(QStringLiteral("%1 their data in separate files (%2). They're left out; re-export them as .glb.")
                     .arg(mvrImportSourceOneOrMany(n, "1 .gltf model keeps", "%1 .gltf models keep"),
                          nameListText(scan.models.externalRefs)));
    }
    if (const int n = survey.dangling + scan.models.refusedSymbolRefs; n > 0) {
        w.append(QStringLiteral("%1 to a class, hanging position or 3D shape that isn't in the file. %2 imported "
                                "without it.")
                     .arg(mvrImportSourceOneOrMany(n, "1 object points", "%1 objects point"),
                          n == 1 ? QStringLiteral("It'll be") : QStringLiteral("They'll be")));
    }
    if (survey.focused > 0) {
        w.append(QStringLiteral("%1 focused on focus points. The focus is kept, but the beams aren't re-aimed in the "
                                "drawing.")
                     .arg(mvrImportSourceOneOrMany(survey.focused, "1 fixture is", "%1 fixtures are")));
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
                     .arg(mvrImportSourceOneOrMany(n, "1 3D model is", "%1 3D models are"),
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

void MvrImportSource::prepareReview(ImportReport &report, const ImportContext &context)
{
    MvrScan &scan = *m_scan;
    scan.existingCounts.fill(0);
    scan.existingTotal = 0;
    if (!scan.ok || !context.document || scan.mvrIds.isEmpty())
        return;
    const QHash<QString, SceneObject *> existing = matchExistingMvrObjects(context.document);
    if (existing.isEmpty())
        return;
    auto count = [&scan](int kind) {
        if (kind >= 0 && kind < MvrObject::kindCount) {
            ++scan.existingCounts[size_t(kind)];
            ++scan.existingTotal;
        }
    };
    if (existing.size() >= scan.mvrIds.size()) {
        for (auto it = scan.mvrIds.cbegin(); it != scan.mvrIds.cend(); ++it)
            if (existing.contains(it.key()))
                count(it.value());
    } else {
        for (auto it = existing.cbegin(); it != existing.cend(); ++it) {
            const auto found = scan.mvrIds.constFind(it.key());
            if (found != scan.mvrIds.constEnd())
                count(found.value());
        }
    }
    if (scan.existingTotal == 0)
        return;
    QStringList parts;
    for (const MvrKindLabel &label : mvrKindLabels()) {
        const int n = scan.existingCounts[size_t(label.kind)];
        if (n > 0)
            parts.append(QStringLiteral("%1 of %2 %3")
                             .arg(n)
                             .arg(scan.kindCounts[size_t(label.kind)])
                             .arg(QString::fromLatin1(label.lower)));
    }
    report.info.append({QStringLiteral("Already in this drawing"), parts.join(QStringLiteral(", "))});
}

QList<ImportOption> MvrImportSource::options(const ImportReport &) const
{
    QList<ImportOption> out;
    ImportOption existing;
    existing.key = QStringLiteral("existing");
    existing.label = QStringLiteral("Existing objects");
    existing.choiceLabels = {QStringLiteral("Update them"), QStringLiteral("Import as new copies")};
    existing.choiceValues = {QStringLiteral("update"), QStringLiteral("copies")};
    existing.shown = m_scan->existingTotal > 0;
    existing.help = QStringLiteral(
        "Objects that came from an earlier import of this rig are matched by their MVR ID. Update moves them and "
        "refreshes their patch, mode, name and fixture ID. Objects not in this file are left alone, never deleted.");
    out.append(existing);

    ImportOption layers;
    layers.key = QStringLiteral("layers");
    layers.label = QStringLiteral("Layers");
    layers.choiceLabels = {QStringLiteral("Keep MVR layers"), QStringLiteral("Put everything on the active layer")};
    layers.choiceValues = {QStringLiteral("keep"), QStringLiteral("active")};
    layers.help = QStringLiteral(
        "Keep: each MVR layer becomes a design layer with the same name, reusing an existing one if it's already "
        "there.");
    out.append(layers);

    ImportOption missing;
    missing.key = QStringLiteral("missingGdtf");
    missing.label = QStringLiteral("Fixtures without a fixture type");
    missing.choiceLabels = {QStringLiteral("Bring in as placeholder fixtures"), QStringLiteral("Leave them out")};
    missing.choiceValues = {QStringLiteral("placeholder"), QStringLiteral("skip")};
    missing.shown = m_scan->fixturesWithoutType > 0;
    missing.help = QStringLiteral(
        "A placeholder keeps the fixture's position, patch, fixture ID and name, so it still shows in the DMX Patch "
        "panel. It is drawn as a simple box until you assign a fixture type.");
    out.append(missing);

    ImportOption classes;
    classes.key = QStringLiteral("classes");
    classes.label = QStringLiteral("MVR classes");
    classes.choiceLabels = {QStringLiteral("Keep as classes"), QStringLiteral("Don't import")};
    classes.choiceValues = {QStringLiteral("keep"), QStringLiteral("none")};
    classes.help = QStringLiteral(
        "Each MVR class becomes a Department with the same name, reusing an existing one if it's already there. "
        "Objects keep their class.");
    out.append(classes);

    ImportOption scenery;
    scenery.key = QStringLiteral("scenery");
    scenery.label = QStringLiteral("Import 3D scenery (venue, set, scene objects)");
    scenery.kind = ImportOption::Toggle;
    scenery.defaultChecked = true;
    scenery.help = QStringLiteral(
        "Turn off to bring in just the rig: fixtures, trusses and hoists. This is useful when the file carries a "
        "heavy venue model.");
    out.append(scenery);
    return out;
}

ImportOutcome MvrImportSource::apply(const ImportReport &, const ImportOptionValues &values,
                                     const ImportContext &context)
{
    if (!m_scan->ok) {
        ImportOutcome outcome;
        outcome.error = QStringLiteral("Nothing was scanned to import.");
        return outcome;
    }
    MvrImportOptions options;
    options.scan = m_scan.get();
    options.fileName = m_scan->fileName;
    options.update = values.value(QStringLiteral("existing"), QStringLiteral("update")).toString()
                     != QLatin1String("copies");
    options.keepLayers = values.value(QStringLiteral("layers"), QStringLiteral("keep")).toString()
                         != QLatin1String("active");
    options.placeholders = values.value(QStringLiteral("missingGdtf"), QStringLiteral("placeholder")).toString()
                           != QLatin1String("skip");
    options.keepClasses = values.value(QStringLiteral("classes"), QStringLiteral("keep")).toString()
                          != QLatin1String("none");
    options.scenery = values.value(QStringLiteral("scenery"), true).toBool();
    Builder builder(options, context);
    return builder.run();
}

ImportOptionValues defaultImportOptionValues(const QList<ImportOption> &options)
{
    ImportOptionValues out;
    for (const ImportOption &option : options) {
        if (option.kind == ImportOption::Toggle)
            out.insert(option.key, option.defaultChecked);
        else if (option.defaultIndex >= 0 && option.defaultIndex < option.choiceValues.size())
            out.insert(option.key, option.choiceValues.at(option.defaultIndex));
    }
    return out;
}

} // namespace Vorn
