// File > Export > DXF in the real main window: the export dialog asks for
// the file and the unit (an unsaved drawing suggests nothing, a saved one its
// own name with ".dxf"), the drawing goes out through the export worker in
// the chosen unit, the outcome is reported in a box with the wait cursor
// already gone, and the folder of a written file is opened. ezdxf reads the
// file back.

#include "MainWindowDriver.h"
#include "ProjectFileSupport.h"
#include "scene/data/CircleObject.h"
#include "scene/data/LineObject.h"
#include "ui/panels/DxfExportDialog.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Stands in for the system's file browser: the folders it was asked to show.
class DxfExportFolders : public QObject
{
    Q_OBJECT

public:
    DxfExportFolders() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "show"); }
    ~DxfExportFolders() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList shown;

public slots:
    void show(const QUrl &url) { shown.append(url.toLocalFile()); }
};

// What the user saw of one run of the command.
struct DxfExportRun
{
    bool dialogSeen = false;
    QString suggested;
    QString unitShown;
    bool boxSeen = false;
    QString boxTitle;
    QString boxText;
    bool cursorRestored = false;
};

QPushButton *dxfExportButton(QWidget *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Watches for the result box: remembers it and closes it with OK.
void dxfExportAnswerResult(DxfExportRun &run)
{
    VornTest::whenModalOf<QMessageBox>(
        [&run](QMessageBox *box) {
            run.cursorRestored = QGuiApplication::overrideCursor() == nullptr;
            run.boxTitle = box->windowTitle();
            run.boxText = box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        },
        &run.boxSeen, 120000);
}

// Answers the export dialog: `path` typed over the suggestion (none: kept),
// `downs` presses of the down key in the unit list, then `button` clicked.
void dxfExportAnswerDialog(DxfExportRun &run, const QString &path, int downs, const QString &button)
{
    VornTest::whenModalOf<Vorn::DxfExportDialog>(
        [&run, path, downs, button](Vorn::DxfExportDialog *dialog) {
            auto *output = dialog->findChild<QLineEdit *>();
            auto *units = dialog->findChild<QComboBox *>();
            run.suggested = output->text();
            run.unitShown = units->currentText();
            if (!path.isNull()) {
                output->selectAll();
                QTest::keyClicks(output, path);
            }
            units->setFocus();
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(units, Qt::Key_Down);
            if (button == QStringLiteral("Export"))
                dxfExportAnswerResult(run);
            QTest::mouseClick(dxfExportButton(dialog, button), Qt::LeftButton);
        },
        &run.dialogSeen);
}

bool dxfExportEzdxfAvailable()
{
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return probe.waitForFinished(60000) && probe.exitCode() == 0;
}

// ezdxf's reading of the file: audit errors and the model space's entities
// with the numbers that place them.
QJsonObject dxfExportEzdxf(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import ezdxf, json, sys\n"
                                 "doc = ezdxf.readfile(sys.argv[1])\n"
                                 "out = {'errors': len(doc.audit().errors), 'entities': []}\n"
                                 "for e in doc.modelspace():\n"
                                 "    r = {'type': e.dxftype()}\n"
                                 "    if r['type'] == 'LINE': r['p'] = list(e.dxf.start)[:2] + list(e.dxf.end)[:2]\n"
                                 "    if r['type'] == 'CIRCLE': r['p'] = list(e.dxf.center)[:2] + [e.dxf.radius]\n"
                                 "    out['entities'].append(r)\n"
                                 "print(json.dumps(out))\n"),
                  path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << "ezdxf could not read " << path.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QList<double> dxfExportNumbers(const QJsonObject &entity)
{
    QList<double> numbers;
    for (const QJsonValue &n : entity.value(QLatin1String("p")).toArray())
        numbers.append(n.toDouble());
    return numbers;
}

} // namespace

TEST(MainWindowDxfExport, AnUnsavedDrawingGoesOutInTheUnitChosen)
{
    if (!dxfExportEzdxfAvailable())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    QSettings().remove(QStringLiteral("Export"));
    Vorn::Document *doc = driver.document();
    auto *line = doc->createObject<Vorn::LineObject>();
    line->locationAttribute().set(1000.0, 2000.0, 0.0);
    line->startPointAttribute().set(-500.0, 0.0, 0.0);
    line->endPointAttribute().set(500.0, 0.0, 0.0);
    auto *circle = doc->createObject<Vorn::CircleObject>();
    circle->locationAttribute().set(-3000.0, 4000.0, 0.0);
    circle->radiusAttribute().set(2500.0);
    circle->strokeFill().fillOpacity.set(0.0);
    const QStringList undoBefore = doc->undoTexts();
    DxfExportFolders folders;
    QTemporaryDir folder;

    // Export with no path: the warning, the field focused, the dialog open;
    // then a typed path without a suffix, in metres.
    bool warned = false;
    QString warning;
    bool focused = false;
    DxfExportRun run;
    const QString path = folder.filePath(QStringLiteral("Hall plan"));
    VornTest::whenModalOf<Vorn::DxfExportDialog>(
        [&](Vorn::DxfExportDialog *dialog) {
            auto *output = dialog->findChild<QLineEdit *>();
            auto *units = dialog->findChild<QComboBox *>();
            run.suggested = output->text();
            units->setFocus();
            VornTest::whenModalOf<QMessageBox>(
                [&warning](QMessageBox *box) {
                    warning = box->windowTitle() + QLatin1Char('|') + box->text();
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                },
                &warned);
            QTest::mouseClick(dxfExportButton(dialog, QStringLiteral("Export")), Qt::LeftButton);
            focused = dialog->focusWidget() == output;
            QTest::keyClicks(output, QStringLiteral(" ") + path + QStringLiteral("  "));
            units->setFocus();
            QTest::keyClick(units, Qt::Key_Down);
            QTest::keyClick(units, Qt::Key_Down);
            run.unitShown = units->currentText();
            dxfExportAnswerResult(run);
            QTest::mouseClick(dxfExportButton(dialog, QStringLiteral("Export")), Qt::LeftButton);
        },
        &run.dialogSeen);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Export"), QStringLiteral("DXF")}));
    VORN_ASSERT_SOON_WITHIN(120000, run.boxSeen);
    EXPECT_TRUE(run.dialogSeen);
    EXPECT_TRUE(run.suggested.isEmpty()) << qPrintable(run.suggested);
    EXPECT_TRUE(warned);
    EXPECT_EQ(warning, QStringLiteral("Output Required|Choose where to save the DXF file."));
    EXPECT_TRUE(focused);
    EXPECT_EQ(run.unitShown, QStringLiteral("Meters (m)"));
    EXPECT_TRUE(run.cursorRestored);
    EXPECT_EQ(run.boxTitle, QStringLiteral("DXF Export"));
    EXPECT_EQ(run.boxText, QStringLiteral("Exported 2 entities to:\n") + path);
    EXPECT_EQ(folders.shown, QStringList{folder.path()});
    EXPECT_EQ(doc->undoTexts(), undoBefore) << "the export leaves the drawing as it was";

    // The file as typed, without ".dxf", in metres with Y up.
    ASSERT_TRUE(QFileInfo::exists(path));
    const QJsonObject read = dxfExportEzdxf(path);
    EXPECT_EQ(read.value(QLatin1String("errors")).toInt(-1), 0);
    const QJsonArray entities = read.value(QLatin1String("entities")).toArray();
    ASSERT_EQ(entities.size(), 2);
    for (const QJsonValue &value : entities) {
        const QJsonObject entity = value.toObject();
        const QList<double> p = dxfExportNumbers(entity);
        const QList<double> expected = entity.value(QLatin1String("type")).toString() == QLatin1String("LINE")
                                           ? QList<double>{0.05, -0.2, 0.15, -0.2}
                                           : QList<double>{-0.3, -0.4, 0.25};
        ASSERT_EQ(p.size(), expected.size());
        for (qsizetype i = 0; i < p.size(); ++i)
            EXPECT_NEAR(p[i], expected[i], 1e-9);
    }
    EXPECT_EQ(QSettings().value(QStringLiteral("Export/dxfUnit")).toInt(), 2);
}

TEST(MainWindowDxfExport, ASavedDrawingSuggestsItsOwnNameAndReportsFailures)
{
    QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("Hall.v2.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(project, 1));
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    ASSERT_TRUE(driver.window->openFile(project, true));
    QSettings().setValue(QStringLiteral("Export/dxfUnit"), 3);
    QSettings().remove(QStringLiteral("Export/dxfLastDir"));
    DxfExportFolders folders;
    const QString suggestion = folder.filePath(QStringLiteral("Hall.v2.dxf"));
    const QStringList menu{QStringLiteral("File"), QStringLiteral("Export"), QStringLiteral("DXF")};

    // Cancelled after picking feet: nothing written, nothing remembered.
    DxfExportRun cancelled;
    dxfExportAnswerDialog(cancelled, QString(), 1, QStringLiteral("Cancel"));
    ASSERT_TRUE(driver.chooseMenu(menu));
    VORN_ASSERT_SOON(cancelled.dialogSeen);
    EXPECT_EQ(cancelled.suggested, suggestion);
    EXPECT_EQ(cancelled.unitShown, QStringLiteral("Inches (in)"));
    EXPECT_FALSE(cancelled.boxSeen);
    EXPECT_FALSE(QFileInfo::exists(suggestion));
    EXPECT_EQ(QSettings().value(QStringLiteral("Export/dxfUnit")).toInt(), 3);
    EXPECT_FALSE(QSettings().contains(QStringLiteral("Export/dxfLastDir")));

    // Accepted as suggested: one entity, in inches.
    DxfExportRun exported;
    dxfExportAnswerDialog(exported, QString(), 0, QStringLiteral("Export"));
    ASSERT_TRUE(driver.chooseMenu(menu));
    VORN_ASSERT_SOON_WITHIN(120000, exported.boxSeen);
    EXPECT_TRUE(exported.cursorRestored);
    EXPECT_EQ(exported.boxTitle, QStringLiteral("DXF Export"));
    EXPECT_EQ(exported.boxText, QStringLiteral("Exported 1 entity to:\n") + suggestion);
    EXPECT_TRUE(QFileInfo::exists(suggestion));
    EXPECT_EQ(folders.shown, QStringList{folder.path()});
    EXPECT_EQ(QSettings().value(QStringLiteral("Export/dxfLastDir")).toString(), folder.path());

    // Into a folder that does not exist: the worker's failure, no folder shown.
    DxfExportRun failed;
    dxfExportAnswerDialog(failed, folder.filePath(QStringLiteral("missing/Hall.dxf")), 0, QStringLiteral("Export"));
    ASSERT_TRUE(driver.chooseMenu(menu));
    VORN_ASSERT_SOON_WITHIN(120000, failed.boxSeen);
    EXPECT_TRUE(failed.cursorRestored);
    EXPECT_EQ(failed.boxTitle, QStringLiteral("DXF Export Failed"));
    EXPECT_FALSE(failed.boxText.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(folders.shown.size(), 1);
}

#include "MainWindowDxfExportTest.moc"
