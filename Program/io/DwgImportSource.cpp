#include "io/DwgImportSource.h"

#include "io/DwgUnits.h"

#include <QFileInfo>

#include <utility>

namespace Vorn {

namespace {

DwgDrawingApply &dwgImportSourceApply()
{
    static DwgDrawingApply apply;
    return apply;
}

} // namespace

void installDwgDrawingApply(DwgDrawingApply apply)
{
    dwgImportSourceApply() = std::move(apply);
}

const DwgDrawingApply &dwgDrawingApply()
{
    return dwgImportSourceApply();
}

DwgImportSource::DwgImportSource(bool compressDefault)
    : m_compressDefault(compressDefault)
{
}

QString DwgImportSource::title() const
{
    return QStringLiteral("Import DWG / DXF");
}

QString DwgImportSource::fileFilter() const
{
    return QStringLiteral("AutoCAD Drawing (*.dwg *.dxf);;DWG (*.dwg);;DXF (*.dxf);;All Files (*)");
}

QString DwgImportSource::settingsKey() const
{
    return QStringLiteral("ImportDwg");
}

ImportReport DwgImportSource::read(const QString &path, const ImportContext &context)
{
    DwgImporter importer;
    m_scan = importer.runWorker(path, context.appDir + QStringLiteral("/dwg_import_worker.exe"));
    ImportReport report;
    const QFileInfo info(path);
    report.ok = m_scan.ok;
    report.error = m_scan.error;
    report.warnings = m_scan.warnings;
    report.displayName = info.completeBaseName();
    report.folder = info.absolutePath();
    report.format = m_scan.dwgVersion.isEmpty() ? QStringLiteral("AutoCAD DWG / DXF")
                                                : QStringLiteral("AutoCAD DWG / DXF %1").arg(m_scan.dwgVersion);
    report.info.append({QStringLiteral("DWG version"),
                        m_scan.dwgVersion.isEmpty() ? QStringLiteral("Unknown") : m_scan.dwgVersion});
    report.info.append({QStringLiteral("Drawing units"), isKnownInsunits(m_scan.insunits)
                                                              ? insunitsName(m_scan.insunits)
                                                              : QStringLiteral("Unknown \u2014 choose below")});
    report.contents.append({QStringLiteral("Layers"), m_scan.layerCount, 0});
    report.contents.append({QStringLiteral("Blocks"), m_scan.assetCount, 0});
    report.contents.append({QStringLiteral("Entities"), m_scan.entityCount, 0});
    return report;
}

QList<ImportOption> DwgImportSource::options(const ImportReport &report) const
{
    Q_UNUSED(report);
    QList<ImportOption> options;
    if (!isKnownInsunits(m_scan.insunits)) {
        ImportOption unit;
        unit.key = QStringLiteral("unitScale");
        unit.label = QStringLiteral("Drawing units");
        unit.kind = ImportOption::Choice;
        unit.choiceLabels = {QStringLiteral("Millimeters (mm)"), QStringLiteral("Centimeters (cm)"),
                             QStringLiteral("Meters (m)"), QStringLiteral("Inches (in)"), QStringLiteral("Feet (ft)")};
        unit.choiceValues = {10.0, 100.0, 10000.0, 254.0, 3048.0};
        unit.defaultIndex = 0;
        options.append(unit);
    }
    ImportOption compress;
    compress.key = QStringLiteral("compress");
    compress.label = QStringLiteral("Compressed object import (merge fill wipeouts onto edges)");
    compress.kind = ImportOption::Toggle;
    compress.defaultChecked = m_compressDefault;
    compress.help = QStringLiteral("Fold a fill-only WIPEOUT back onto the coincident outline object it covers.");
    options.append(compress);
    return options;
}

ImportOutcome DwgImportSource::apply(const ImportReport &report, const ImportOptionValues &values,
                                     const ImportContext &context)
{
    Q_UNUSED(report);
    ImportOutcome outcome;
    const DwgDrawingApply &drawingApply = dwgDrawingApply();
    if (!drawingApply) {
        outcome.error = QStringLiteral("Drawings cannot be imported in this build.");
        return outcome;
    }
    const auto unit = values.constFind(QStringLiteral("unitScale"));
    const double scale = unit != values.constEnd() ? unit->toDouble() : insunitsScale(m_scan.insunits);
    const auto compressed = values.constFind(QStringLiteral("compress"));
    const bool compress = compressed != values.constEnd() ? compressed->toBool() : m_compressDefault;
    outcome.notes = drawingApply(m_scan, context.document, scale, context.assetStore, compress);
    outcome.ok = true;
    outcome.zoomToResult = false;
    outcome.summary = QStringLiteral("Imported %1 (%2 entities)").arg(m_scan.baseName).arg(m_scan.entityCount);
    return outcome;
}

} // namespace Vorn
