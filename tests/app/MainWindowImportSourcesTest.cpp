// The program's own importers through the real main window, answered with
// the mouse and keyboard as a person does:
// - File > Import > SVG… and a dropped SVG reach the SVG importer; the review
//   shows what was read; Cancel changes nothing and traces no "created"
//   block; Import builds the drawing as one undo step, the placed actor
//   selected and marked with its file, and Edit > Undo takes it all away;
// - a 3D model into a document never saved is refused before reading, with
//   the message, and nothing changes;
// - into a saved document a dropped PDF becomes its pages on the file's layer,
//   and a dropped model is placed at the drop point in the unit chosen in the
//   review.

#include "MainWindowDriver.h"
#include "ProjectFileSupport.h"

#include "io/ImportTrace.h"
#include "library/LibraryItemRoles.h"
#include "libraryui/LibraryGridWidget.h"
#include "libraryui/LibraryPanel.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/PdfObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneObject3D.h"
#include "ui/panels/ImportReviewDialog.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

bool importSourcesDrop(AppTest::MainWindowDriver &driver, const QString &file, const QPoint &canvasPoint)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QWindow *window = driver.window->windowHandle();
    const QPoint at = driver.view()->mapTo(driver.window.get(), canvasPoint);
    const QPlatformDragQtResponse entered =
        QWindowSystemInterface::handleDrag(window, &data, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
    if (!entered.isAccepted())
        return false;
    QWindowSystemInterface::handleDrop(window, &data, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
    AppTest::handlePostedEvents();
    return true;
}

// Clicks a button of the review once it is up; `before` may read or set its
// controls first.
void importSourcesAnswerReview(const QString &button, bool *seen,
                               std::function<void(Vorn::ImportReviewDialog *)> before = {})
{
    AppTest::whenModal(
        [button, before](QWidget *modal) {
            auto *review = qobject_cast<Vorn::ImportReviewDialog *>(modal);
            if (!review) {
                modal->close();
                return;
            }
            if (before)
                before(review);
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

QString importSourcesLabels(Vorn::ImportReviewDialog *review)
{
    QStringList texts;
    for (QLabel *label : review->findChildren<QLabel *>())
        texts.append(label->text());
    return texts.join(QLatin1Char('|'));
}

QStringList importSourcesTrace;

void importSourcesTraceHandler(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QString::fromLatin1(context.category) == QLatin1String("vorn.import"))
        importSourcesTrace.append(message);
}

bool importSourcesTraced(const QString &block)
{
    return std::any_of(importSourcesTrace.cbegin(), importSourcesTrace.cend(),
                       [&block](const QString &line) { return line.startsWith(block); });
}

const QByteArray importSourcesPlan = "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='200'>"
                                     "<rect x='10' y='10' width='300' height='150' fill='#3070c0'/>"
                                     "<circle cx='350' cy='100' r='40' fill='none' stroke='black' stroke-width='0.3'/>"
                                     "</svg>";

} // namespace

TEST(MainWindowImportSources, SvgFromTheMenuAndFromADrop)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Stage.svg"));
    ASSERT_TRUE(AppTest::writeFile(path, importSourcesPlan));
    Vorn::Document *doc = driver.document();
    const size_t objectsBefore = doc->objects().size();
    const QStringList undoBefore = doc->undoTexts();

    // File > Import > SVG…, reviewed and cancelled.
    importSourcesTrace.clear();
    const QtMessageHandler previous = qInstallMessageHandler(importSourcesTraceHandler);
    bool fileDialogSeen = false;
    bool reviewSeen = false;
    QString shown;
    AppTest::answerFileDialog(path, &fileDialogSeen, [&] {
        importSourcesAnswerReview(QStringLiteral("Cancel"), &reviewSeen,
                                  [&shown](Vorn::ImportReviewDialog *review) { shown = importSourcesLabels(review); });
    });
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Import"), QStringLiteral("SVG")}));
    VORN_ASSERT_SOON(reviewSeen);
    AppTest::handlePostedEvents();
    EXPECT_TRUE(fileDialogSeen);
    EXPECT_TRUE(shown.contains(QStringLiteral("Stage.svg"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("SVG Image")));
    EXPECT_TRUE(shown.contains(QStringLiteral("2 Shapes")));
    EXPECT_EQ(doc->objects().size(), objectsBefore);
    EXPECT_EQ(doc->undoTexts(), undoBefore);
    EXPECT_TRUE(importSourcesTraced(QStringLiteral("[import] parsed")));
    EXPECT_FALSE(importSourcesTraced(QStringLiteral("[import] created")));

    // Dropped and imported: one step, the actor selected and marked.
    reviewSeen = false;
    importSourcesAnswerReview(QStringLiteral("Import"), &reviewSeen);
    ASSERT_TRUE(importSourcesDrop(driver, path, QPoint(driver.view()->width() / 2, driver.view()->height() / 2)));
    VORN_ASSERT_SOON(doc->undoText() == QStringLiteral("Import SVG"));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(reviewSeen);
    EXPECT_EQ(doc->undoTexts().size(), undoBefore.size() + 1);
    const QList<Vorn::Actor *> actors = AppTest::objectsOf<Vorn::Actor>(doc);
    ASSERT_EQ(actors.size(), 1);
    EXPECT_EQ(actors.first()->sourceFileAttribute().get(), path);
    EXPECT_EQ(driver.view()->selectedObjects(), (QList<Vorn::DocumentObject *>{actors.first()}));
    EXPECT_EQ(AppTest::objectsOf<Vorn::RectangleObject>(doc).size(), 1);
    EXPECT_TRUE(importSourcesTraced(QStringLiteral("  objects : 1")));

    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Edit"), QStringLiteral("Undo")}));
    EXPECT_TRUE(AppTest::objectsOf<Vorn::Actor>(doc).isEmpty());
    EXPECT_TRUE(AppTest::objectsOf<Vorn::Asset>(doc).isEmpty());
    EXPECT_EQ(doc->objects().size(), objectsBefore);
}

TEST(MainWindowImportSources, ModelsAndPdfsNeedASavedDocument)
{
    const QString box = QStringLiteral("/usr/share/assimp/models/glTF2/BoxTextured-glTF-Binary/BoxTextured.glb");
    if (!QFile::exists(box))
        GTEST_SKIP() << "assimp-testmodels is not installed";
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    Vorn::Document *unsaved = driver.document();
    const size_t objectsBefore = unsaved->objects().size();
    bool seen = false;
    QString title;
    QString text;
    AppTest::answerMessageBox(QStringLiteral("OK"), &seen, &title, &text);
    EXPECT_TRUE(driver.window->importFile(box));
    VORN_ASSERT_SOON(seen);
    EXPECT_EQ(title, QStringLiteral("Import Failed"));
    EXPECT_EQ(text, QStringLiteral("This format embeds data and can only be imported into a saved document. "
                                   "Save the document first, then import."));
    EXPECT_EQ(unsaved->objects().size(), objectsBefore);

    // A saved document: a project file dropped opens in its own tab.
    QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("Venue.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(project, 2));
    const QPoint middle(driver.view()->width() / 2, driver.view()->height() / 2);
    ASSERT_TRUE(importSourcesDrop(driver, project, middle));
    VORN_ASSERT_SOON(driver.window->activeSessionFilePath() == project);
    Vorn::Document *doc = driver.document();

    const QString pdf = folder.filePath(QStringLiteral("Rigging.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QSizeF(400, 300), QPageSize::Point));
        QPainter painter(&writer);
        painter.drawText(50, 50, QStringLiteral("one"));
        writer.newPage();
        painter.drawText(50, 50, QStringLiteral("two"));
    }
    seen = false;
    importSourcesAnswerReview(QStringLiteral("Import"), &seen);
    ASSERT_TRUE(importSourcesDrop(driver, pdf, middle));
    VORN_ASSERT_SOON(doc->undoText() == QStringLiteral("Import PDF"));
    const QList<Vorn::PdfObject *> pages = AppTest::objectsOf<Vorn::PdfObject>(doc);
    ASSERT_EQ(pages.size(), 2);
    auto *layer = qobject_cast<Vorn::DesignLayer *>(pages.first()->designLayerLink().target());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->name(), QStringLiteral("Rigging"));

    // The model dropped beside it, imported in feet as chosen in the review.
    const QPoint at(driver.view()->width() / 3, driver.view()->height() / 3);
    const QPointF world = driver.world(at);
    seen = false;
    importSourcesAnswerReview(QStringLiteral("Import"), &seen, [](Vorn::ImportReviewDialog *review) {
        auto *units = review->findChild<QComboBox *>();
        ASSERT_TRUE(units);
        EXPECT_EQ(units->currentText(), QStringLiteral("Meters (m)"));
        units->setFocus();
        QTest::keyClick(units, Qt::Key_End);
    });
    ASSERT_TRUE(importSourcesDrop(driver, box, at));
    VORN_ASSERT_SOON(doc->undoText() == QStringLiteral("Import 3D Model"));
    const QList<Vorn::SceneObject3D *> meshes = AppTest::objectsOf<Vorn::SceneObject3D>(doc);
    ASSERT_EQ(meshes.size(), 1);
    const glm::dvec3 location = meshes.first()->locationAttribute().get();
    EXPECT_NEAR(location.x, world.x(), 1.0);
    EXPECT_NEAR(location.y, world.y(), 1.0);
    const double width = meshes.first()->meshLocalMaxAttribute().get().x - meshes.first()->meshLocalMinAttribute().get().x;
    EXPECT_NEAR(width, 3048.0, 1.0); // a one-unit box in feet

    // The stored model's tile in the library's "This Document" dragged onto
    // the canvas places the model again where it is dropped, as one step.
    const QString stored = meshes.first()->meshAssetIdAttribute().get();
    ASSERT_FALSE(stored.isEmpty());
    Vorn::LibraryPanel *library = driver.window->library();
    library->toggleView(true);
    library->raise();
    VORN_ASSERT_SOON(library->grid()->isVisible());
    QTreeWidgetItem *node = library->findTreeFolder(QStringLiteral("document"), QString());
    ASSERT_NE(node, nullptr);
    library->tree()->scrollToItem(node);
    QTest::mouseClick(library->tree()->viewport(), Qt::LeftButton, {}, library->tree()->visualItemRect(node).center());
    const auto storedTile = [library, &stored]() -> QListWidgetItem * {
        for (int i = 0; i < library->grid()->count(); ++i) {
            if (library->grid()->item(i)->data(Vorn::ItemIdRole).toString() == stored)
                return library->grid()->item(i);
        }
        return nullptr;
    };
    VORN_ASSERT_SOON(storedTile());
    std::unique_ptr<QMimeData> payload(
        static_cast<Vorn::LibraryGridWidget *>(library->grid())->mimeData({storedTile()}));
    const QPoint again(driver.view()->width() * 2 / 3, driver.view()->height() / 2);
    const QPointF againWorld = driver.world(again);
    const QStringList stepsBefore = doc->undoTexts();
    QWindow *canvas = driver.canvasWindow();
    QDragEnterEvent enter(again, Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &enter);
    QDragMoveEvent move(again, Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &move);
    QDropEvent dropped(QPointF(again), Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &dropped);
    driver.settle();
    EXPECT_EQ(doc->undoText(), QStringLiteral("Import 3D Model"));
    EXPECT_EQ(doc->undoTexts().size(), stepsBefore.size() + 1);
    const QList<Vorn::SceneObject3D *> placed = AppTest::objectsOf<Vorn::SceneObject3D>(doc);
    ASSERT_EQ(placed.size(), 2);
    Vorn::SceneObject3D *copy = placed.first() == meshes.first() ? placed.last() : placed.first();
    EXPECT_NEAR(copy->locationAttribute().get().x, againWorld.x(), 1.0);
    EXPECT_NEAR(copy->locationAttribute().get().y, againWorld.y(), 1.0);
    doc->undo();
    EXPECT_EQ(AppTest::objectsOf<Vorn::SceneObject3D>(doc), meshes);
}
