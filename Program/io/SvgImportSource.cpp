#include "io/SvgImportSource.h"

#include "io/SvgImport.h"
#include "scene/data/Actor.h"
#include "scene/data/Document.h"

#include <QFile>
#include <QFileInfo>
#include <QSvgRenderer>

namespace Vorn {

QString SvgImportSource::title() const
{
    return QStringLiteral("Import SVG");
}

QString SvgImportSource::fileFilter() const
{
    return QStringLiteral("SVG Image (*.svg)");
}

QString SvgImportSource::settingsKey() const
{
    return QStringLiteral("ImportSvg");
}

ImportReport SvgImportSource::read(const QString &path, const ImportContext &context)
{
    Q_UNUSED(context);
    ImportReport report;
    const QFileInfo info(path);
    report.displayName = info.completeBaseName();
    report.folder = info.absolutePath();
    report.format = QStringLiteral("SVG Image");
    m_baseName = info.completeBaseName();
    m_fileName = info.fileName();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.error = QStringLiteral("Could not open %1").arg(m_fileName);
        return report;
    }
    if (file.size() > maxFileBytes) {
        report.error = QStringLiteral("%1 is too large to import (%2 MB; at most %3 MB).")
                           .arg(m_fileName)
                           .arg(file.size() / (1024 * 1024))
                           .arg(maxFileBytes / (1024 * 1024));
        return report;
    }
    const QByteArray bytes = file.readAll();
    QSvgRenderer renderer;
    if (!renderer.load(bytes) || !renderer.isValid()) {
        report.error = QStringLiteral("%1 is not a valid SVG file.").arg(m_fileName);
        return report;
    }
    m_document = parseSvg(bytes);
    if (!m_document.ok) {
        report.error = QStringLiteral("Could not parse %1: %2").arg(m_fileName, m_document.errorText);
        return report;
    }
    if (m_document.shapes.isEmpty()) {
        report.error =
            QStringLiteral("%1 contained no supported geometry (gradients/filters/clip-paths/images are dropped).")
                .arg(m_fileName);
        report.nothingToImport = true;
        return report;
    }
    report.contents.append({QStringLiteral("Shapes"), int(m_document.shapes.size()), 0});
    if (!m_document.gradients.isEmpty())
        report.contents.append({QStringLiteral("Gradients"), int(m_document.gradients.size()), 0});
    if (!m_document.filters.isEmpty())
        report.contents.append({QStringLiteral("Filters"), int(m_document.filters.size()), 0});
    if (!m_document.clipPaths.isEmpty())
        report.contents.append({QStringLiteral("Clip paths"), int(m_document.clipPaths.size()), 0});
    if (m_document.truncated)
        report.warnings.append(QStringLiteral("The drawing holds more geometry than can be imported; it was cut off."));
    report.ok = true;
    return report;
}

QList<ImportOption> SvgImportSource::options(const ImportReport &report) const
{
    Q_UNUSED(report);
    return {};
}

ImportOutcome SvgImportSource::apply(const ImportReport &report, const ImportOptionValues &values,
                                     const ImportContext &context)
{
    Q_UNUSED(report);
    Q_UNUSED(values);
    ImportOutcome outcome;
    Document *document = context.document;
    if (!document) {
        outcome.error = QStringLiteral("No native objects could be built from %1.").arg(m_fileName);
        return outcome;
    }
    document->openTransaction(QStringLiteral("Import SVG"));
    document->beginBulkAdd();
    const SvgImportResult result = importSvg(document, m_document, m_baseName, 2.6458333333333335, 10.0, true);
    document->endBulkAdd();
    if (!result.asset || result.objectCount == 0) {
        // Nothing was built: leave no empty step behind.
        document->abortTransaction();
        outcome.error = QStringLiteral("No native objects could be built from %1.").arg(m_fileName);
        return outcome;
    }
    document->commitTransaction();
    outcome.ok = true;
    if (result.actor)
        outcome.objects.append(result.actor);
    outcome.zoomToResult = true;
    outcome.refreshLibrary = true;
    outcome.bounds = result.bounds;
    if (result.fillsFlattened > 0)
        outcome.notes.append(
            QStringLiteral("%1 fill(s) flattened to a solid colour (unsupported pattern/gradient)").arg(result.fillsFlattened));
    if (result.filtersDropped > 0)
        outcome.notes.append(QStringLiteral("%1 filter effect(s) could not be captured").arg(result.filtersDropped));
    if (result.clipPathsDropped > 0)
        outcome.notes.append(QStringLiteral("%1 clip-path/mask(s) could not be captured").arg(result.clipPathsDropped));
    if (result.imagesDropped > 0)
        outcome.notes.append(QStringLiteral("%1 embedded image(s) dropped").arg(result.imagesDropped));
    if (result.textLooksOutlined)
        outcome.notes.append(QStringLiteral("text appears to be outlined as paths \u2014 it will not be editable/bindable"));
    outcome.summary = QStringLiteral("Imported %1 (%2 object%3)")
                          .arg(m_fileName)
                          .arg(result.objectCount)
                          .arg(result.objectCount == 1 ? QString() : QStringLiteral("s"));
    return outcome;
}

} // namespace Vorn
