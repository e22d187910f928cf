// Imports through the real main window, with a test importer handed to the
// import run as file drops and scripts hand theirs, and the review dialog,
// message boxes and Edit menu answered with the mouse:
// - File > Import offers only the commands whose format has an importer;
// - a read that fails or finds nothing is reported (status overlay or box,
//   by what the report carries) and never reaches the review or the document;
// - a cancelled review changes nothing and writes no "[import] created" trace;
// - an accepted import (read on the pool) applies the chosen options in the
//   importer's own undo step; the created objects carry their source file,
//   are selected and framed (the bounds, or the selection for bounds without
//   width), and the status bar tells the summary;
// - the "Import Notes" box: bullets, the message first when there is one,
//   the details as detailed text; a failed apply says so;
// - the status progress bar is used for large imports in a visible window
//   only, with the expected duration estimated from size and item count.

#include "MainWindowDriver.h"

#include "io/ImportTrace.h"
#include "io/Importer.h"
#include "scene/data/Document.h"
#include "scene/data/LineObject.h"
#include "tools/CreationCommands.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/kit/StatusProgressBar.h"
#include "ui/panels/ImportReviewDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>

namespace {

// What the test importer reads, offers and applies.
struct MainWindowImportPlan
{
    bool guiThread = true;
    Vorn::ImportReport report;
    QList<Vorn::ImportOption> options;
    Vorn::ImportOutcome outcome;
    // Drawn by apply as one undo step "Import Test"; they become the outcome's objects.
    QList<QLineF> lines;
    std::function<void(const Vorn::ImportContext &)> duringApply;
};

// What the importer saw.
struct MainWindowImportLog
{
    int reads = 0;
    int applies = 0;
    bool readOnGuiThread = false;
    Vorn::ImportOptionValues values;
    QPointF placeAt;
};

class MainWindowImportTestImporter : public Vorn::Importer
{
public:
    MainWindowImportTestImporter(MainWindowImportPlan plan, MainWindowImportLog *log)
        : plan(std::move(plan)), log(log)
    {
    }
    QString title() const override { return QStringLiteral("Import Test"); }
    QString fileFilter() const override { return QStringLiteral("Test (*.tst)"); }
    QString settingsKey() const override { return QStringLiteral("ImportTest"); }
    Vorn::ImportReport read(const QString &, const Vorn::ImportContext &) override
    {
        ++log->reads;
        log->readOnGuiThread = QThread::currentThread() == qApp->thread();
        return plan.report;
    }
    QList<Vorn::ImportOption> options(const Vorn::ImportReport &) const override { return plan.options; }
    Vorn::ImportOutcome apply(const Vorn::ImportReport &, const Vorn::ImportOptionValues &values,
                              const Vorn::ImportContext &context) override
    {
        ++log->applies;
        log->values = values;
        log->placeAt = context.placeAt;
        if (plan.duringApply)
            plan.duringApply(context);
        Vorn::ImportOutcome outcome = plan.outcome;
        if (!plan.lines.isEmpty()) {
            context.document->openTransaction(QStringLiteral("Import Test"));
            for (const QLineF &line : std::as_const(plan.lines))
                outcome.objects.append(Vorn::drawLine(context.document, line.p1(), line.p2()));
            context.document->commitTransaction();
        }
        return outcome;
    }
    bool readsOnGuiThread() const override { return plan.guiThread; }
    bool needsSavedDocument() const override { return false; }

private:
    MainWindowImportPlan plan;
    MainWindowImportLog *log;
};

void mainWindowImportRun(AppTest::MainWindowDriver &driver, const MainWindowImportPlan &plan,
                         MainWindowImportLog *log, const QString &path,
                         std::optional<QPointF> at = std::nullopt)
{
    driver.window->runImportWithPath(std::make_unique<MainWindowImportTestImporter>(plan, log), path, at);
}

// Clicks the review dialog's button once it is up (`before` may set its
// controls first); `then` runs just before the click, to get ready for what
// the click brings up.
void mainWindowImportAnswerReview(const QString &button, bool *seen,
                                  std::function<void(Vorn::ImportReviewDialog *)> before = {},
                                  std::function<void()> then = {})
{
    AppTest::whenModal(
        [button, before, then](QWidget *modal) {
            auto *review = qobject_cast<Vorn::ImportReviewDialog *>(modal);
            if (!review) {
                modal->close();
                return;
            }
            if (before)
                before(review);
            if (then)
                then();
            for (QPushButton *candidate : review->findChildren<QPushButton *>()) {
                if (AppTest::plainText(candidate->text()) == button) {
                    QTest::mouseClick(candidate, Qt::LeftButton);
                    return;
                }
            }
            review->reject();
        },
        seen);
}

// The message box that comes up: title, text and detailed text, closed with OK.
struct MainWindowImportBox
{
    bool seen = false;
    QString title;
    QString text;
    QString details;
};

QPointer<QTimer> mainWindowImportAnswerBox(MainWindowImportBox *box, int timeoutMs)
{
    return AppTest::whenModal(
        [box](QWidget *modal) {
            box->title = modal->windowTitle();
            if (auto *message = qobject_cast<QMessageBox *>(modal)) {
                box->text = message->text();
                box->details = message->detailedText();
                if (QAbstractButton *ok = message->button(QMessageBox::Ok)) {
                    QTest::mouseClick(ok, Qt::LeftButton);
                    return;
                }
            }
            modal->close();
        },
        &box->seen, timeoutMs);
}

QStringList mainWindowImportTraceLines;

void mainWindowImportTraceHandler(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QString::fromLatin1(context.category) == QLatin1String("vorn.import"))
        mainWindowImportTraceLines.append(message);
}

bool mainWindowImportTraced(const QString &block)
{
    return std::any_of(mainWindowImportTraceLines.cbegin(), mainWindowImportTraceLines.cend(),
                       [&block](const QString &line) { return line.startsWith(block); });
}

QString mainWindowImportFile(const QTemporaryDir &folder, const QString &name, qint64 bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes))
        return {};
    return path;
}

// The world rectangle the design view shows.
QRectF mainWindowImportVisible(AppTest::MainWindowDriver &driver)
{
    return QRectF(driver.world(QPoint(0, 0)), driver.world(QPoint(driver.view()->width(), driver.view()->height())))
        .normalized();
}

Vorn::ImportReport mainWindowImportFound()
{
    Vorn::ImportReport report;
    report.ok = true;
    report.format = QStringLiteral("Test drawing");
    report.contents = {{QStringLiteral("Lines"), 12, 2}, {QStringLiteral("Texts"), 3, 0}};
    return report;
}

// A shown window with a new document, and a small file to import.
bool mainWindowImportStart(AppTest::MainWindowDriver &driver, const QTemporaryDir &folder, QString *path)
{
    *path = mainWindowImportFile(folder, QStringLiteral("plan.tst"), 100);
    return !path->isEmpty() && driver.startWithNewDocument();
}

} // namespace

TEST(MainWindowImport, FailedAndEmptyReadsAreReportedWithoutReview)
{
    AppTest::MainWindowDriver driver;
    QTemporaryDir folder;
    QString path;
    ASSERT_TRUE(mainWindowImportStart(driver, folder, &path));
    Vorn::Document *doc = driver.document();
    const QStringList undoBefore = doc->undoTexts();
    Vorn::StatusOverlay *overlay = driver.window->statusOverlay();
    // Every format with an importer is offered, MVR scenes among them.
    ASSERT_NE(driver.menuItem({QStringLiteral("File"), QStringLiteral("Import")}), nullptr);
    QStringList importItems;
    for (QAction *item : driver.menuItem({QStringLiteral("File"), QStringLiteral("Import")})->menu()->actions()) {
        if (!item->isSeparator())
            importItems.append(AppTest::plainText(item->text()));
    }
    EXPECT_EQ(importItems, (QStringList{QStringLiteral("Import File"), QStringLiteral("Image"),
                                        QStringLiteral("DWG / DXF"), QStringLiteral("PDF"),
                                        QStringLiteral("SVG"), QStringLiteral("GDTF Fixture"),
                                        QStringLiteral("MVR Scene"), QStringLiteral("3D Model")}));

    struct Case
    {
        bool nothing;
        QString error;
        QString code;
        bool dropOverlay; // the window without its status overlay
        int overlayKind;  // what the overlay shows, Ready when a box comes
        QString boxTitle;
        QString text;
    };
    const Case cases[] = {
        {true, QString(), QString(), false, Vorn::StatusOverlay::Info, QString(), QString()},
        {true, QStringLiteral("No shapes in the file."), QString(), false, Vorn::StatusOverlay::Info, QString(),
         QStringLiteral("No shapes in the file.")},
        {false, QStringLiteral("The drawing is damaged."), QStringLiteral("test-import-failed"), false,
         Vorn::StatusOverlay::Error, QString(), QStringLiteral("The drawing is damaged.")},
        {false, QString(), QString(), false, Vorn::StatusOverlay::Ready, QStringLiteral("Import Failed"),
         QStringLiteral("Could not read the file.")},
        {false, QStringLiteral("Bad header."), QString(), false, Vorn::StatusOverlay::Ready,
         QStringLiteral("Import Failed"), QStringLiteral("Bad header.")},
        {true, QString(), QString(), true, Vorn::StatusOverlay::Ready, QStringLiteral("Nothing Imported"), QString()},
        {false, QStringLiteral("The drawing is damaged."), QStringLiteral("test-import-failed"), true,
         Vorn::StatusOverlay::Ready, QStringLiteral("Import Failed"), QStringLiteral("The drawing is damaged.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.boxTitle.toStdString());
        if (c.dropOverlay && driver.window->statusOverlay())
            delete driver.window->statusOverlay();
        if (driver.window->statusOverlay())
            overlay->showReady();
        MainWindowImportPlan plan;
        plan.report.nothingToImport = c.nothing;
        plan.report.error = c.error;
        plan.report.errorCode = c.code;
        MainWindowImportLog log;
        MainWindowImportBox box;
        // Anything modal that comes (a box, or wrongly a review) is answered.
        const QPointer<QTimer> watch = mainWindowImportAnswerBox(&box, 400);
        mainWindowImportRun(driver, plan, &log, path);
        AppTest::finishWatch(watch); // the run and any box it brought are over
        EXPECT_EQ(log.reads, 1);
        EXPECT_EQ(box.seen, !c.boxTitle.isEmpty());
        if (box.seen) {
            EXPECT_EQ(box.title, c.boxTitle);
            EXPECT_EQ(box.text, c.text);
        }
        if (!c.dropOverlay) {
            EXPECT_EQ(overlay->shownKind(), c.overlayKind);
            if (c.overlayKind != Vorn::StatusOverlay::Ready) {
                EXPECT_EQ(overlay->shownText(), c.text);
            }
        }
        EXPECT_EQ(log.applies, 0);
        EXPECT_EQ(doc->undoTexts(), undoBefore);
    }
}

TEST(MainWindowImport, CancelledReviewChangesNothing)
{
    AppTest::MainWindowDriver driver;
    QTemporaryDir folder;
    QString path;
    ASSERT_TRUE(mainWindowImportStart(driver, folder, &path));
    Vorn::Document *doc = driver.document();
    const size_t objectsBefore = doc->objects().size();
    const QStringList undoBefore = doc->undoTexts();
    MainWindowImportPlan plan;
    plan.report = mainWindowImportFound();
    plan.lines = {QLineF(0, 0, 1000, 0)};

    mainWindowImportTraceLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(mainWindowImportTraceHandler);
    MainWindowImportLog log;
    bool seen = false;
    QString contents;
    mainWindowImportAnswerReview(QStringLiteral("Cancel"), &seen, [&contents](Vorn::ImportReviewDialog *review) {
        for (QLabel *label : review->findChildren<QLabel *>()) {
            if (label->text().contains(QStringLiteral("Lines")))
                contents = label->text();
        }
    });
    mainWindowImportRun(driver, plan, &log, path);
    qInstallMessageHandler(previous);

    EXPECT_TRUE(seen);
    EXPECT_EQ(contents, QStringLiteral("12 Lines (2 skipped)  \u00B7  3 Texts"));
    EXPECT_EQ(log.applies, 0);
    EXPECT_EQ(doc->objects().size(), objectsBefore);
    EXPECT_EQ(doc->undoTexts(), undoBefore);
    EXPECT_TRUE(mainWindowImportTraced(QStringLiteral("[import] source")));
    EXPECT_TRUE(mainWindowImportTraced(QStringLiteral("[import] parsed")));
    EXPECT_FALSE(mainWindowImportTraced(QStringLiteral("[import] created")));
}

TEST(MainWindowImport, AcceptedImportIsOneStepMarkedSelectedAndFramed)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    QTemporaryDir folder;
    const QString path = mainWindowImportFile(folder, QStringLiteral("stage.tst"), 100);
    Vorn::Document *doc = driver.document();
    const int stepsBefore = int(doc->undoTexts().size());

    MainWindowImportPlan plan;
    plan.guiThread = false; // read on the pool, as drawings and rigs are
    plan.report = mainWindowImportFound();
    Vorn::ImportOption compress;
    compress.key = QStringLiteral("compress");
    compress.label = QStringLiteral("Compress");
    compress.kind = Vorn::ImportOption::Toggle;
    compress.defaultChecked = true;
    Vorn::ImportOption units;
    units.key = QStringLiteral("unitScale");
    units.label = QStringLiteral("Units");
    units.choiceLabels = {QStringLiteral("Millimeters (mm)"), QStringLiteral("Meters (m)")};
    units.choiceValues = {0.001, 1.0};
    Vorn::ImportOption hidden = compress;
    hidden.key = QStringLiteral("hidden");
    hidden.shown = false;
    plan.options = {compress, units, hidden};
    plan.lines = {QLineF(0, 0, 4000, 0), QLineF(0, 0, 0, 2000)};
    plan.outcome.ok = true;
    plan.outcome.bounds = QRectF(0, 0, 4000, 2000);
    plan.outcome.summary = QStringLiteral("2 lines imported");

    mainWindowImportTraceLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(mainWindowImportTraceHandler);
    MainWindowImportLog log;
    bool seen = false;
    mainWindowImportAnswerReview(QStringLiteral("Import"), &seen, [](Vorn::ImportReviewDialog *review) {
        // Compress off, metres chosen, as a person does.
        if (auto *box = review->findChild<QCheckBox *>())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        if (auto *combo = review->findChild<QComboBox *>()) {
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down);
        }
    });
    const QPointF dropPoint(1500, 800);
    mainWindowImportRun(driver, plan, &log, path, dropPoint);
    VORN_ASSERT_SOON(log.applies == 1);
    qInstallMessageHandler(previous);

    EXPECT_TRUE(seen);
    EXPECT_FALSE(log.readOnGuiThread);
    EXPECT_EQ(log.placeAt, dropPoint);
    const Vorn::ImportOptionValues expected{{QStringLiteral("compress"), false}, {QStringLiteral("unitScale"), 1.0}};
    EXPECT_EQ(log.values, expected);

    // One undo step of the importer's own, objects marked with their file.
    EXPECT_EQ(int(doc->undoTexts().size()), stepsBefore + 1);
    EXPECT_EQ(doc->undoText(), QStringLiteral("Import Test"));
    QList<Vorn::DocumentObject *> lines;
    for (Vorn::LineObject *line : AppTest::objectsOf<Vorn::LineObject>(doc)) {
        lines.append(line);
        EXPECT_EQ(line->sourceFileAttribute().get(), path);
    }
    ASSERT_EQ(lines.size(), 2);
    const QList<Vorn::DocumentObject *> selected = driver.view()->selectedObjects();
    EXPECT_EQ(QSet<Vorn::DocumentObject *>(selected.cbegin(), selected.cend()),
              QSet<Vorn::DocumentObject *>(lines.cbegin(), lines.cend()));
    const QRectF visible = mainWindowImportVisible(driver);
    EXPECT_TRUE(visible.contains(plan.outcome.bounds)) << "framed";
    EXPECT_GT(std::max(4000 / visible.width(), 2000 / visible.height()), 0.75) << "filling the view";
    EXPECT_EQ(driver.window->statusBar()->currentMessage(), plan.outcome.summary);
    EXPECT_TRUE(mainWindowImportTraced(QStringLiteral("  objects : 2")));

    // On the screen, and gone again with one Undo.
    const QImage shot = driver.grabCanvas();
    const QColor paper = shot.pixelColor(driver.pixel(QPointF(2000, 1000)));
    EXPECT_TRUE(AppTest::MainWindowDriver::drawnNear(shot, driver.pixel(QPointF(2000, 0)), paper));
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Edit"), QStringLiteral("Undo")}));
    EXPECT_EQ(int(doc->undoTexts().size()), stepsBefore);
    EXPECT_TRUE(AppTest::objectsOf<Vorn::LineObject>(doc).isEmpty());
}

TEST(MainWindowImport, FramingFollowsTheBoundsOrTheSelection)
{
    AppTest::MainWindowDriver driver;
    QTemporaryDir folder;
    QString path;
    ASSERT_TRUE(mainWindowImportStart(driver, folder, &path));

    struct Case
    {
        QLineF line;
        QRectF bounds;
        bool zoom;
        QRectF framed; // what must fill the view; empty: the camera stays
    };
    const Case cases[] = {
        // Bounds larger than what was drawn: the bounds are framed.
        {QLineF(0, 0, 100, 0), QRectF(-5000, -5000, 10000, 10000), true, QRectF(-5000, -5000, 10000, 10000)},
        // A single vertical line: no width, so the selection is framed.
        {QLineF(3000, 0, 3000, 1000), QRectF(3000, 0, 0, 1000), true, QRectF(2990, 0, 20, 1000)},
        {QLineF(0, 0, 100, 0), QRectF(0, 0, 100, 10), false, QRectF()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bounds.width());
        const QPointF centre = driver.view()->camera.center;
        const double zoom = driver.view()->camera.zoom;
        MainWindowImportPlan plan;
        plan.report = mainWindowImportFound();
        plan.lines = {c.line};
        plan.outcome.ok = true;
        plan.outcome.bounds = c.bounds;
        plan.outcome.zoomToResult = c.zoom;
        MainWindowImportLog log;
        bool seen = false;
        mainWindowImportAnswerReview(QStringLiteral("Import"), &seen);
        mainWindowImportRun(driver, plan, &log, path);
        ASSERT_EQ(log.applies, 1);
        ASSERT_EQ(driver.view()->selectedObjects().size(), 1);
        const QRectF visible = mainWindowImportVisible(driver);
        if (c.framed.isEmpty()) {
            EXPECT_EQ(driver.view()->camera.center, centre);
            EXPECT_EQ(driver.view()->camera.zoom, zoom);
            continue;
        }
        EXPECT_TRUE(visible.contains(c.framed)) << "framed";
        EXPECT_GT(std::max(c.framed.width() / visible.width(), c.framed.height() / visible.height()), 0.75);
        EXPECT_NEAR(visible.center().x(), c.framed.center().x(), visible.width() * 0.02);
        EXPECT_NEAR(visible.center().y(), c.framed.center().y(), visible.height() * 0.02);
    }
}

TEST(MainWindowImport, NotesStatusTextAndFailedApply)
{
    AppTest::MainWindowDriver driver;
    QTemporaryDir folder;
    QString path;
    ASSERT_TRUE(mainWindowImportStart(driver, folder, &path));

    struct Case
    {
        bool ok;
        QString error;
        QStringList notes;
        QString message;
        QString summary;
        QStringList details;
        QString boxTitle; // empty: no box
        QString boxText;
        QString status;
    };
    const QString hatch = QStringLiteral("Hatch left out");
    const QString font = QStringLiteral("Font replaced");
    const Case cases[] = {
        {true, {}, {hatch, font}, {}, {}, {}, QStringLiteral("Import Notes"),
         QStringLiteral("\u2022 Hatch left out\n\u2022 Font replaced"), {}},
        {true, {}, {hatch}, QStringLiteral("Imported 3 layers"), {}, {}, QStringLiteral("Import Notes"),
         QStringLiteral("Imported 3 layers\n\n\u2022 Hatch left out"), QStringLiteral("Imported 3 layers")},
        {true, {}, {hatch}, QStringLiteral("Imported 3 layers"), QStringLiteral("3 objects"),
         {QStringLiteral("layer A"), QStringLiteral("layer B")}, QStringLiteral("Import Notes"),
         QStringLiteral("Imported 3 layers\n\n\u2022 Hatch left out"), QStringLiteral("3 objects")},
        {true, {}, {}, {}, QStringLiteral("3 objects"), {}, {}, {}, QStringLiteral("3 objects")},
        {false, {}, {hatch}, {}, QStringLiteral("3 objects"), {}, QStringLiteral("Import Failed"),
         QStringLiteral("The import could not be completed."), {}},
        {false, QStringLiteral("Out of memory."), {}, {}, {}, {}, QStringLiteral("Import Failed"),
         QStringLiteral("Out of memory."), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.boxText.toStdString() + " / " + c.status.toStdString());
        driver.window->statusBar()->clearMessage();
        MainWindowImportPlan plan;
        plan.report = mainWindowImportFound();
        plan.outcome.ok = c.ok;
        plan.outcome.error = c.error;
        plan.outcome.notes = c.notes;
        plan.outcome.message = c.message;
        plan.outcome.summary = c.summary;
        plan.outcome.details = c.details;
        MainWindowImportLog log;
        bool seen = false;
        MainWindowImportBox box;
        QPointer<QTimer> watch;
        mainWindowImportAnswerReview(QStringLiteral("Import"), &seen, {},
                                     [&box, &watch] { watch = mainWindowImportAnswerBox(&box, 600); });
        mainWindowImportRun(driver, plan, &log, path);
        AppTest::finishWatch(watch); // the run and any box it brought are over
        ASSERT_EQ(log.applies, 1);
        EXPECT_EQ(box.seen, !c.boxTitle.isEmpty());
        EXPECT_EQ(box.title, c.boxTitle);
        EXPECT_EQ(box.text, c.boxText);
        EXPECT_EQ(box.details, c.details.join(QLatin1Char('\n')));
        EXPECT_EQ(driver.window->statusBar()->currentMessage(), c.status);
    }
}

TEST(MainWindowImport, ProgressBarForLargeImportsInAVisibleWindow)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    QTemporaryDir folder;
    Vorn::StatusProgressBar *bar = driver.window->progressBar();
    ASSERT_NE(bar, nullptr);

    struct Case
    {
        qint64 bytes;
        int items;
        bool visible;
        bool used;
        double expectedMs;
    };
    const Case cases[] = {
        {3000000, 10, true, true, 4 * 10 + 1500 + 400.0 * 3000000 / 1048576}, // about 2684 ms
        {10240, 50, true, false, 0},
        {2097152, 0, true, true, 2300},       // 2 MiB: large by its size alone
        {2097151, 200, true, false, 0},       // neither large enough
        {10240, 100000, true, true, 180000},  // 401500 ms estimated, clamped
        {3000000, 10, false, false, 0},       // a hidden window uses no bar
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes, " + std::to_string(c.items) + " items");
        if (!c.visible)
            driver.window->hide();
        const QString path = mainWindowImportFile(folder, QStringLiteral("big%1.tst").arg(c.bytes), c.bytes);
        ASSERT_FALSE(path.isEmpty());
        MainWindowImportPlan plan;
        plan.report.ok = true;
        plan.report.contents = {{QStringLiteral("Items"), c.items, 0}};
        plan.outcome.ok = true;
        bool used = false;
        double expectedMs = 0;
        plan.duringApply = [&](const Vorn::ImportContext &context) {
            ASSERT_TRUE(bool(context.progress));
            context.progress(QStringLiteral("Building"), 0.1, false);
            used = bar->isActive();
            expectedMs = bar->glideDurationMs();
            context.progress(QStringLiteral("Building"), 0.5, false);
        };
        MainWindowImportLog log;
        bool seen = false;
        mainWindowImportAnswerReview(QStringLiteral("Import"), &seen);
        mainWindowImportRun(driver, plan, &log, path);
        ASSERT_EQ(log.applies, 1);
        EXPECT_EQ(used, c.used);
        if (c.used) {
            EXPECT_NEAR(expectedMs, c.expectedMs, 0.5);
        }
        EXPECT_FALSE(bar->isActive()) << "finished with the apply";
        if (!c.visible) {
            driver.window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(driver.window.get()));
        }
    }
}
