#include "io/PdfImportSource.h"

#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/PdfObject.h"
#include "store/DocumentAssetStore.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>

#include <cmath>

namespace Vorn {

namespace {

// Scene units per PDF point: 25.4 / 72 mm in units of 0.1 mm, placed at ten
// times the printed size.
constexpr double pdfImportSourceUnitsPerPoint = 3.5277777777777777 * 10.0;

} // namespace

QString PdfImportSource::title() const
{
    return QStringLiteral("Import PDF");
}

QString PdfImportSource::fileFilter() const
{
    return QStringLiteral("PDF Document (*.pdf)");
}

QString PdfImportSource::settingsKey() const
{
    return QStringLiteral("ImportPdf");
}

ImportReport PdfImportSource::read(const QString &path, const ImportContext &context)
{
    Q_UNUSED(context);
    ImportReport report;
    const QFileInfo info(path);
    m_baseName = info.completeBaseName();
    m_fileName = info.fileName();
    report.displayName = m_baseName;
    report.folder = info.absolutePath();
    report.format = QStringLiteral("PDF Document");

    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None || pdf.pageCount() < 1) {
        report.error = QStringLiteral("PDF import failed: could not read %1").arg(m_fileName);
        report.errorCode = QStringLiteral("pdf-import-failed");
        return report;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.error = QStringLiteral("PDF import failed: could not open %1").arg(m_fileName);
        report.errorCode = QStringLiteral("pdf-import-failed");
        return report;
    }
    m_bytes = file.readAll();
    m_pageSizes.clear();
    for (int page = 0; page < pdf.pageCount(); ++page)
        m_pageSizes.append(pdf.pagePointSize(page));
    report.contents.append({QStringLiteral("Pages"), int(m_pageSizes.size()), 0});
    const QSizeF first = m_pageSizes.first();
    if (first.width() > 0.0 && first.height() > 0.0)
        report.info.append({QStringLiteral("Page size"), QStringLiteral("%1 \u00d7 %2 pt")
                                                             .arg(std::llround(first.width()))
                                                             .arg(std::llround(first.height()))});
    report.ok = true;
    return report;
}

QList<ImportOption> PdfImportSource::options(const ImportReport &report) const
{
    Q_UNUSED(report);
    return {};
}

ImportOutcome PdfImportSource::apply(const ImportReport &report, const ImportOptionValues &values,
                                     const ImportContext &context)
{
    Q_UNUSED(report);
    Q_UNUSED(values);
    ImportOutcome outcome;
    Document *document = context.document;
    if (!context.assetStore || !document) {
        outcome.error = QStringLiteral("No asset store \u2014 a PDF can only be imported into a saved document.");
        return outcome;
    }
    DesignLayer *layer = nullptr;
    for (const std::unique_ptr<DocumentObject> &object : document->objects()) {
        auto *candidate = qobject_cast<DesignLayer *>(object.get());
        if (candidate && candidate->name() == m_baseName) {
            layer = candidate;
            break;
        }
    }
    document->openTransaction(QStringLiteral("Import PDF"));
    if (!layer)
        layer = document->addDesignLayer(m_baseName);
    const QString assetId =
        context.assetStore->storeRawAsset(m_bytes, QStringLiteral("application/pdf"), m_baseName);
    if (assetId.isEmpty()) {
        document->abortTransaction();
        outcome.error = QStringLiteral("PDF import failed: could not store %1: %2")
                            .arg(m_fileName, context.assetStore->lastError());
        return outcome;
    }
    outcome.assets.append({assetId, QStringLiteral("application/pdf, %1 bytes").arg(m_bytes.size())});

    double y0 = 0.0;
    int created = 0;
    for (int index = 0; index < m_pageSizes.size(); ++index) {
        const QSizeF size = m_pageSizes.at(index);
        if (!(size.width() > 0.0) || !(size.height() > 0.0))
            continue;
        // Created on the layer of the file; inside an open container only the
        // sort key is given (createObject decides which).
        auto *page = document->createObject<PdfObject>(layer, document->activeObjectType());
        const double width = size.width() * pdfImportSourceUnitsPerPoint;
        const double height = size.height() * pdfImportSourceUnitsPerPoint;
        page->labelAttribute().set(QStringLiteral("%1 p%2").arg(m_baseName).arg(index + 1));
        page->widthAttribute().set(width);
        page->heightAttribute().set(height);
        page->pageNumberAttribute().set(index + 1);
        page->sourceFileAttribute().set(m_fileName);
        page->sourceAssetIdAttribute().set(assetId);
        page->locationAttribute().set(0.0, y0 + height / 2.0, 0.0);
        y0 += height + 1000.0;
        outcome.objects.append(page);
        ++created;
    }
    document->commitTransaction();
    outcome.ok = true;
    outcome.summary = QStringLiteral("Imported %1 (%2 page%3)")
                          .arg(m_fileName)
                          .arg(created)
                          .arg(created == 1 ? QString() : QStringLiteral("s"));
    return outcome;
}

} // namespace Vorn
