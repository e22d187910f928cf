#include "io/ImportTrace.h"

#include "io/Importer.h"
#include "scene/data/DocumentObject.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace Vorn {

Q_LOGGING_CATEGORY(importTraceLog, "vorn.import", QtInfoMsg)

const QLoggingCategory &importTraceCategory()
{
    return importTraceLog();
}

namespace {

// One trace line: the items, each followed by one blank, less the last blank
// (so an empty last item leaves the line ending in one blank).
void importTraceLine(const QStringList &items)
{
    qCInfo(importTraceLog).noquote() << items.join(QLatin1Char(' '));
}

void importTraceHeader(const char *name, int rule)
{
    importTraceLine({QString::fromLatin1(name) + QLatin1Char(' ') + QString(rule, QChar(0x2500))});
}

QString importTraceNumber(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

void traceImportSource(const QString &path, const Importer &importer, const ImportContext &context)
{
    if (!importTraceLog().isInfoEnabled())
        return;
    const QFileInfo file(path);
    const qint64 size = file.size();
    const QString sizeText =
        size < 0 ? QStringLiteral("?") : QLocale::system().formattedDataSize(size, 2, QLocale::DataSizeIecFormat);
    importTraceHeader("[import] source", 41);
    importTraceLine({QStringLiteral("  file    :"), QDir::toNativeSeparators(path)});
    importTraceLine({QStringLiteral("  name    :"), file.fileName()});
    importTraceLine({QStringLiteral("  dir     :"), QDir::toNativeSeparators(file.absolutePath())});
    importTraceLine({QStringLiteral("  type    :"), importer.title()});
    importTraceLine({QStringLiteral("  format  :"), file.suffix().toLower(), QStringLiteral("("), importer.fileFilter(),
                     QStringLiteral(")")});
    importTraceLine({QStringLiteral("  size    :"), sizeText, QStringLiteral("("), QString::number(size),
                     QStringLiteral("bytes )")});
    importTraceLine({QStringLiteral("  store   :"),
                     context.assetStore ? QStringLiteral("present") : QStringLiteral("none"),
                     QStringLiteral(" requiresStore:"),
                     importer.needsSavedDocument() ? QStringLiteral("yes") : QStringLiteral("no")});
    importTraceLine({QStringLiteral("  placeAt :"), importTraceNumber(context.placeAt.x()), QStringLiteral(","),
                     importTraceNumber(context.placeAt.y())});
}

void traceImportParsed(const QString &path, const ImportReport &report)
{
    Q_UNUSED(path);
    if (!importTraceLog().isInfoEnabled())
        return;
    importTraceHeader("[import] parsed", 41);
    if (!report.ok) {
        importTraceLine({QStringLiteral("  result  :"),
                         report.nothingToImport ? QStringLiteral("nothing to import") : QStringLiteral("FAILED"),
                         QStringLiteral("-"), report.error});
        return;
    }
    importTraceLine({QStringLiteral("  result  : ok")});
    if (!report.format.isEmpty())
        importTraceLine({QStringLiteral("  format  :"), report.format});
    for (const ImportInfoRow &row : report.info)
        importTraceLine({QStringLiteral("  info    :"), row.label, QStringLiteral("="), row.value});
    for (const ImportCountRow &row : report.contents) {
        QStringList items{QStringLiteral("  content :"), row.label, QStringLiteral("="), QString::number(row.count)};
        if (row.skipped > 0)
            items << QStringLiteral("(") << QString::number(row.skipped) << QStringLiteral("skipped )");
        importTraceLine(items);
    }
    for (const QString &warning : report.warnings)
        importTraceLine({QStringLiteral("  warning :"), warning});
}

void traceImportCreated(const QString &path, const ImportOutcome &outcome)
{
    Q_UNUSED(path);
    if (!importTraceLog().isInfoEnabled())
        return;
    importTraceHeader("[import] created", 40);
    if (!outcome.ok) {
        importTraceLine({QStringLiteral("  result  : FAILED -"), outcome.error});
        return;
    }
    importTraceLine({QStringLiteral("  objects :"), QString::number(outcome.objects.size())});
    for (const DocumentObject *object : outcome.objects) {
        if (!object)
            continue;
        const QString label = object->label();
        importTraceLine({QStringLiteral("    -"), object->typeName(), object->id().toString(),
                         label.isEmpty() ? QString() : QStringLiteral("\"%1\"").arg(label)});
    }
    importTraceLine({QStringLiteral("  assets  :"), QString::number(outcome.assets.size())});
    for (const ImportAssetRow &asset : outcome.assets)
        importTraceLine({QStringLiteral("    -"), asset.id, QStringLiteral("("), asset.description, QStringLiteral(")")});
    for (const QString &note : outcome.notes)
        importTraceLine({QStringLiteral("  note    :"), note});
}

} // namespace Vorn
