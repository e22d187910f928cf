// The library dock in the real main window: it lists the document's assets,
// the user library and a mounted folder of project files, with the user
// library's thumbnails drawn in the tiles; searches filter as typed (a table
// of queries and the tiles they leave), kind pills filter, saved searches come
// back after a restart; an item dropped on the canvas is placed at the drop
// point as one step and a double-click arms the placement tool; folders,
// colours and tags of the document's library survive saving and reopening;
// the item actions are one step each, deleting a used asset asks first and
// purge takes only unused assets; damaged input costs nothing. The commands
// that reach the library from elsewhere: Open Asset (Ctrl+P), replacing the
// asset of placed actors, and "Browse in Library".

#include "LibraryDriver.h"
#include "MainWindowDriver.h"
#include "ProjectFileSupport.h"

#include "io/GdtfImportSource.h"
#include "library/DocumentSource.h"
#include "library/GlobalLibrarySource.h"
#include "library/LibraryDeletionDialogs.h"
#include "library/LibraryAssetJson.h"
#include "library/FixturePickerPopup.h"
#include "library/LibraryItemRoles.h"
#include "library/LibraryPickerDialog.h"
#include "library/LibraryTypeFilter.h"
#include "library/UserLibraryStore.h"
#include "libraryui/LibraryGridWidget.h"
#include "libraryui/LibraryPanel.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TitleBlockLayout.h"
#include "store/DocumentStore.h"
#include "store/LibraryOrganisation.h"
#include "tools/rigging/PlaceActorTool.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/panels/LastDirectoryManager.h"
#include "view3d/host/Viewport3D.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <sqlite3.h>

namespace {

using Vorn::LibraryPanel;
using AppTest::LibraryDriver;

// An asset holding one 500 x 300 rectangle, made as one step.
Vorn::Asset *libraryTestAsset(Vorn::Document *document, const QString &name)
{
    document->openTransaction(QStringLiteral("Make Asset"));
    auto *asset = document->createObject<Vorn::Asset>();
    asset->nameAttribute().set(name);
    auto *rect = document->createObject<Vorn::RectangleObject>();
    rect->corner1Attribute().set(0.0, 0.0, 0.0);
    rect->corner2Attribute().set(500.0, 300.0, 0.0);
    rect->parentAssetLink().set(asset);
    asset->childObjectsAttribute().append(rect);
    document->commitTransaction();
    return asset;
}

// A 64 x 64 picture, red on the left half and blue on the right, as PNG.
QByteArray libraryTestThumbnail()
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor(220, 20, 20));
    for (int y = 0; y < 64; ++y) {
        for (int x = 32; x < 64; ++x)
            image.setPixelColor(x, y, QColor(20, 20, 220));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers the text input dialog that comes up with the text.
QPointer<QTimer> answerText(const QString &text, bool *seen)
{
    return AppTest::whenModal(
        [text](QWidget *modal) {
            auto *dialog = qobject_cast<QInputDialog *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            dialog->setTextValue(text);
            dialog->accept();
        },
        seen);
}

TEST(MainWindowLibrary, ListsTheSourcesWithRealThumbnails)
{
    QTemporaryDir mounted;
    {
        // A project file with an asset, a damaged project file and a text file.
        AppTest::MainWindowDriver first;
        ASSERT_TRUE(first.start());
        Vorn::Document document;
        libraryTestAsset(&document, QStringLiteral("Mounted Chair"));
        Vorn::DocumentStore store;
        ASSERT_TRUE(store.open(mounted.filePath(QStringLiteral("Chairs.VORN"))));
        ASSERT_TRUE(store.save(&document));
        ASSERT_TRUE(AppTest::writeFile(mounted.filePath(QStringLiteral("Broken.vorn")), QByteArray(3000, 'x')));
        ASSERT_TRUE(AppTest::writeFile(mounted.filePath(QStringLiteral("notes.txt")), "notes"));
        QSettings().setValue(QStringLiteral("Library/mountedDirs"), QStringList{mounted.path()});
    }
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    ASSERT_TRUE(library.store());
    ASSERT_TRUE(library.store()->exportAsset(QStringLiteral("flag"), QStringLiteral("Flag"), QStringLiteral("[]"),
                                             libraryTestThumbnail(), QStringLiteral("2d-object"), QString(), {}, {}));
    library.panel()->invalidateUserLibraryCache();
    Q_EMIT library.panel()->userLibrarySource()->structureChanged();
    libraryTestAsset(library.document(), QStringLiteral("Stage Left"));

    // The tree lists every source's root in order.
    QStringList roots;
    for (int i = 0; i < library.panel()->tree()->topLevelItemCount(); ++i)
        roots.append(library.panel()->tree()->topLevelItem(i)->text(0));
    EXPECT_EQ(roots, (QStringList{QStringLiteral("This Document"), QStringLiteral("Files"), QFileInfo(mounted.path()).fileName(),
                                  QStringLiteral("User Library"), QStringLiteral("Collections")}));

    library.open(QStringLiteral("document"));
    VORN_ASSERT_SOON(library.tiles() == QStringList{QStringLiteral("Stage Left")});
    library.open(QStringLiteral("mount:") + mounted.path(), QStringLiteral("Chairs"));
    VORN_ASSERT_SOON(library.tiles() == QStringList{QStringLiteral("Mounted Chair")});
    library.open(QStringLiteral("global"));
    VORN_ASSERT_SOON(library.tiles() == QStringList{QStringLiteral("Flag")});
    EXPECT_EQ(library.panel()->countLabel()->text(), QStringLiteral("1 items"));

    // The thumbnail arrives after the fill and is painted in the tile.
    const auto drawn = [&library] {
        const QListWidgetItem *tile = library.tile(QStringLiteral("Flag"));
        return tile && !tile->data(Qt::DecorationRole).value<QPixmap>().isNull();
    };
    VORN_ASSERT_SOON(drawn());
    QListWidgetItem *flag = library.tile(QStringLiteral("Flag"));
    QWidget *viewport = library.panel()->grid()->viewport();
    const QRect rect = library.panel()->grid()->visualItemRect(flag);
    const int band = std::max(18, library.panel()->grid()->fontMetrics().height() + 6);
    const QPoint centre(rect.center().x(), rect.top() + 3 + (rect.height() - 6 - band) / 2);
    const QImage shot = viewport->grab().toImage();
    EXPECT_TRUE(AppTest::near(AppTest::pixel(shot, centre.x() - 12, centre.y()), QColor(220, 20, 20), 12));
    EXPECT_TRUE(AppTest::near(AppTest::pixel(shot, centre.x() + 12, centre.y()), QColor(20, 20, 220), 12));
}

TEST(MainWindowLibrary, SearchFiltersAsTypedAndKindPillsFilter)
{
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    struct Row
    {
        const char *id, *name, *kind, *folder;
        QStringList tags;
    };
    const QList<Row> rows = {
        {"a", "Box Truss 2m", "2d-object", "", {}},
        {"b", "Clamp", "2d-object", "", {QStringLiteral("truss-12")}},
        {"c", "Stage Deck", "3d-object", "Truss Parts", {QStringLiteral("old")}},
        {"d", "Box Light", "2d3d-object", "", {QStringLiteral("old")}},
        {"e", "Photo", "texture", "Front of House", {}},
    };
    for (const Row &row : rows) {
        ASSERT_TRUE(library.store()->exportAsset(row.id, row.name, QStringLiteral("[]"), {}, row.kind, row.folder, {}, {}));
        library.store()->setAssetTags(row.id, row.tags);
    }
    library.panel()->invalidateUserLibraryCache();
    Q_EMIT library.panel()->userLibrarySource()->structureChanged();
    VORN_ASSERT_SOON(library.panel()->findTreeFolder(QStringLiteral("global"), QStringLiteral("Truss Parts")));
    library.open(QStringLiteral("global"));

    struct Query
    {
        QString text;
        QStringList tiles;
    };
    const QList<Query> queries = {
        {QStringLiteral("truss"), {QStringLiteral("Box Truss 2m"), QStringLiteral("Clamp")}},
        {QStringLiteral("type:3d"), {QStringLiteral("Box Light"), QStringLiteral("Stage Deck")}},
        {QStringLiteral("-tag:old box"), {QStringLiteral("Box Truss 2m")}},
        {QStringLiteral("folder:\"front of house\""), {QStringLiteral("Photo")}},
        {QStringLiteral("folder:\"front of"), {QStringLiteral("Photo")}},
        {QStringLiteral("TYPE:Texture"), {QStringLiteral("Photo")}},
        {QStringLiteral("type:object"),
         {QStringLiteral("Box Light"), QStringLiteral("Box Truss 2m"), QStringLiteral("Clamp"), QStringLiteral("Stage Deck")}},
        {QStringLiteral("color:red"), {}},
        {QStringLiteral("- box"), {QStringLiteral("Box Light"), QStringLiteral("Box Truss 2m")}},
        {QStringLiteral("type:-box"), {}},
        {QStringLiteral("   "), {QStringLiteral("Box Light"), QStringLiteral("Box Truss 2m"), QStringLiteral("Clamp")}},
    };
    for (const Query &query : queries) {
        library.search(query.text);
        EXPECT_EQ(library.tiles(), query.tiles) << query.text.toStdString();
    }

    // Searching this folder only looks at the root's own items.
    library.panel()->scopeBox()->setCurrentIndex(LibraryPanel::ThisFolder);
    library.search(QStringLiteral("house"));
    EXPECT_TRUE(library.tiles().isEmpty());
    library.search(QString());

    // The Textures pill hides textures and is remembered.
    library.open(QStringLiteral("global"), QStringLiteral("Front of House"));
    EXPECT_EQ(library.tiles(), QStringList{QStringLiteral("Photo")});
    QToolButton *textures = library.panel()->typeFilter()->pill(QStringLiteral("texture"));
    ASSERT_NE(textures, nullptr);
    QTest::mouseClick(textures, Qt::LeftButton);
    EXPECT_TRUE(library.tiles().isEmpty());
    EXPECT_EQ(QSettings().value(QStringLiteral("Library/typePillsHidden")).toStringList(), QStringList{QStringLiteral("texture")});
}

TEST(MainWindowLibrary, SavedSearchesSurviveARestart)
{
    {
        LibraryDriver library;
        ASSERT_TRUE(library.start());
        library.search(QStringLiteral("tag:old"));
        QTest::keyClick(library.panel()->searchField(), Qt::Key_Return);
        bool seen = false;
        answerText(QStringLiteral("Old things"), &seen);
        library.panel()->savedSearchesButton()->menu()->actions().first()->trigger();
        EXPECT_TRUE(seen);
    }
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    ASSERT_TRUE(library.store()->exportAsset("d", "Box Light", "[]", {}, "2d-object", {}, {}, {}));
    library.store()->setAssetTags("d", {QStringLiteral("old")});
    ASSERT_TRUE(library.store()->exportAsset("a", "Box Truss", "[]", {}, "2d-object", {}, {}, {}));
    library.panel()->invalidateUserLibraryCache();
    Q_EMIT library.panel()->userLibrarySource()->structureChanged();
    library.open(QStringLiteral("global"));
    VORN_ASSERT_SOON(library.tiles().size() == 2);

    EXPECT_EQ(library.panel()->recentSearches(), QStringList{QStringLiteral("tag:old")});
    QAction *saved = nullptr;
    for (QAction *action : library.panel()->savedSearchesButton()->menu()->actions()) {
        if (action->text() == QLatin1String("Old things"))
            saved = action;
    }
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->toolTip(), QStringLiteral("tag:old"));
    saved->trigger();
    EXPECT_EQ(library.panel()->searchField()->text(), QStringLiteral("tag:old"));
    EXPECT_EQ(library.tiles(), QStringList{QStringLiteral("Box Light")});
}

TEST(MainWindowLibrary, DropsPlaceAtThePointAndDoubleClickArmsThePlacement)
{
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    Vorn::Document scratch;
    Vorn::Asset *drawn = libraryTestAsset(&scratch, QStringLiteral("Riser"));
    ASSERT_TRUE(library.store()->exportAsset(QStringLiteral("riser"), QStringLiteral("Riser"),
                                             Vorn::serializeLibraryAsset(drawn), {}, QStringLiteral("2d-object"), {}, {}, {}));
    library.panel()->invalidateUserLibraryCache();
    Q_EMIT library.panel()->userLibrarySource()->structureChanged();
    library.open(QStringLiteral("global"));
    VORN_ASSERT_SOON(library.tiles() == QStringList{QStringLiteral("Riser")});

    const int before = library.steps();
    const QPoint pixel(library.driver.view()->width() / 3, library.driver.view()->height() / 2);
    const QPointF world = library.driver.world(pixel);
    library.dropOnCanvas(QStringLiteral("Riser"), pixel);
    const QList<Vorn::Actor *> actors = VornTest::objectsOf<Vorn::Actor>(library.document());
    ASSERT_EQ(actors.size(), 1);
    const glm::dvec3 at = actors.first()->locationAttribute().get();
    EXPECT_NEAR(at.x, world.x(), 1.0);
    EXPECT_NEAR(at.y, world.y(), 1.0);
    EXPECT_EQ(library.steps(), before + 1);
    library.document()->undo();
    EXPECT_TRUE(VornTest::objectsOf<Vorn::Actor>(library.document()).isEmpty());
    EXPECT_TRUE(VornTest::objectsOf<Vorn::Asset>(library.document()).isEmpty());

    // The 3D view hands a drop on with its plan point; the dock places it there.
    Q_EMIT library.driver.window->mainViewport3D()->libraryItemPlaceRequested(QStringLiteral("global"),
                                                                             QStringLiteral("riser"), QPointF(-2500, 700));
    const QList<Vorn::Actor *> placed = VornTest::objectsOf<Vorn::Actor>(library.document());
    ASSERT_EQ(placed.size(), 1);
    EXPECT_NEAR(placed.first()->locationAttribute().get().x, -2500.0, 1.0);
    EXPECT_NEAR(placed.first()->locationAttribute().get().y, 700.0, 1.0);
    library.document()->undo();

    // A document asset: double-clicking its tile arms the placement tool.
    libraryTestAsset(library.document(), QStringLiteral("Lectern"));
    library.open(QStringLiteral("document"));
    VORN_ASSERT_SOON(library.tile(QStringLiteral("Lectern")));
    AppTest::handlePostedEvents();
    QListWidgetItem *lectern = library.tile(QStringLiteral("Lectern"));
    QSignalSpy asked(library.panel(), &LibraryPanel::actorDoubleClicked);
    // A person's double-click: press and release, then the second press.
    const QPoint tileCentre = library.panel()->grid()->visualItemRect(lectern).center();
    QTest::mouseClick(library.panel()->grid()->viewport(), Qt::LeftButton, {}, tileCentre);
    QTest::mouseDClick(library.panel()->grid()->viewport(), Qt::LeftButton, {}, tileCentre);
    EXPECT_EQ(asked.size(), 1);
    VORN_ASSERT_SOON(qobject_cast<Vorn::PlaceActorTool *>(library.driver.view()->activeTool));
}

TEST(MainWindowLibrary, OrganisationIsSavedInTheProjectAndFolderNamesAreChecked)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Show.VORN"));
    {
        LibraryDriver library;
        ASSERT_TRUE(library.start());
        libraryTestAsset(library.document(), QStringLiteral("Podium"));
        library.open(QStringLiteral("document"));
        VORN_ASSERT_SOON(library.tile(QStringLiteral("Podium")));

        // Empty, duplicate and separator names are refused with their message.
        QStringList refusals;
        bool seen = false;
        AppTest::whenModal(
            [&refusals](QWidget *modal) {
                auto *field = modal->findChild<QLineEdit *>();
                auto *box = modal->findChild<QDialogButtonBox *>();
                for (const QString &name : {QStringLiteral("   "), QStringLiteral("a/b"), QStringLiteral("Rigging")}) {
                    field->setText(name);
                    bool warned = false;
                    QString title;
                    QString text;
                    const QPointer<QTimer> watch = AppTest::answerMessageBox(QStringLiteral("OK"), &warned, &title, &text);
                    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
                    AppTest::endWatch(watch);
                    if (warned)
                        refusals.append(title + QLatin1String(": ") + text);
                }
            },
            &seen);
        Vorn::DocumentSource *source = library.panel()->documentSource();
        EXPECT_EQ(library.panel()->promptCreateFolder(source, QString()), QStringLiteral("Rigging"));
        EXPECT_EQ(refusals, (QStringList{QStringLiteral("Name Required: Please enter a name for the folder."),
                                        QStringLiteral("Invalid Name: A folder name cannot contain '/'.")}));
        refusals.clear();
        AppTest::whenModal(
            [&refusals](QWidget *modal) {
                modal->findChild<QLineEdit *>()->setText(QStringLiteral("RIGGING"));
                bool warned = false;
                QString title;
                QString text;
                AppTest::answerMessageBox(QStringLiteral("OK"), &warned, &title, &text);
                QTest::mouseClick(modal->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                refusals.append(title + QLatin1String(": ") + text);
                modal->close();
            },
            &seen);
        EXPECT_TRUE(library.panel()->promptCreateFolder(source, QString()).isEmpty());
        EXPECT_EQ(refusals, QStringList{QStringLiteral("Name Already In Use: A folder named \"RIGGING\" already exists here.")});

        // The tile dragged onto the folder's tree node moves there; then colour and tags.
        VORN_ASSERT_SOON(library.panel()->findTreeFolder(QStringLiteral("document"), QStringLiteral("Rigging")));
        library.open(QStringLiteral("document"));
        QListWidgetItem *podium = library.tile(QStringLiteral("Podium"));
        ASSERT_NE(podium, nullptr);
        const QString id = podium->data(Vorn::ItemIdRole).toString();
        QTreeWidget *tree = library.panel()->tree();
        const QPoint node = tree->visualItemRect(library.panel()->findTreeFolder(QStringLiteral("document"),
                                                                                 QStringLiteral("Rigging"))).center();
        ASSERT_TRUE(library.dragTile(QStringLiteral("Podium"), tree->viewport(), node));
        VORN_ASSERT_SOON(library.tiles().isEmpty());
        EXPECT_TRUE(source->setFolderColour(QStringLiteral("Rigging"), QColor(200, 40, 40)));
        bool asked = false;
        answerText(QStringLiteral("stage,  lectern ,,stage"), &asked);
        library.panel()->editTags(QStringLiteral("document"), {id}, {});
        EXPECT_TRUE(asked);
        QString error;
        ASSERT_TRUE(library.driver.window->saveDocumentAs(path, &error)) << error.toStdString();
    }
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    ASSERT_TRUE(library.driver.window->openFile(path, true));
    library.driver.settle();
    VORN_ASSERT_SOON(library.panel()->findTreeFolder(QStringLiteral("document"), QStringLiteral("Rigging")));
    library.open(QStringLiteral("document"), QStringLiteral("Rigging"));
    VORN_ASSERT_SOON(library.tiles() == QStringList{QStringLiteral("Podium")});
    EXPECT_EQ(library.tile(QStringLiteral("Podium"))->data(Vorn::TagsRole).toStringList(),
              (QStringList{QStringLiteral("stage"), QStringLiteral("lectern"), QStringLiteral("stage")}));
    EXPECT_EQ(library.panel()->documentSource()->folderColour(QStringLiteral("Rigging")), QColor(200, 40, 40));
}

TEST(MainWindowLibrary, ItemActionsAreOneStepEachAndPurgeTakesOnlyUnused)
{
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    Vorn::Document *document = library.document();
    Vorn::Asset *used = libraryTestAsset(document, QStringLiteral("Used"));
    libraryTestAsset(document, QStringLiteral("Spare"));
    libraryTestAsset(document, QStringLiteral("Extra"));
    document->openTransaction(QStringLiteral("Place"));
    auto *actor = document->createObject<Vorn::Actor>();
    actor->assetDefLink().set(used);
    document->commitTransaction();
    library.open(QStringLiteral("document"));
    VORN_ASSERT_SOON(library.tiles().size() == 3);

    // F2 renames, in one step; a name of 500 characters with separators is kept whole.
    const QString longName = QStringLiteral("a/b\\c") + QString(495, QLatin1Char('x'));
    library.clickTile(QStringLiteral("Spare"));
    int before = library.steps();
    bool seen = false;
    answerText(longName, &seen);
    QTest::keyClick(library.panel()->grid(), Qt::Key_F2);
    EXPECT_TRUE(seen);
    VORN_ASSERT_SOON(library.tile(longName));
    EXPECT_EQ(library.steps(), before + 1);

    // Ctrl+D duplicates in one step.
    library.clickTile(QStringLiteral("Extra"));
    before = library.steps();
    QTest::keyClick(library.panel()->grid(), Qt::Key_D, Qt::ControlModifier);
    VORN_ASSERT_SOON(library.tiles().size() == 4);
    EXPECT_EQ(library.steps(), before + 1);

    // Deleting a used asset asks what becomes of its instances; cancelled, nothing goes.
    library.clickTile(QStringLiteral("Used"));
    QString title;
    QString question;
    seen = false;
    AppTest::whenModal(
        [&title, &question](QWidget *modal) {
            title = modal->windowTitle();
            if (auto *choice = qobject_cast<Vorn::DeleteAssetDialog *>(modal)) {
                question = choice->findChild<QLabel *>()->text();
                EXPECT_TRUE(choice->button(Vorn::DeleteAssetDialog::ConvertToGroups)->isEnabled());
            }
            qobject_cast<QDialog *>(modal)->reject();
        },
        &seen);
    before = library.steps();
    QTest::keyClick(library.panel()->grid(), Qt::Key_Delete);
    EXPECT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("Delete Asset"));
    EXPECT_EQ(question, QStringLiteral("\"Used\" has 1 placed instance in this document."));
    EXPECT_EQ(library.steps(), before);
    EXPECT_EQ(VornTest::objectsOf<Vorn::Actor>(document).size(), 1);

    // Purge lists the three unused assets and removes them in one step.
    QStringList listed;
    AppTest::whenModal(
        [&listed](QWidget *modal) {
            auto *tree = modal->findChild<QTreeWidget *>();
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                listed.append(tree->topLevelItem(i)->text(0));
            qobject_cast<QDialog *>(modal)->accept();
        },
        &seen);
    before = library.steps();
    library.panel()->purgeUnused();
    EXPECT_EQ(listed.size(), 3);
    EXPECT_FALSE(listed.contains(QStringLiteral("Used")));
    VORN_ASSERT_SOON(library.tiles() == QStringList{QStringLiteral("Used")});
    EXPECT_EQ(library.steps(), before + 1);
    EXPECT_EQ(VornTest::objectsOf<Vorn::Actor>(document).size(), 1);
    document->undo();
    VORN_ASSERT_SOON(library.tiles().size() == 4);
}

} // namespace

namespace {

// A user library file that is damaged, or locked by another program, leaves
// the file as it was: the window says so, and the dock lists the other
// sources.
TEST(MainWindowLibrary, ADamagedOrLockedUserLibraryIsToldAndLeftAlone)
{
    AppTest::app(); // the program's names, which the library's path is made from
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "damaged");
        const QString path = Vorn::UserLibraryStore::defaultPath();
        QDir().mkpath(QFileInfo(path).path());
        QFile::remove(path);
        sqlite3 *holder = nullptr;
        if (locked) {
            Vorn::UserLibraryStore store;
            ASSERT_TRUE(store.open(path));
            ASSERT_TRUE(store.exportAsset("kept", "Kept", "[]", {}, "2d-object", {}, {}, {}));
        } else {
            ASSERT_TRUE(AppTest::writeFile(path, QByteArray(8192, 'z')));
        }
        if (locked) {
            // Another program holds the file in an exclusive transaction.
            ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &holder), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        {
            LibraryDriver library;
            ASSERT_TRUE(library.start());
            EXPECT_EQ(library.store(), nullptr);
            VORN_EXPECT_SOON(library.driver.window->statusOverlay()->shownText().startsWith(
                QStringLiteral("The user library could not be opened")));
            libraryTestAsset(library.document(), QStringLiteral("Still Here"));
            library.open(QStringLiteral("document"));
            VORN_EXPECT_SOON(library.tiles() == QStringList{QStringLiteral("Still Here")});
            library.open(QStringLiteral("global"));
            EXPECT_TRUE(library.tiles().isEmpty());
        }
        if (locked) {
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << "the library file is left as it was";
        file.close();
    }
}

} // namespace

namespace {

// Find in Library opens the dock on the asset behind a placed actor (an id in
// braces, as the actor links it) and says so when the asset is gone; an
// asset exported from the dock lands in the user library with a picture.
TEST(MainWindowLibrary, FindInLibraryAndExportToTheUserLibrary)
{
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    libraryTestAsset(library.document(), QStringLiteral("Alpha"));
    Vorn::Asset *wanted = libraryTestAsset(library.document(), QStringLiteral("Beta"));
    library.panel()->toggleView(false);

    Q_EMIT library.driver.view()->findInLibraryRequested(QLatin1Char('{') + wanted->id().toString() + QLatin1Char('}'));
    VORN_ASSERT_SOON(library.panel()->grid()->isVisible());
    EXPECT_EQ(library.panel()->currentSource()->id(), QStringLiteral("document"));
    ASSERT_NE(library.panel()->grid()->currentItem(), nullptr);
    EXPECT_EQ(library.panel()->grid()->currentItem()->text(), QStringLiteral("Beta"));
    EXPECT_EQ(library.panel()->selectedItems().size(), 1);

    Q_EMIT library.driver.view()->findInLibraryRequested(QStringLiteral("{00000000-0000-0000-0000-0000000000aa}"));
    EXPECT_EQ(library.driver.window->statusOverlay()->shownText(), QStringLiteral("That asset is no longer in the Library."));

    Q_EMIT library.panel()->actorExportToLibraryRequested(wanted);
    const QString rowId = QLatin1Char('{') + wanted->id().toString() + QLatin1Char('}');
    EXPECT_TRUE(library.store()->hasAsset(rowId));
    EXPECT_FALSE(library.store()->thumbnail(rowId).isEmpty());
    library.open(QStringLiteral("global"));
    VORN_EXPECT_SOON(library.tiles() == QStringList{QStringLiteral("Beta")});
}

} // namespace

namespace {

// The library picker dialog that is (or comes) up: its rows' names are read
// into *listed and its title into *title, then the text is typed into its
// search field and Return picks the first match (an empty text cancels).
QPointer<QTimer> pickInLibraryDialog(const QString &text, bool *seen, QStringList *listed, QString *title)
{
    return AppTest::whenModal(
        [text, listed, title](QWidget *modal) {
            auto *dialog = qobject_cast<Vorn::LibraryPickerDialog *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            *title = dialog->windowTitle();
            for (int i = 0; i < dialog->itemList()->count(); ++i)
                listed->append(dialog->itemList()->item(i)->text());
            if (text.isEmpty()) {
                QTest::keyClick(dialog->searchField(), Qt::Key_Escape);
                return;
            }
            QTest::keyClicks(dialog->searchField(), text);
            QTest::keyClick(dialog->searchField(), Qt::Key_Return);
        },
        seen);
}

// Right-clicks the point of the view and chooses the entry of the context
// menu that comes up.
void chooseInContextMenu(QAbstractItemView *view, const QPoint &at, const QString &entry)
{
    auto *poll = new QTimer(view);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll->stop();
        poll->deleteLater();
        for (QAction *action : menu->actions()) {
            if (action->text() == entry) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        QStringList offered;
        for (QAction *action : menu->actions())
            offered.append(action->text());
        ADD_FAILURE() << "no entry " << entry.toStdString() << " in " << offered.join(u'|').toStdString();
        menu->close();
    });
    poll->start(20);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &menuEvent);
}

// Right-clicks the library tile and chooses the entry of its item menu.
void chooseInItemMenu(LibraryDriver &library, const QString &tileName, const QString &entry)
{
    QListWidget *grid = library.panel()->grid();
    QListWidgetItem *tile = library.tile(tileName);
    ASSERT_NE(tile, nullptr) << tileName.toStdString();
    grid->scrollToItem(tile);
    chooseInContextMenu(grid, grid->visualItemRect(tile).center(), entry);
    library.driver.settle();
}

// Ctrl+P offers the items of every source; a document asset is then armed for
// placing, an item of the user library is imported into the document.
TEST(MainWindowLibrary, OpenAssetPicksFromEverySource)
{
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    Vorn::Document scratch;
    Vorn::Asset *drawn = libraryTestAsset(&scratch, QStringLiteral("Riser"));
    ASSERT_TRUE(library.store()->exportAsset(QStringLiteral("riser"), QStringLiteral("Riser"),
                                             Vorn::serializeLibraryAsset(drawn), {}, QStringLiteral("2d-object"), {}, {}, {}));
    library.panel()->invalidateUserLibraryCache();
    Q_EMIT library.panel()->userLibrarySource()->structureChanged();
    Vorn::Asset *lectern = libraryTestAsset(library.document(), QStringLiteral("Lectern"));

    bool seen = false;
    QStringList listed;
    QString title;
    pickInLibraryDialog(QStringLiteral("lect"), &seen, &listed, &title);
    library.driver.key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("Open Asset"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Lectern"), QStringLiteral("Riser")}));
    VORN_ASSERT_SOON(qobject_cast<Vorn::PlaceActorTool *>(library.driver.view()->activeTool));
    EXPECT_EQ(qobject_cast<Vorn::PlaceActorTool *>(library.driver.view()->activeTool)->asset(), lectern);

    listed.clear();
    pickInLibraryDialog(QStringLiteral("riser"), &seen, &listed, &title);
    library.driver.key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(seen);
    QStringList assets;
    for (const Vorn::Asset *asset : VornTest::objectsOf<Vorn::Asset>(library.document()))
        assets.append(asset->name());
    assets.sort();
    EXPECT_EQ(assets, (QStringList{QStringLiteral("Lectern"), QStringLiteral("Riser")}));
    library.open(QStringLiteral("document"));
    VORN_EXPECT_SOON(library.tiles() == (QStringList{QStringLiteral("Lectern"), QStringLiteral("Riser")}));
}

// Replacing the symbol of placed actors: from the canvas menu the actor's own
// asset is not offered and the choice is one undo step; the library's "Replace
// Instances With…" moves every instance of an asset to another.
TEST(MainWindowLibrary, ReplaceInstancesPicksAnotherAssetInOneStep)
{
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    Vorn::Document *document = library.document();
    Vorn::Asset *chair = libraryTestAsset(document, QStringLiteral("Chair"));
    Vorn::Asset *stool = libraryTestAsset(document, QStringLiteral("Stool"));
    Vorn::Asset *bench = libraryTestAsset(document, QStringLiteral("Bench"));
    document->openTransaction(QStringLiteral("Place"));
    QList<Vorn::Actor *> actors;
    for (int i = 0; i < 2; ++i) {
        auto *actor = document->createObject<Vorn::Actor>();
        actor->assetDefLink().set(chair);
        actor->locationAttribute().set(1000.0 * i, 0.0, 0.0);
        actors.append(actor);
    }
    document->commitTransaction();
    library.driver.settle();

    // The canvas menu of one actor: "Replace Symbol…".
    QAction *replace = nullptr;
    QObject::connect(library.driver.view(), &Vorn::Canvas2DView::contextMenuAboutToShow, library.driver.view(),
                     [&replace](QMenu *menu) {
                         for (QAction *action : menu->actions()) {
                             if (action->text().startsWith(QStringLiteral("Replace Symbol")))
                                 replace = action;
                         }
                         QTimer::singleShot(0, menu, [menu, &replace] {
                             if (replace)
                                 QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(replace).center());
                             else
                                 menu->close();
                         });
                     });
    bool seen = false;
    QStringList listed;
    QString title;
    pickInLibraryDialog(QStringLiteral("stool"), &seen, &listed, &title);
    const int before = library.steps();
    QTest::mouseClick(library.driver.canvasWindow(), Qt::RightButton, {}, library.driver.pixel(QPointF(250, 150)));
    VORN_ASSERT_SOON(seen);
    library.driver.settle();
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(title, QStringLiteral("Replace Instance With"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Bench"), QStringLiteral("Stool")})) << "the actor's own asset is left out";
    EXPECT_EQ(actors[0]->assetDefLink().target(), stool);
    EXPECT_EQ(actors[1]->assetDefLink().target(), chair);
    EXPECT_EQ(library.steps(), before + 1);
    EXPECT_EQ(document->undoText(), QStringLiteral("Replace Symbol"));

    // The library's item menu of "Chair", still used once.
    library.open(QStringLiteral("document"));
    VORN_ASSERT_SOON(library.tile(QStringLiteral("Chair")));
    // Opening the source can leave a refill of the grid pending; let it run
    // before the tile is found and clicked, or the click can land where a
    // tile has just moved.
    library.driver.settle();
    listed.clear();
    pickInLibraryDialog(QStringLiteral("bench"), &seen, &listed, &title);
    const int beforePanel = library.steps();
    chooseInItemMenu(library, QStringLiteral("Chair"), QStringLiteral("Replace Instances With\u2026"));
    VORN_ASSERT_SOON(seen);
    library.driver.settle();
    EXPECT_EQ(title, QStringLiteral("Replace Instances With"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Bench"), QStringLiteral("Stool")}));
    EXPECT_EQ(actors[1]->assetDefLink().target(), bench);
    EXPECT_EQ(actors[0]->assetDefLink().target(), stool);
    EXPECT_EQ(library.steps(), beforePanel + 1);
    document->undo();
    EXPECT_EQ(actors[1]->assetDefLink().target(), chair);
}

// "Browse in Library" in a placement picker, and Tools > Library Browser,
// bring the library forward with the keyboard in its search field.
TEST(MainWindowLibrary, BrowseInLibraryBringsTheDockForwardToSearch)
{
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    library.panel()->toggleView(false);
    ASSERT_TRUE(library.driver.chooseMenu({QStringLiteral("Tools"), QStringLiteral("Library Browser")}));
    VORN_ASSERT_SOON(library.panel()->grid()->isVisible());
    VORN_EXPECT_SOON(library.panel()->searchField()->hasFocus());

    library.panel()->toggleView(false);
    ASSERT_TRUE(library.driver.chooseToolBySearch(QStringLiteral("Lighting Device")));
    auto *picker = library.driver.window->findChild<Vorn::FixturePickerPopup *>();
    VORN_ASSERT_SOON(picker && picker->isVisible());
    QLabel *browse = nullptr;
    for (QLabel *label : picker->findChildren<QLabel *>()) {
        if (label->text().contains(QStringLiteral("Browse in Library")))
            browse = label;
    }
    ASSERT_NE(browse, nullptr);
    QTest::mouseClick(browse, Qt::LeftButton, {}, browse->rect().center());
    EXPECT_FALSE(picker->isVisible());
    VORN_ASSERT_SOON(library.panel()->grid()->isVisible());
    VORN_EXPECT_SOON(library.panel()->searchField()->hasFocus());
}

// Ctrl+B finds the asset of the first selected actor (a plain shape before it
// gives nothing) or else a selected shape's fill texture; with neither it
// says what to select. The
// library's "Export to Library" of a title block layout writes it to the user
// library as a title block.
TEST(MainWindowLibrary, FindInLibraryKeyAndTitleBlockExport)
{
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    Vorn::Document *document = library.document();
    libraryTestAsset(document, QStringLiteral("Alpha"));
    Vorn::Asset *beta = libraryTestAsset(document, QStringLiteral("Beta"));
    document->openTransaction(QStringLiteral("Place"));
    auto *rect = document->createObject<Vorn::RectangleObject>();
    rect->corner2Attribute().set(100.0, 100.0, 0.0);
    auto *actor = document->createObject<Vorn::Actor>();
    actor->assetDefLink().set(beta);
    auto *layout = document->createObject<Vorn::TitleBlockLayout>();
    layout->nameAttribute().set(QStringLiteral("Studio Block"));
    document->commitTransaction();
    library.driver.settle();
    library.panel()->toggleView(false);

    library.driver.view()->setSelectedObjects({rect, actor});
    library.driver.key(Qt::Key_B, Qt::ControlModifier);
    VORN_ASSERT_SOON(library.panel()->grid()->isVisible());
    ASSERT_NE(library.panel()->grid()->currentItem(), nullptr);
    EXPECT_EQ(library.panel()->grid()->currentItem()->text(), QStringLiteral("Beta"));

    library.driver.view()->setSelectedObjects({rect});
    library.driver.key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(library.driver.window->statusOverlay()->shownText(),
              QStringLiteral("Select a placed asset or textured shape to find it in the Library."));
    // A shape filled with a texture looks for the texture (here gone).
    document->openTransaction(QStringLiteral("Texture"));
    rect->strokeFill().fillTextureId.set(QStringLiteral("gone-texture"));
    document->commitTransaction();
    library.driver.key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(library.driver.window->statusOverlay()->shownText(), QStringLiteral("That asset is no longer in the Library."));

    library.open(QStringLiteral("document"));
    VORN_ASSERT_SOON(library.tile(QStringLiteral("Studio Block")));
    chooseInItemMenu(library, QStringLiteral("Studio Block"), QStringLiteral("Export to Library"));
    const QString rowId = QLatin1Char('{') + layout->id().toString() + QLatin1Char('}');
    ASSERT_TRUE(library.store()->hasAsset(rowId));
    QString kind;
    for (const Vorn::UserLibraryStore::AssetRow &row : library.store()->listAssets()) {
        if (row.id == rowId)
            kind = row.type;
    }
    EXPECT_EQ(kind, QStringLiteral("title-block"));
    library.open(QStringLiteral("global"));
    VORN_EXPECT_SOON(library.tiles() == QStringList{QStringLiteral("Studio Block")});
}

// Double-clicking a fixture type that came from a fixture file places a
// device of it at once, at the centre of the design view, as one undo step.
TEST(MainWindowLibrary, DoubleClickOnAFixtureTypePlacesItInTheView)
{
    const QString path = QStringLiteral(
        VORN_SOURCE_ROOT "/../shared/testdata/gdtf-mvr/Robe_Lighting@Robin_MMX_Blade@2023-07-25__Beam_revision.gdtf");
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "no fixture file test data";
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    Vorn::Document *document = library.document();
    Vorn::ImportContext context;
    context.document = document;
    context.assetStore = &library.driver.window->activeDocumentStore()->assetStore();
    Vorn::GdtfImportSource source;
    const Vorn::ImportReport report = source.read(path, context);
    ASSERT_TRUE(report.ok) << qPrintable(report.error);
    ASSERT_TRUE(source.apply(report, {}, context).ok);
    const qsizetype imported = VornTest::objectsOf<Vorn::LightingDevice>(document).size();
    QString typeName;
    for (Vorn::Asset *asset : VornTest::objectsOf<Vorn::Asset>(document)) {
        const Vorn::Attribute *archive = asset->attribute(QStringLiteral("GdtfArchiveId"));
        if (archive && !archive->value().toString().isEmpty())
            typeName = asset->name();
    }
    ASSERT_FALSE(typeName.isEmpty());

    library.open(QStringLiteral("document"));
    VORN_ASSERT_SOON(library.tile(typeName));
    AppTest::handlePostedEvents();
    QListWidget *grid = library.panel()->grid();
    grid->scrollToItem(library.tile(typeName));
    const QPoint tile = grid->visualItemRect(library.tile(typeName)).center();
    const int before = library.steps();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tile);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, tile);
    const QList<Vorn::LightingDevice *> devices = VornTest::objectsOf<Vorn::LightingDevice>(document);
    ASSERT_EQ(devices.size(), imported + 1);
    Vorn::Canvas2DView *view = library.driver.view();
    const QPointF centre = view->camera.screenToWorld(QPointF(view->width() / 2.0, view->height() / 2.0));
    EXPECT_NEAR(devices.last()->locationAttribute().get().x, centre.x(), 1.0);
    EXPECT_NEAR(devices.last()->locationAttribute().get().y, centre.y(), 1.0);
    EXPECT_EQ(library.steps(), before + 1);
    EXPECT_EQ(document->undoText(), QStringLiteral("Place Fixture"));
    document->undo();
    EXPECT_EQ(VornTest::objectsOf<Vorn::LightingDevice>(document).size(), imported);
}

// The item actions that write files: assets added to another project file,
// and the pictures of items written as PNG (one file, or one per item into a
// folder); collections renamed from the tree and items taken out of one.
// The item menu's file dialogs open where the last file dialog was left; a
// folder of files that never end when read (/proc, where "kmsg" waits for the
// next kernel message) is listed by name there as well, not read.
TEST(MainWindowLibrary, ExportDialogsOpenInAFolderOfNeverEndingFiles)
{
    if (!QFileInfo(QStringLiteral("/proc/kmsg")).isFile())
        GTEST_SKIP() << "no /proc/kmsg here";
    QTemporaryDir out;
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    libraryTestAsset(library.document(), QStringLiteral("Alpha"));
    // File > Open left in /proc.
    Vorn::LastDirectoryManager::instance().remember(QStringLiteral("OpenProject"), QStringLiteral("/proc"));
    bool seen = false;
    AppTest::whenModal([](QWidget *modal) { modal->close(); }, &seen);
    ASSERT_TRUE(library.driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Open")}));
    VORN_ASSERT_SOON(seen);

    library.open(QStringLiteral("document"));
    VORN_ASSERT_SOON(library.tile(QStringLiteral("Alpha")));
    library.clickTile(QStringLiteral("Alpha"));
    const QString vorn = out.filePath(QStringLiteral("alpha.VORN"));
    AppTest::answerFileDialog(vorn, &seen, {}, 60000);
    chooseInItemMenu(library, QStringLiteral("Alpha"), QStringLiteral("Export to .VORN File\u2026"));
    VORN_ASSERT_SOON(seen && QFileInfo::exists(vorn));
}

TEST(MainWindowLibrary, FileActionsAndCollectionsOfTheItemMenus)
{
    QTemporaryDir out;
    // The exports render and write before their dialogs and messages come up,
    // which on a busy machine can take longer than a watch's usual 5 s.
    const int slowModal = 60000;
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    Vorn::Document *document = library.document();
    Vorn::Asset *alpha = libraryTestAsset(document, QStringLiteral("Alpha"));
    libraryTestAsset(document, QStringLiteral("Beta"));
    libraryTestAsset(document, QStringLiteral("Gamma"));
    library.open(QStringLiteral("document"));
    VORN_ASSERT_SOON(library.tiles().size() == 3);

    // Two assets into a new project file.
    library.clickTile(QStringLiteral("Alpha"));
    library.clickTile(QStringLiteral("Beta"), Qt::ControlModifier);
    const QString vorn = out.filePath(QStringLiteral("props.VORN"));
    bool seen = false;
    AppTest::answerFileDialog(vorn, &seen, {}, slowModal);
    chooseInItemMenu(library, QStringLiteral("Alpha"), QStringLiteral("Export 2 to .VORN File\u2026"));
    VORN_ASSERT_SOON(seen);
    library.driver.settle();
    // The two stay selected for the next action.
    EXPECT_EQ(library.panel()->selectedItems().size(), 2);
    {
        Vorn::Document written;
        Vorn::DocumentStore store;
        ASSERT_TRUE(store.open(vorn));
        ASSERT_TRUE(store.load(&written, true, true));
        QStringList names;
        for (const Vorn::Asset *asset : VornTest::objectsOf<Vorn::Asset>(&written))
            names.append(asset->name());
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    }

    // Both pictures into a folder, with the count told.
    library.clickTile(QStringLiteral("Alpha"));
    library.clickTile(QStringLiteral("Beta"), Qt::ControlModifier);
    QString title;
    QString text;
    AppTest::whenModal(
        [&out, &title, &text, slowModal](QWidget *modal) {
            auto *folders = qobject_cast<QFileDialog *>(modal);
            if (!folders) {
                modal->close();
                return;
            }
            static bool told = false;
            AppTest::answerMessageBox(QStringLiteral("OK"), &told, &title, &text, slowModal);
            folders->setDirectory(out.path());
            static_cast<QDialog *>(folders)->accept();
        },
        &seen, slowModal);
    chooseInItemMenu(library, QStringLiteral("Alpha"), QStringLiteral("Extract 2 Images\u2026"));
    VORN_ASSERT_SOON(seen && !text.isEmpty());
    EXPECT_EQ(title, QStringLiteral("Extract Images"));
    EXPECT_EQ(text, QStringLiteral("2 images written to %1").arg(out.path()));
    for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("Beta")}) {
        const QImage picture(out.filePath(name + QStringLiteral(".png")));
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_EQ(std::max(picture.width(), picture.height()), 512);
    }

    // One picture under the name asked for.
    library.clickTile(QStringLiteral("Gamma"));
    const QString gamma = out.filePath(QStringLiteral("gamma-picture.png"));
    AppTest::answerFileDialog(gamma, &seen, {}, slowModal);
    chooseInItemMenu(library, QStringLiteral("Gamma"), QStringLiteral("Extract Image\u2026"));
    VORN_ASSERT_SOON(seen && QFileInfo::exists(gamma));
    EXPECT_FALSE(QImage(gamma).isNull());

    // A collection renamed from the tree keeps its members; an item taken
    // out of it leaves it empty but still there.
    library.panel()->addToCollection(QStringLiteral("Props"), QStringLiteral("document"), {alpha->id().toString()});
    const auto collectionNode = [&library](const QString &name) -> QTreeWidgetItem * {
        QTreeWidget *tree = library.panel()->tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->data(0, LibraryPanel::TreeCollectionRole).toString() == name)
                return *it;
        }
        return nullptr;
    };
    QTreeWidgetItem *props = collectionNode(QStringLiteral("Props"));
    ASSERT_NE(props, nullptr);
    library.panel()->tree()->scrollToItem(props);
    answerText(QStringLiteral("Set Pieces"), &seen);
    chooseInContextMenu(library.panel()->tree(), library.panel()->tree()->visualItemRect(props).center(),
                        QStringLiteral("Rename Collection\u2026"));
    VORN_ASSERT_SOON(seen && library.panel()->collectionNames() == QStringList{QStringLiteral("Set Pieces")});
    EXPECT_EQ(library.panel()->collectionMembers(QStringLiteral("Set Pieces")).size(), 1);

    QTreeWidgetItem *pieces = collectionNode(QStringLiteral("Set Pieces"));
    ASSERT_NE(pieces, nullptr);
    library.panel()->tree()->scrollToItem(pieces);
    QTest::mouseClick(library.panel()->tree()->viewport(), Qt::LeftButton, {},
                      library.panel()->tree()->visualItemRect(pieces).center());
    VORN_ASSERT_SOON(library.tiles() == QStringList{QStringLiteral("Alpha")});
    library.clickTile(QStringLiteral("Alpha"));
    chooseInItemMenu(library, QStringLiteral("Alpha"), QStringLiteral("Remove from \"Set Pieces\""));
    VORN_EXPECT_SOON(library.panel()->collectionMembers(QStringLiteral("Set Pieces")).isEmpty());
    EXPECT_EQ(library.panel()->collectionNames(), QStringList{QStringLiteral("Set Pieces")});
}

} // namespace
