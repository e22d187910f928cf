#include "io/Model3DImportSource.h"

#include "io/ImportUnits.h"
#include "scene/data/SceneObject.h"
#include "view3d/assets/Model3DImporter.h"
#include "view3d/assets/ModelToGlb.h"

#include <QFile>
#include <QFileInfo>

namespace Vorn {

QString Model3DImportSource::title() const
{
    return QStringLiteral("Import 3D Model");
}

QString Model3DImportSource::fileFilter() const
{
    return QStringLiteral("3D Models (*.glb *.gltf *.fbx *.obj *.dae *.stl *.ply *.3ds);;All Files (*)");
}

QString Model3DImportSource::settingsKey() const
{
    return QStringLiteral("ImportModel3d");
}

ImportReport Model3DImportSource::read(const QString &path, const ImportContext &context)
{
    ImportReport report;
    const QFileInfo info(path);
    m_baseName = info.completeBaseName();
    m_suffix = info.suffix().toLower();
    report.displayName = m_baseName;
    report.folder = info.absolutePath();
    report.format = QStringLiteral("%1 model").arg(m_suffix.toUpper());
    if (!context.assetStore) {
        report.error = QStringLiteral("No asset store \u2014 a model can only be imported into a saved document.");
        return report;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.error = QStringLiteral("Could not open %1").arg(info.fileName());
        return report;
    }
    m_bytes = file.readAll();
    if (m_bytes.isEmpty()) {
        report.error = QStringLiteral("%1 is empty").arg(info.fileName());
        return report;
    }
    const Model3DImporter::UnitGuess guess = Model3DImporter::detectUnitScale(m_bytes, m_suffix);
    m_detectedScale = guess.scale;
    m_detection = guess.source;
    report.info.append({QStringLiteral("Format"), m_suffix.toUpper()});
    report.info.append({QStringLiteral("Size"), QStringLiteral("%1 KB").arg((m_bytes.size() + 1023) / 1024)});
    report.info.append({QStringLiteral("Units"),
                        QStringLiteral("%1 (%2)")
                            .arg(importUnitChoices().at(closestImportUnitChoice(m_detectedScale)).label, m_detection)});
    report.ok = true;
    return report;
}

QList<ImportOption> Model3DImportSource::options(const ImportReport &report) const
{
    Q_UNUSED(report);
    ImportOption unit;
    unit.key = QStringLiteral("unitScale");
    unit.label = QStringLiteral("Model units");
    unit.kind = ImportOption::Choice;
    for (const ImportUnitChoice &choice : importUnitChoices()) {
        unit.choiceLabels.append(choice.label);
        unit.choiceValues.append(choice.metresPerUnit);
    }
    unit.defaultIndex = closestImportUnitChoice(m_detectedScale);
    unit.help = QStringLiteral("The length unit the model file was authored in (detected: %1). The import scales "
                               "geometry to real-world size from this.")
                    .arg(m_detection);
    return {unit};
}

ImportOutcome Model3DImportSource::apply(const ImportReport &report, const ImportOptionValues &values,
                                         const ImportContext &context)
{
    Q_UNUSED(report);
    ImportOutcome outcome;
    if (!context.assetStore) {
        outcome.error = QStringLiteral("No asset store.");
        return outcome;
    }
    const auto chosen = values.constFind(QStringLiteral("unitScale"));
    const double scale = chosen != values.constEnd() ? chosen->toDouble() : m_detectedScale;
    const Model3DImporter::PlaceResult placed = importModelBlob(context.document, context.assetStore, m_bytes,
                                                                m_suffix, context.placeAt, m_baseName, scale);
    if (!placed.ok) {
        outcome.error = placed.error.isEmpty() ? QStringLiteral("Could not import the model.") : placed.error;
        return outcome;
    }
    outcome.ok = true;
    for (SceneObject *object : placed.objects)
        outcome.objects.append(object);
    outcome.zoomToResult = false;
    outcome.refreshLibrary = true;
    if (!placed.assetId.isEmpty())
        outcome.assets.append(
            {placed.assetId, QStringLiteral("%1 model, %2 bytes").arg(m_suffix).arg(m_bytes.size())});
    outcome.summary = QStringLiteral("Imported 3D model %1 \u2014 shown in the 3D view").arg(m_baseName);
    return outcome;
}

} // namespace Vorn
