// The import trace writes fixed blocks of info lines in "vorn.import": the
// source block names the file, the importer and where objects go; the parsed
// block tells a read's result; the created block lists what apply made. Each
// line is its items joined by one blank, so an empty last item leaves one
// trailing blank. Qt's logging rules switch the trace off.

#include "io/ImportTrace.h"
#include "io/Importer.h"
#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

QStringList importTraceTestLines;

void importTraceTestHandler(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QString::fromLatin1(context.category) == QLatin1String("vorn.import"))
        importTraceTestLines.append(message);
}

// Collects the trace lines written while it lives.
struct ImportTraceCapture
{
    QtMessageHandler previous;
    ImportTraceCapture()
    {
        importTraceTestLines.clear();
        previous = qInstallMessageHandler(importTraceTestHandler);
    }
    ~ImportTraceCapture() { qInstallMessageHandler(previous); }
};

class ImportTraceTestImporter : public Vorn::Importer
{
public:
    QString title() const override { return QStringLiteral("Import SVG"); }
    QString fileFilter() const override { return QStringLiteral("SVG Image (*.svg)"); }
    QString settingsKey() const override { return QStringLiteral("ImportSvg"); }
    Vorn::ImportReport read(const QString &, const Vorn::ImportContext &) override { return {}; }
    QList<Vorn::ImportOption> options(const Vorn::ImportReport &) const override { return {}; }
    Vorn::ImportOutcome apply(const Vorn::ImportReport &, const Vorn::ImportOptionValues &,
                              const Vorn::ImportContext &) override
    {
        return {};
    }
    bool readsOnGuiThread() const override { return true; }
    bool needsSavedDocument() const override { return false; }
};

const QString importTraceRule(int n)
{
    return QString(n, QChar(0x2500));
}

} // namespace

TEST(ImportTrace, SourceBlockNamesFileImporterStoreAndPlace)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Stage.SVG"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x'));
    file.close();
    ImportTraceTestImporter importer;
    Vorn::ImportContext context;
    context.placeAt = QPointF(1250, -400);

    ImportTraceCapture capture;
    Vorn::traceImportSource(path, importer, context);
    const QString dir = QDir::toNativeSeparators(folder.path());
    ASSERT_EQ(importTraceTestLines.size(), 9);
    EXPECT_EQ(importTraceTestLines[0], QStringLiteral("[import] source ") + importTraceRule(41));
    EXPECT_EQ(importTraceTestLines[0].size(), 57);
    EXPECT_EQ(importTraceTestLines[1], QStringLiteral("  file    : ") + QDir::toNativeSeparators(path));
    EXPECT_EQ(importTraceTestLines[2], QStringLiteral("  name    : Stage.SVG"));
    EXPECT_EQ(importTraceTestLines[3], QStringLiteral("  dir     : ") + dir);
    EXPECT_EQ(importTraceTestLines[4], QStringLiteral("  type    : Import SVG"));
    EXPECT_EQ(importTraceTestLines[5], QStringLiteral("  format  : svg ( SVG Image (*.svg) )"));
    EXPECT_TRUE(importTraceTestLines[6].endsWith(QStringLiteral(" ( 1536 bytes )"))) << importTraceTestLines[6].toStdString();
    EXPECT_EQ(importTraceTestLines[7], QStringLiteral("  store   : none  requiresStore: no"));
    EXPECT_EQ(importTraceTestLines[8], QStringLiteral("  placeAt : 1250 , -400"));

    // A file that is not there has zero bytes.
    importTraceTestLines.clear();
    Vorn::traceImportSource(folder.filePath(QStringLiteral("gone.svg")), importer, context);
    ASSERT_EQ(importTraceTestLines.size(), 9);
    EXPECT_TRUE(importTraceTestLines[6].endsWith(QStringLiteral(" ( 0 bytes )")));
}

TEST(ImportTrace, ParsedAndCreatedBlocks)
{
    Vorn::ImportReport found;
    found.ok = true;
    found.format = QStringLiteral("SVG 1.1");
    found.info = {{QStringLiteral("Units"), QStringLiteral("mm")}};
    found.contents = {{QStringLiteral("Shapes"), 120, 3}, {QStringLiteral("Texts"), 4, 0}};
    found.warnings = {QStringLiteral("Filters left out")};
    Vorn::ImportReport empty;
    empty.ok = true;
    Vorn::ImportReport nothing;
    nothing.nothingToImport = true;
    nothing.error = QStringLiteral("No shapes");
    Vorn::ImportReport failed;
    failed.error = QStringLiteral("Damaged");

    Vorn::Document document;
    auto *group = static_cast<Vorn::SceneGroup *>(document.addObject(std::make_unique<Vorn::SceneGroup>()));
    group->labelAttribute().set(QStringLiteral("Truss"));
    auto *bare = static_cast<Vorn::SceneGroup *>(document.addObject(std::make_unique<Vorn::SceneGroup>()));
    Vorn::ImportOutcome made;
    made.ok = true;
    made.objects = {group, nullptr, bare};
    made.assets = {{QStringLiteral("a1"), QStringLiteral("image")}};
    made.notes = {QStringLiteral("Hatch left out")};
    Vorn::ImportOutcome broken;

    const QString parsed = QStringLiteral("[import] parsed ") + importTraceRule(41);
    const QString created = QStringLiteral("[import] created ") + importTraceRule(40);
    const QString groupType = group->typeName();
    struct Case
    {
        std::function<void()> write;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {[&] { Vorn::traceImportParsed({}, found); },
         {parsed, QStringLiteral("  result  : ok"), QStringLiteral("  format  : SVG 1.1"),
          QStringLiteral("  info    : Units = mm"), QStringLiteral("  content : Shapes = 120 ( 3 skipped )"),
          QStringLiteral("  content : Texts = 4"), QStringLiteral("  warning : Filters left out")}},
        {[&] { Vorn::traceImportParsed({}, empty); }, {parsed, QStringLiteral("  result  : ok")}},
        {[&] { Vorn::traceImportParsed({}, nothing); },
         {parsed, QStringLiteral("  result  : nothing to import - No shapes")}},
        {[&] { Vorn::traceImportParsed({}, failed); }, {parsed, QStringLiteral("  result  : FAILED - Damaged")}},
        {[&] { Vorn::traceImportCreated({}, broken); }, {created, QStringLiteral("  result  : FAILED - ")}},
        {[&] { Vorn::traceImportCreated({}, made); },
         {created, QStringLiteral("  objects : 3"),
          QStringLiteral("    - %1 %2 \"Truss\"").arg(groupType, group->id().toString()),
          QStringLiteral("    - %1 %2 ").arg(groupType, bare->id().toString()), QStringLiteral("  assets  : 1"),
          QStringLiteral("    - a1 ( image )"), QStringLiteral("  note    : Hatch left out")}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        ImportTraceCapture capture;
        cases[i].write();
        EXPECT_EQ(importTraceTestLines, cases[i].lines) << "case " << i;
    }

    // Switched off by the logging rules: nothing at all.
    QLoggingCategory::setFilterRules(QStringLiteral("vorn.import.info=false"));
    ImportTraceCapture capture;
    Vorn::traceImportParsed({}, found);
    Vorn::traceImportCreated({}, made);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_TRUE(importTraceTestLines.isEmpty());
}
