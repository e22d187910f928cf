#include "io/mvr/import/MvrImportSource.h"

#include "io/mvr/import/MvrBuilder.h"
#include "io/mvr/import/MvrReadStep.h"
#include "io/mvr/import/MvrScan.h"
#include "io/mvr/roundtrip/MvrObjectMatching.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Vorn {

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
        report.error = QStringLiteral("Vorn Mirlow couldn't open this file. Check that it still exists and isn't "
                                      "open in another program.");
        return report;
    }
    return readMvrBytes(file.readAll(), scan, report);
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
