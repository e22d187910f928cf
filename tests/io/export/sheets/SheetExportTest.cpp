// Paperwork sheets written to PDF and images, read back by Poppler (pdfinfo,
// pdftotext, pdftoppm), never by the program:
// - one page per sheet at the sheet's size in millimetres, the sheet's text
//   as text, and at chosen places the colours the program's own rendering of
//   the sheet has;
// - PNG and JPEG at the size asked for, the sheet fitted in and centred on
//   the chosen background;
// - a target that cannot be written, or a sheet without a size, gives a
//   message and leaves no file behind.

#include "io/export/sheets/SheetExport.h"

#include "WidgetTestSupport.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TextObject.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString sheetExportTestRun(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int sheetExportTestDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

class SheetExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VornTest::app();
        Vorn::registerDocumentObjectTypes();
        a4 = sheet(0, 0, QStringLiteral("Plan"));
        a3 = sheet(1, 1, QStringLiteral("Section"));
        view = std::make_unique<Vorn::Canvas2DView>();
        view->chromeSuppressed = true;
        view->setDocument(&document);
        view->setSheetMode(true);
        activate = [this](Vorn::PaperProperties *paper) { view->setCanvas(canvases.value(paper)); };
        activate(a4);
    }
    void TearDown() override
    {
        view->setDocument(nullptr);
        view.reset();
    }

    // A sheet (paper size index and orientation) holding a red box and a text.
    Vorn::PaperProperties *sheet(int size, int orientation, const QString &words)
    {
        document.openTransaction(QStringLiteral("Sheet"));
        auto *paper = document.createObject<Vorn::PaperProperties>();
        paper->paperSizeAttribute().set(size);
        paper->orientationAttribute().set(orientation);
        auto owned = std::make_unique<Vorn::GeneralSceneDescription>();
        Vorn::GeneralSceneDescription *canvas = owned.get();
        document.addObject(std::move(owned));
        canvas->paperSetupAttribute().set(paper);
        document.setActiveContainer(canvas);
        auto *box = document.createObject<Vorn::RectangleObject>();
        box->locationAttribute().set(700.0, 800.0, 0.0);
        box->corner1Attribute().set(-500.0, -600.0, 0.0);
        box->corner2Attribute().set(500.0, 600.0, 0.0);
        box->strokeFill().fillColor.set(qint32(qRgb(220, 30, 30)));
        box->strokeFill().fillOpacity.set(1.0);
        box->strokeFill().isClosed.set(true);
        auto *text = document.createObject<Vorn::TextObject>();
        text->topLeftAttribute().set(200.0, 1600.0, 0.0);
        text->widthAttribute().set(1500.0);
        text->heightAttribute().set(300.0);
        text->fontSizeAttribute().set(12.0);
        text->richTextAttribute().set(QStringLiteral("<p>%1</p>").arg(words));
        document.commitTransaction();
        canvases.insert(paper, canvas);
        return paper;
    }

    bool popplerAvailable() const
    {
        return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
    }

    Vorn::Document document;
    QHash<Vorn::PaperProperties *, Vorn::GeneralSceneDescription *> canvases;
    Vorn::PaperProperties *a4 = nullptr;
    Vorn::PaperProperties *a3 = nullptr;
    std::unique_ptr<Vorn::Canvas2DView> view;
    Vorn::SheetActivation activate;
    QTemporaryDir dir;
};

TEST_F(SheetExportTest, APageForEachSheetAsPopplerReadsIt)
{
    if (!popplerAvailable())
        GTEST_SKIP() << "Poppler's tools (Debian poppler-utils) are not installed";
    const QString path = dir.filePath(QStringLiteral("sheets.pdf"));
    QString error;
    ASSERT_TRUE(Vorn::exportSheetsToPdf(view.get(), {a4, a3}, activate, path, 300, Qt::white, &error, false))
        << error.toStdString();

    const QString info = sheetExportTestRun(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                          QStringLiteral("-l"), QStringLiteral("2"), path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+MirlowApp\\n")))) << info.toStdString();
    // 210 × 297 mm and 420 × 297 mm, in points of 1/72 inch (Qt writes whole
    // points).
    const QSizeF expected[2] = {{210, 297}, {420, 297}};
    for (int page = 1; page <= 2; ++page) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+) pts").arg(page)).match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        EXPECT_NEAR(m.captured(1).toDouble(), expected[page - 1].width() / 25.4 * 72, 1.0) << page;
        EXPECT_NEAR(m.captured(2).toDouble(), expected[page - 1].height() / 25.4 * 72, 1.0) << page;
    }

    const QString words = sheetExportTestRun(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(words.contains(QStringLiteral("Plan"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Section"))) << words.toStdString();

    // Page 1 at 50 dots per inch against the program's own rendering of the
    // sheet at the same size: the same colours inside the box, beside it and
    // far from it.
    const QString prefix = dir.filePath(QStringLiteral("page"));
    sheetExportTestRun(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                                                    QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                    QStringLiteral("-png"), QStringLiteral("-singlefile"), path, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    activate(a4);
    QImage own = view->renderer.renderToImage(view->paperRect(), page.size(), Qt::white);
    ASSERT_EQ(own.size(), page.size());
    const QRgb red = qRgb(220, 30, 30);
    int redSeen = 0;
    for (const QPointF at : {QPointF(0.3, 0.25), QPointF(0.3, 0.75), QPointF(0.8, 0.25), QPointF(0.9, 0.9)}) {
        const QPoint p(int(at.x() * page.width()), int(at.y() * page.height()));
        EXPECT_LE(sheetExportTestDistance(page.pixel(p), own.pixel(p)), 8)
            << p.x() << "," << p.y() << " " << std::hex << page.pixel(p) << " " << own.pixel(p);
        redSeen += sheetExportTestDistance(page.pixel(p), red) <= 8;
    }
    EXPECT_EQ(redSeen, 1);
}

TEST_F(SheetExportTest, ImagesAtTheSizeAskedForOnTheirBackground)
{
    const struct
    {
        const char *name;
        Vorn::SheetImageFormat format;
        int background;
        QRgb corner; // the colour beside the fitted sheet
    } cases[] = {
        {"white.png", Vorn::SheetImageFormat::Png, 0, qRgba(255, 255, 255, 255)},
        {"black.png", Vorn::SheetImageFormat::Png, 1, qRgba(0, 0, 0, 255)},
        {"clear.png", Vorn::SheetImageFormat::Png, 2, qRgba(0, 0, 0, 0)},
        {"white.pdf", Vorn::SheetImageFormat::Jpeg, 2, qRgba(255, 255, 255, 255)},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QLatin1StringView(c.name));
        QString error;
        ASSERT_TRUE(Vorn::exportSheetImage(view.get(), path, c.format, QSize(1920, 1080), c.background, 90, &error))
            << c.name << error.toStdString();
        const QImage image(path, c.format == Vorn::SheetImageFormat::Png ? "PNG" : "JPG");
        ASSERT_EQ(image.size(), QSize(1920, 1080)) << c.name;
        // A4 portrait fitted into 1920 × 1080: 764 × 1080 at (578, 0).
        EXPECT_LE(sheetExportTestDistance(image.pixel(100, 540), c.corner), 3) << c.name;
        EXPECT_EQ(qAlpha(image.pixel(100, 540)), qAlpha(c.corner)) << c.name;
        EXPECT_GE(qAlpha(image.pixel(578 + 382, 540)), 250) << c.name; // the paper itself
        EXPECT_EQ(image.hasAlphaChannel(), c.format == Vorn::SheetImageFormat::Png) << c.name;
    }
}

TEST_F(SheetExportTest, AFailedExportLeavesNoFile)
{
    const QString noFolder = dir.filePath(QStringLiteral("gone/sheets.pdf"));
    QString error;
    EXPECT_FALSE(Vorn::exportSheetsToPdf(view.get(), {a4}, activate, noFolder, 150, Qt::white, &error, false));
    EXPECT_EQ(error, QStringLiteral("Could not open PDF writer for: ") + noFolder);
    EXPECT_FALSE(Vorn::exportSheetImage(view.get(), dir.filePath(QStringLiteral("gone/a.png")),
                                        Vorn::SheetImageFormat::Png, QSize(100, 100), 0, 90, &error));
    EXPECT_EQ(error, QStringLiteral("Could not write image: ") + dir.filePath(QStringLiteral("gone/a.png")));

    // A sheet without a size: nothing to export, and the file that was there
    // before stays as it was.
    const QString existing = dir.filePath(QStringLiteral("old.pdf"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    document.openTransaction(QStringLiteral("Size"));
    a3->paperSizeAttribute().set(99);
    document.commitTransaction();
    EXPECT_FALSE(Vorn::exportSheetsToPdf(view.get(), {a4, a3}, activate, existing, 150, Qt::white, &error, false));
    EXPECT_EQ(error, QStringLiteral("Nothing to export"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.pdf")});
    EXPECT_FALSE(Vorn::exportSheetsToPdf(nullptr, {a4}, activate, existing, 150, Qt::white, &error, false));
    EXPECT_EQ(error, QStringLiteral("No paper canvas"));
}

} // namespace
