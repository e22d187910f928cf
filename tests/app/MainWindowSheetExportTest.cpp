// File > Export > PDF…, PNG Image… and JPEG Image… in the real main window,
// answered as a person does. The dialog lists the drawing's sheets with the
// one the paper view shows ticked, its summary and suggested file follow the
// ticks and the format, Export writes what it says (Poppler's pdfinfo and
// pdftotext read the PDF; the images are read back), opens the file or the
// folder, and keeps the choices; a preset saved and loaded brings the
// options back; a target folder that does not exist ends in "Export Failed"
// with the dialog still open and nothing written.

#include "MainWindowDriver.h"

#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/TextObject.h"
#include "ui/panels/SheetPdfScripting.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Takes the URLs the export hands to the desktop instead of opening them.
class SheetExportOpened : public QObject
{
    Q_OBJECT

public:
    SheetExportOpened() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~SheetExportOpened() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;

public Q_SLOTS:
    void open(const QUrl &url) { paths.append(url.toLocalFile()); }
};

QString sheetExportRun(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
}

QPushButton *sheetExportButton(QWidget *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (AppTest::plainText(button->text()) == text)
            return button;
    return nullptr;
}

class MainWindowSheetExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().remove(QStringLiteral("Export"));
        ASSERT_TRUE(driver.startWithNewDocument());
        Vorn::Document *doc = driver.document();
        // The new drawing's own sheet, then "Plan" and "Section", each with
        // its name written on it.
        const QList<Vorn::PaperProperties *> existing = Vorn::PaperProperties::findAll(doc);
        ASSERT_EQ(existing.size(), 1);
        doc->openTransaction(QStringLiteral("Sheets"));
        existing.first()->labelAttribute().set(QStringLiteral("Cover"));
        for (const QString &name : {QStringLiteral("Plan"), QStringLiteral("Section")}) {
            auto *paper = doc->createObject<Vorn::PaperProperties>();
            paper->labelAttribute().set(name);
            auto *canvas = doc->createObject<Vorn::GeneralSceneDescription>();
            canvas->paperSetupAttribute().set(paper);
            doc->setActiveContainer(canvas);
            auto *text = doc->createObject<Vorn::TextObject>();
            text->topLeftAttribute().set(200.0, 1600.0, 0.0);
            text->widthAttribute().set(2500.0);
            text->heightAttribute().set(300.0);
            text->fontSizeAttribute().set(12.0);
            text->richTextAttribute().set(QStringLiteral("<p>Sheet called %1</p>").arg(name));
        }
        doc->commitTransaction();
        driver.settle();
    }

    // Opens File > Export > <entry> and runs act on the dialog once it is up.
    void exportWith(const QString &entry, std::function<void(QWidget *)> act)
    {
        bool seen = false;
        AppTest::whenModal([act](QWidget *dialog) { act(dialog); }, &seen, 10000);
        ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Export"), entry}));
        VORN_ASSERT_SOON(seen);
    }

    static bool popplerAvailable()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    }

    AppTest::MainWindowDriver driver;
    QTemporaryDir folder;
    SheetExportOpened opened;
};

TEST_F(MainWindowSheetExport, AllSheetsAsOnePdfAndPresets)
{
    const QString pdf = folder.filePath(QStringLiteral("show.pdf"));
    const QString preset = folder.filePath(QStringLiteral("preset.json"));
    QStringList summaries;
    QString suggested;
    exportWith(QStringLiteral("PDF"), [&](QWidget *dialog) {
        QLabel *summary = nullptr;
        static const QRegularExpression summaryText(QStringLiteral("^(\\d+ of \\d+ sheets|No sheets ticked)"));
        for (QLabel *label : dialog->findChildren<QLabel *>())
            if (summaryText.match(label->text()).hasMatch())
                summary = label;
        auto *list = dialog->findChild<QListWidget *>();
        auto *output = dialog->findChild<QLineEdit *>();
        if (!summary || !list || !output) {
            dialog->close();
            return;
        }
        summaries.append(summary->text());
        suggested = output->text();
        QTest::mouseClick(sheetExportButton(dialog, QStringLiteral("All")), Qt::LeftButton);
        summaries.append(summary->text());
        // The cover unticked by its check box.
        const QRect cover = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(cover.left() + 10, cover.center().y()));
        summaries.append(summary->text());
        // A preset of these options: the JPEG quality and format kept.
        bool fileSeen = false;
        AppTest::answerFileDialog(preset, &fileSeen);
        QTest::mouseClick(sheetExportButton(dialog, QStringLiteral("Save Preset")), Qt::LeftButton);
        output->setFocus();
        output->selectAll();
        QTest::keyClicks(output, pdf);
        QTest::mouseClick(sheetExportButton(dialog, QStringLiteral("Export")), Qt::LeftButton);
    });
    VORN_ASSERT_SOON(QFile::exists(pdf));
    ASSERT_EQ(summaries.size(), 3);
    EXPECT_EQ(summaries.at(0), QStringLiteral("1 of 3 sheets."));
    EXPECT_EQ(summaries.at(1), QStringLiteral("3 of 3 sheets \u2192 one 3-page PDF."));
    EXPECT_EQ(summaries.at(2), QStringLiteral("2 of 3 sheets \u2192 one 2-page PDF."));
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("/export-Cover.pdf"))) << suggested.toStdString();
    VORN_EXPECT_SOON(opened.paths == QStringList{pdf});
    EXPECT_EQ(QSettings().value(QStringLiteral("Export/format")).toInt(), 0);
    EXPECT_EQ(QSettings().value(QStringLiteral("Export/lastDir")).toString(), folder.path());

    QFile presetFile(preset);
    ASSERT_TRUE(presetFile.open(QIODevice::ReadOnly));
    const QByteArray presetText = presetFile.readAll();
    EXPECT_TRUE(presetText.contains("\"format\": 0")) << presetText.toStdString();
    EXPECT_TRUE(presetText.contains("\"jpgQuality\": 90")) << presetText.toStdString();

    if (popplerAvailable()) {
        EXPECT_TRUE(sheetExportRun(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
        const QString text = sheetExportRun(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Sheet called Plan"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Sheet called Section"))) << text.toStdString();
    }

    // A preset holding only a format and a quality: JPEG, 55 %, the path's
    // extension follows; nothing is exported (Cancel).
    QFile partial(folder.filePath(QStringLiteral("jpeg.json")));
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write("{\"format\": 2, \"jpgQuality\": 55}");
    partial.close();
    int quality = 0;
    QString format;
    QString path;
    exportWith(QStringLiteral("PDF"), [&](QWidget *dialog) {
        bool fileSeen = false;
        AppTest::answerFileDialog(partial.fileName(), &fileSeen);
        QTest::mouseClick(sheetExportButton(dialog, QStringLiteral("Load Preset")), Qt::LeftButton);
        for (QSpinBox *spin : dialog->findChildren<QSpinBox *>())
            if (spin->suffix() == QStringLiteral(" %"))
                quality = spin->value();
        format = dialog->findChild<QComboBox *>()->currentText();
        path = dialog->findChild<QLineEdit *>()->text();
        QTest::mouseClick(sheetExportButton(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
    });
    VORN_ASSERT_SOON(!format.isEmpty());
    EXPECT_EQ(format, QStringLiteral("JPEG"));
    EXPECT_EQ(quality, 55);
    EXPECT_TRUE(path.endsWith(QStringLiteral(".jpg"))) << path.toStdString();
    // Cancel keeps the stored choices as they were.
    EXPECT_EQ(QSettings().value(QStringLiteral("Export/format")).toInt(), 0);
}

TEST_F(MainWindowSheetExport, ImagesOneFilePerSheetAndAFailure)
{
    const QString base = folder.filePath(QStringLiteral("show.png"));
    QString combineTip;
    bool combineEnabled = true;
    exportWith(QStringLiteral("PNG Image"), [&](QWidget *dialog) {
        auto *list = dialog->findChild<QListWidget *>();
        auto *output = dialog->findChild<QLineEdit *>();
        const QList<QComboBox *> combos = dialog->findChildren<QComboBox *>();
        QComboBox *combine = nullptr;
        for (QComboBox *combo : combos)
            if (combo->itemText(0).startsWith(QStringLiteral("One PDF")))
                combine = combo;
        if (!list || !output || !combine) {
            dialog->close();
            return;
        }
        combineTip = combine->toolTip();
        combineEnabled = combine->isEnabled();
        // Tick "Plan" and "Section" by their check boxes, as clicked.
        for (int row = 1; row <= 2; ++row) {
            const QRect rect = list->visualItemRect(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
            if (list->item(row)->checkState() != Qt::Checked)
                list->item(row)->setCheckState(Qt::Checked);
        }
        for (QSpinBox *spin : dialog->findChildren<QSpinBox *>()) {
            if (spin->suffix() == QStringLiteral(" px")) {
                spin->setValue(400);
                break;
            }
        }
        output->setFocus();
        output->selectAll();
        QTest::keyClicks(output, base);
        QTest::mouseClick(sheetExportButton(dialog, QStringLiteral("Export")), Qt::LeftButton);
    });
    const QString plan = folder.filePath(QStringLiteral("show-Plan.png"));
    const QString section = folder.filePath(QStringLiteral("show-Section.png"));
    VORN_ASSERT_SOON(QFile::exists(section));
    EXPECT_FALSE(combineEnabled);
    EXPECT_EQ(combineTip, QStringLiteral("Images always export one file per sheet."));
    EXPECT_TRUE(QFile::exists(plan));
    const QImage image(plan);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 400);
    VORN_EXPECT_SOON(opened.paths == QStringList{folder.path()});

    // Into a folder that is not there: the reason, the dialog stays, no file.
    const QString nowhere = folder.filePath(QStringLiteral("gone/show.jpg"));
    QString title;
    QString text;
    bool stillOpen = false;
    exportWith(QStringLiteral("JPEG Image"), [&](QWidget *dialog) {
        auto *output = dialog->findChild<QLineEdit *>();
        output->setFocus();
        output->selectAll();
        QTest::keyClicks(output, nowhere);
        bool boxSeen = false;
        AppTest::answerMessageBox(QStringLiteral("OK"), &boxSeen, &title, &text);
        QTest::mouseClick(sheetExportButton(dialog, QStringLiteral("Export")), Qt::LeftButton);
        stillOpen = dialog->isVisible();
        QTest::mouseClick(sheetExportButton(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
    });
    VORN_ASSERT_SOON(!title.isEmpty());
    EXPECT_EQ(title, QStringLiteral("Export Failed"));
    EXPECT_TRUE(text.contains(QStringLiteral("Could not write image"))) << text.toStdString();
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("gone"))));
}

// The two entry points scripts use: the sheets given into one PDF, or one
// sheet into its own; with no canvas, no sheet or an unwritable target the
// reason comes back and no file is written.
TEST_F(MainWindowSheetExport, ScriptingEntryPoints)
{
    Vorn::Document *doc = driver.document();
    const QList<Vorn::PaperProperties *> sheets = Vorn::PaperProperties::findAll(doc);
    ASSERT_EQ(sheets.size(), 3);
    Vorn::Canvas2DPanel *panel = driver.window->paperCanvas();
    auto show = [doc, panel](Vorn::PaperProperties *sheet) {
        for (const auto &object : doc->objects()) {
            auto *canvas = qobject_cast<Vorn::GeneralSceneDescription *>(object.get());
            if (canvas && canvas->paperSetupAttribute().target() == sheet) {
                panel->view()->setPaperProperties(sheet);
                panel->view()->setCanvas(canvas);
            }
        }
    };
    const QString both = folder.filePath(QStringLiteral("both.pdf"));
    EXPECT_EQ(Vorn::exportSheetsCombinedPdf(panel, {sheets.at(1), sheets.at(2)}, show, both, 150, Qt::white,
                                            QStringLiteral("show.VORN"), false),
              QString());
    const QString one = folder.filePath(QStringLiteral("one.pdf"));
    EXPECT_EQ(Vorn::exportSheetsPdfPerSheet(panel, sheets.at(2), show, one, 150, Qt::white, QString(), false), QString());
    if (popplerAvailable()) {
        EXPECT_TRUE(sheetExportRun(QStringLiteral("pdfinfo"), {both}).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
        const QString text = sheetExportRun(QStringLiteral("pdftotext"), {one, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Sheet called Section"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Sheet called Plan"))) << text.toStdString();
    }
    const QString none = folder.filePath(QStringLiteral("none.pdf"));
    EXPECT_EQ(Vorn::exportSheetsCombinedPdf(nullptr, sheets, show, none, 150, Qt::white, QString(), false),
              QStringLiteral("No paper canvas"));
    EXPECT_EQ(Vorn::exportSheetsCombinedPdf(panel, {}, show, none, 150, Qt::white, QString(), false),
              QStringLiteral("No sheet"));
    EXPECT_EQ(Vorn::exportSheetsPdfPerSheet(panel, nullptr, show, none, 150, Qt::white, QString(), false),
              QStringLiteral("No sheet"));
    const QString gone = folder.filePath(QStringLiteral("gone/none.pdf"));
    EXPECT_FALSE(Vorn::exportSheetsPdfPerSheet(panel, sheets.at(1), show, gone, 150, Qt::white, QString(), false)
                     .isEmpty());
    EXPECT_FALSE(QFileInfo::exists(none));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("gone"))));
}

} // namespace

#include "MainWindowSheetExportTest.moc"
