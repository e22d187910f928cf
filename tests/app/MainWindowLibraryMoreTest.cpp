// The library dock in the real main window, continued: a real drag of a tile
// marks the folder under the pointer and moves the item there; the request
// tile of a catalog search mails one request however it is clicked; an asset
// taken from the user library is refreshed from it in one step, and a source
// that is gone says so; a multi-selection outlives the grid being filled
// anew; a picture imported while a folder of the drawing's library is shown
// lands in that folder; assets are edited in the asset editor window, from
// the canvas selection and as new title block parts.

#include "LibraryDriver.h"
#include "MainWindowDriver.h"

#include "app/AssetEditorWindow.h"
#include "library/CatalogTestServer.h"
#include "library/CloudCatalogSource.h"
#include "library/DocumentSource.h"
#include "library/LibraryAssetJson.h"
#include "library/LibraryItemRoles.h"
#include "library/UserLibraryStore.h"
#include "libraryui/LibraryGridWidget.h"
#include "libraryui/LibraryPanel.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/RectangleObject.h"
#include "store/DocumentStore.h"
#include "tools/ToolSet.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/panels/ToolSelectionPanel.h"
#include "view3d/Canvas2DPanel.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

namespace {

using AppTest::LibraryDriver;
using Vorn::LibraryPanel;

// An asset of `count` rectangles of 500 x 300 side by side, made as one step.
Vorn::Asset *libraryMoreAsset(Vorn::Document *document, const QString &name, int count = 1)
{
    document->openTransaction(QStringLiteral("Make Asset"));
    auto *asset = document->createObject<Vorn::Asset>();
    asset->nameAttribute().set(name);
    for (int i = 0; i < count; ++i) {
        auto *rect = document->createObject<Vorn::RectangleObject>();
        rect->corner1Attribute().set(600.0 * i, 0.0, 0.0);
        rect->corner2Attribute().set(600.0 * i + 500.0, 300.0, 0.0);
        rect->parentAssetLink().set(asset);
        asset->childObjectsAttribute().append(rect);
    }
    document->commitTransaction();
    return asset;
}

// A user-library row holding the drawn objects of an asset of `count` rectangles.
bool libraryMoreRow(Vorn::UserLibraryStore *store, const QString &id, const QString &name, int count,
                    const QString &folder = QString())
{
    Vorn::Document scratch;
    return store->exportAsset(id, name, Vorn::serializeLibraryAsset(libraryMoreAsset(&scratch, name, count)), {},
                              QStringLiteral("2d-object"), folder, {}, {});
}

QListWidgetItem *libraryMoreFolderTile(QListWidget *grid, const QString &folder)
{
    for (int i = 0; i < grid->count(); ++i) {
        QListWidgetItem *tile = grid->item(i);
        if (tile->data(Vorn::FolderTileRole).toBool() && tile->data(Vorn::FolderRole).toString() == folder)
            return tile;
    }
    return nullptr;
}

QString libraryMoreRowFolder(Vorn::UserLibraryStore *store, const QString &id)
{
    for (const Vorn::UserLibraryStore::AssetRow &row : store->listAssets()) {
        if (row.id == id)
            return row.folderPath;
    }
    return QStringLiteral("<missing>");
}

// Right-clicks the tile and clicks the entry of its menu; the entries offered
// are handed back.
QStringList libraryMoreItemMenu(LibraryDriver &library, QListWidgetItem *tile, const QString &entry)
{
    QListWidget *grid = library.panel()->grid();
    grid->scrollToItem(tile);
    const QPoint at = grid->visualItemRect(tile).center();
    QStringList offered;
    auto *poll = new QTimer(grid);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, entry, &offered] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll->stop();
        poll->deleteLater();
        for (QAction *action : menu->actions())
            offered.append(action->text());
        for (QAction *action : menu->actions()) {
            if (action->text() == entry) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        menu->close();
    });
    poll->start(20);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid->viewport(), &menuEvent);
    library.driver.settle();
    return offered;
}

// Stands in for the desktop's mail program.
class LibraryMoreMailCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// A tile dragged with the mouse: while the pointer is over a folder tile of
// the item's own source that tile is marked (in the model and on the screen);
// released there, the item moves into the folder in the library database.
TEST(MainWindowLibraryMore, AFolderUnderADragIsMarkedAndTakesTheItem)
{
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    library.panel()->resize(library.panel()->width(), 600);
    ASSERT_TRUE(library.store()->createFolder(QStringLiteral("Props")));
    ASSERT_TRUE(libraryMoreRow(library.store(), QStringLiteral("riser"), QStringLiteral("Riser"), 1));
    library.panel()->invalidateUserLibraryCache();
    library.open(QStringLiteral("global"));
    VORN_ASSERT_SOON(library.tiles() == QStringList{QStringLiteral("Riser")});
    QListWidget *grid = library.panel()->grid();
    QListWidgetItem *folderTile = libraryMoreFolderTile(grid, QStringLiteral("Props"));
    ASSERT_NE(folderTile, nullptr);
    const QRect folderRect = grid->visualItemRect(folderTile);
    const QImage before = grid->viewport()->grab().toImage();

    bool marked = false;
    QImage during;
    ASSERT_TRUE(library.dragTile(QStringLiteral("Riser"), grid->viewport(), folderRect.center(), [&] {
        QListWidgetItem *tile = libraryMoreFolderTile(grid, QStringLiteral("Props"));
        if (!tile || !tile->data(Vorn::DropHighlightRole).toBool())
            return false;
        marked = true;
        grid->viewport()->repaint();
        during = grid->viewport()->grab().toImage();
        return true;
    }));
    EXPECT_TRUE(marked) << "the folder tile under the pointer was never marked";

    // The mark shows: the folder tile's pixels changed while it was marked.
    ASSERT_FALSE(during.isNull());
    int changed = 0;
    const qreal ratio = during.devicePixelRatio();
    for (int y = folderRect.top() + 2; y < folderRect.bottom() - 2; y += 3) {
        for (int x = folderRect.left() + 2; x < folderRect.right() - 2; x += 3) {
            const QPoint p(qRound(x * ratio), qRound(y * ratio));
            if (before.pixelColor(p) != during.pixelColor(p))
                ++changed;
        }
    }
    EXPECT_GT(changed, 20);

    VORN_ASSERT_SOON(libraryMoreRowFolder(library.store(), QStringLiteral("riser")) == QStringLiteral("Props"));
    // Nothing stays marked once the drag is over.
    library.driver.settle();
    for (int i = 0; i < grid->count(); ++i)
        EXPECT_FALSE(grid->item(i)->data(Vorn::DropHighlightRole).toBool());
}

// A catalog item that is not on the machine yet is followed by a picture of
// its tile while it is dragged (its download, here refused by the server,
// gives no outline to draw instead); the picture goes when the drag ends.
TEST(MainWindowLibraryMore, ADownloadingCatalogItemIsFollowedByItsTile)
{
    AppTest::app();
    CatalogTestServer server;
    ASSERT_NE(server.port(), 0);
    const QJsonObject entry{{"id", "truss-x"},
                            {"name", "Truss X"},
                            {"type", "2d-object"},
                            {"folder", "Catalog"},
                            {"modifiedAt", 1700000000.0},
                            {"payload", QJsonObject{{"sha256", QString(64, QLatin1Char('0'))},
                                                    {"size", 10},
                                                    {"url", "assets/truss-x/p.bin"}}}};
    server.route("/catalog/manifest.json",
                 QJsonDocument(QJsonObject{{"version", 3}, {"assets", QJsonArray{entry}}}).toJson());
    server.route("/catalog/assets/truss-x/p.bin", QByteArrayLiteral("not here"), 404);
    QSettings().setValue(QStringLiteral("Library/catalogUrl"),
                         QStringLiteral("http://127.0.0.1:%1/catalog/").arg(server.port()));
    QSettings().setValue(QStringLiteral("Library/catalogKey"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    Vorn::LibrarySource *catalog = library.panel()->sourceById(QStringLiteral("vorn-library"));
    ASSERT_NE(catalog, nullptr);
    VORN_ASSERT_SOON(catalog->items(QStringLiteral("Catalog")).size() == 1);
    VORN_ASSERT_SOON(library.panel()->findTreeFolder(QStringLiteral("vorn-library"), QStringLiteral("Catalog")));
    library.open(QStringLiteral("vorn-library"), QStringLiteral("Catalog"));
    VORN_ASSERT_SOON(library.tile(QStringLiteral("Truss X")));
    QListWidget *grid = library.panel()->grid();
    const QPoint target(grid->viewport()->width() / 2, grid->viewport()->height() - 10);
    const QPoint cursor = grid->viewport()->mapToGlobal(target);
    // Shown, its download asked for and refused, centred on the pointer
    // (within rounding).
    ASSERT_TRUE(library.dragTile(QStringLiteral("Truss X"), grid->viewport(), target, [&] {
        QLabel *ghost = library.panel()->dragGhost();
        return ghost && ghost->isVisible() && server.count("/catalog/assets/truss-x/p.bin") > 0
               && (ghost->geometry().center() - cursor).manhattanLength() <= 2;
    }));
    EXPECT_FALSE(library.panel()->dragGhost()->isVisible());
}

// A search of every source that finds little in the catalog ends with a
// request tile; a click and a double-click on it open one mail to the
// library with the search text.
TEST(MainWindowLibraryMore, TheRequestTileMailsOneRequest)
{
    AppTest::app();
    CatalogTestServer server;
    ASSERT_NE(server.port(), 0);
    server.route("/catalog/manifest.json", QByteArrayLiteral("{\"version\":3,\"assets\":[]}"));
    QSettings().setValue(QStringLiteral("Library/catalogUrl"),
                         QStringLiteral("http://127.0.0.1:%1/catalog/").arg(server.port()));
    QSettings().setValue(QStringLiteral("Library/catalogKey"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    LibraryMoreMailCatcher mail;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
    {
        LibraryDriver library;
        ASSERT_TRUE(library.start());
        library.open(QStringLiteral("global"));
        QComboBox *scope = library.panel()->scopeBox();
        scope->setCurrentIndex(scope->findData(int(LibraryPanel::AllSources)));
        library.search(QStringLiteral("zebra stand"));
        QListWidget *grid = library.panel()->grid();
        QListWidgetItem *request = nullptr;
        VORN_ASSERT_SOON((request = grid->count() ? grid->item(grid->count() - 1) : nullptr)
                         && request->data(Vorn::RequestTileRole).toBool());
        // A source that answers late (the catalog) fills the grid again; let
        // that happen before the tile is clicked, then take the tile anew.
        library.driver.settle();
        request = grid->count() ? grid->item(grid->count() - 1) : nullptr;
        ASSERT_TRUE(request && request->data(Vorn::RequestTileRole).toBool());
        EXPECT_EQ(request->text(), QStringLiteral("Request \u201czebra stand\u201d"));
        const QPoint at = grid->visualItemRect(request).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        library.driver.settle();
        ASSERT_EQ(mail.urls.size(), 1);
        const QUrl url = mail.urls.first();
        EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
        const QUrlQuery query(url);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Missing Asset"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                  QStringLiteral("I searched for \"zebra stand\" in the library but couldn't find what I was "
                                 "expecting. I was trying to find: "));
        request = grid->count() ? grid->item(grid->count() - 1) : nullptr;
        ASSERT_TRUE(request);
        EXPECT_FALSE(request->flags() & Qt::ItemIsSelectable);
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QSettings().remove(QStringLiteral("Library/catalogUrl"));
    QSettings().remove(QStringLiteral("Library/catalogKey"));
}

// While the catalog's local copy is being edited, user-library items are
// copied into it from their menu, one or several at a time.
TEST(MainWindowLibraryMore, AddToVornLibraryCopiesUserLibraryRows)
{
    AppTest::app();
    CatalogTestServer server;
    ASSERT_NE(server.port(), 0);
    server.route("/catalog/manifest.json", QByteArrayLiteral("{\"version\":3,\"assets\":[]}"));
    QSettings().setValue(QStringLiteral("Library/catalogUrl"),
                         QStringLiteral("http://127.0.0.1:%1/catalog/").arg(server.port()));
    QSettings().setValue(QStringLiteral("Library/catalogKey"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    {
        LibraryDriver library;
        ASSERT_TRUE(library.start());
        auto *catalog = qobject_cast<Vorn::CloudCatalogSource *>(library.panel()->sourceById(QStringLiteral("vorn-library")));
        ASSERT_NE(catalog, nullptr);
        ASSERT_TRUE(libraryMoreRow(library.store(), QStringLiteral("deck-a"), QStringLiteral("Deck A"), 1));
        ASSERT_TRUE(libraryMoreRow(library.store(), QStringLiteral("deck-b"), QStringLiteral("Deck B"), 2));
        library.panel()->invalidateUserLibraryCache();
        library.open(QStringLiteral("global"));
        VORN_ASSERT_SOON(library.tiles() == (QStringList{QStringLiteral("Deck A"), QStringLiteral("Deck B")}));
        // Not offered while the catalog is only read.
        EXPECT_FALSE(libraryMoreItemMenu(library, library.tile(QStringLiteral("Deck A")), QString())
                         .contains(QStringLiteral("Add to Vorn Library")));
        catalog->setLocalEditing(true);
        library.driver.settle();
        library.open(QStringLiteral("global"));
        VORN_ASSERT_SOON(library.tile(QStringLiteral("Deck A")));
        library.clickTile(QStringLiteral("Deck A"));
        library.clickTile(QStringLiteral("Deck B"), Qt::ControlModifier);
        const QStringList offered =
            libraryMoreItemMenu(library, library.tile(QStringLiteral("Deck A")), QStringLiteral("Add 2 to Vorn Library"));
        EXPECT_TRUE(offered.contains(QStringLiteral("Add 2 to Vorn Library"))) << offered.join(u'|').toStdString();
        QStringList copied;
        for (const Vorn::LibraryItem &item : library.panel()->allItemsOf(catalog))
            copied.append(item.name);
        copied.sort();
        EXPECT_EQ(copied, (QStringList{QStringLiteral("Deck A"), QStringLiteral("Deck B")}));
        catalog->setLocalEditing(false);
    }
    QSettings().remove(QStringLiteral("Library/catalogUrl"));
    QSettings().remove(QStringLiteral("Library/catalogKey"));
}

// An asset taken from the user library is drawn again from its row in one
// step, the menu telling when the row is newer; a row that is gone says so
// and changes nothing.
TEST(MainWindowLibraryMore, RefreshFromSourceRedrawsTheAssetFromItsRow)
{
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    Vorn::Document *document = library.document();
    Vorn::Asset *riser = libraryMoreAsset(document, QStringLiteral("Riser"), 1);
    ASSERT_TRUE(libraryMoreRow(library.store(), QStringLiteral("riser"), QStringLiteral("Riser"), 3));
    // Taken from the row long before its last change.
    document->openTransaction(QStringLiteral("Origin"));
    riser->originRefAttribute().set(QString::fromUtf8(
        QJsonDocument(QJsonObject{{"kind", "userlib"}, {"itemId", "riser"}, {"mtime", 1}}).toJson(QJsonDocument::Compact)));
    document->commitTransaction();
    library.open(QStringLiteral("document"));
    VORN_ASSERT_SOON(library.tile(QStringLiteral("Riser")));

    const int before = library.steps();
    bool complained = false;
    const QPointer<QTimer> watch = AppTest::answerMessageBox(QStringLiteral("OK"), &complained);
    const QStringList offered =
        libraryMoreItemMenu(library, library.tile(QStringLiteral("Riser")), QStringLiteral("Refresh from Source  (origin updated)"));
    AppTest::endWatch(watch);
    EXPECT_FALSE(complained);
    EXPECT_TRUE(offered.contains(QStringLiteral("Refresh from Source  (origin updated)"))) << offered.join(u'|').toStdString();
    VORN_ASSERT_SOON(riser->childObjectsAttribute().size() == 3);
    EXPECT_EQ(library.steps(), before + 1);
    document->undo();
    EXPECT_EQ(riser->childObjectsAttribute().size(), 1);

    // The row is gone: told, nothing changed.
    ASSERT_TRUE(library.store()->deleteAsset(QStringLiteral("riser")));
    bool seen = false;
    QString title;
    QString text;
    AppTest::answerMessageBox(QStringLiteral("OK"), &seen, &title, &text);
    libraryMoreItemMenu(library, library.tile(QStringLiteral("Riser")), QStringLiteral("Refresh from Source"));
    VORN_ASSERT_SOON(seen);
    EXPECT_EQ(title, QStringLiteral("Refresh Failed"));
    EXPECT_EQ(text, QStringLiteral("The original source could not be read (moved or deleted?)."));
    EXPECT_EQ(riser->childObjectsAttribute().size(), 1);
    EXPECT_EQ(library.steps(), before);

    // An asset made in the drawing has no source to refresh from.
    libraryMoreAsset(document, QStringLiteral("Lectern"));
    VORN_ASSERT_SOON(library.tile(QStringLiteral("Lectern")));
    const QStringList plain = libraryMoreItemMenu(library, library.tile(QStringLiteral("Lectern")), QString());
    EXPECT_FALSE(plain.filter(QStringLiteral("Refresh from Source")).size()) << plain.join(u'|').toStdString();
}

// Selected tiles stay selected when a source's change fills the grid anew.
TEST(MainWindowLibraryMore, AMultiSelectionOutlivesARefill)
{
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    Vorn::Document *document = library.document();
    libraryMoreAsset(document, QStringLiteral("Alpha"));
    libraryMoreAsset(document, QStringLiteral("Beta"));
    libraryMoreAsset(document, QStringLiteral("Gamma"));
    library.open(QStringLiteral("document"));
    VORN_ASSERT_SOON(library.tiles().size() == 3);
    library.clickTile(QStringLiteral("Alpha"));
    library.clickTile(QStringLiteral("Gamma"), Qt::ControlModifier);
    const int populations = library.panel()->rebuildCount();
    // Another asset comes: the grid is filled anew.
    libraryMoreAsset(document, QStringLiteral("Delta"));
    VORN_ASSERT_SOON(library.tiles().size() == 4);
    EXPECT_GT(library.panel()->rebuildCount(), populations);
    QStringList selected;
    for (const QListWidgetItem *tile : library.panel()->selectedItems())
        selected.append(tile->text());
    selected.sort();
    EXPECT_EQ(selected, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
    EXPECT_EQ(library.panel()->countLabel()->text(), QStringLiteral("4 items (2 selected)"));
}

// A picture imported while the dock shows a folder of the drawing's library
// lands in that folder; shown at the root, it stays at the root.
TEST(MainWindowLibraryMore, AnImportedPictureLandsInTheFolderShown)
{
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(QColor(200, 40, 40));
    const QString path = dir.filePath(QStringLiteral("backdrop.png"));
    ASSERT_TRUE(picture.save(path));
    LibraryDriver library;
    ASSERT_TRUE(library.start());
    ASSERT_TRUE(library.panel()->documentSource()->createFolder(QStringLiteral("Pictures")));
    VORN_ASSERT_SOON(library.panel()->findTreeFolder(QStringLiteral("document"), QStringLiteral("Pictures")));
    library.open(QStringLiteral("document"), QStringLiteral("Pictures"));
    bool seen = false;
    AppTest::answerFileDialog(path, &seen);
    ASSERT_TRUE(library.driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Import"), QStringLiteral("Image")}));
    VORN_ASSERT_SOON(seen && library.tiles().size() == 1);

    // Shown at the root, the next one stays at the root.
    library.open(QStringLiteral("document"));
    const QStringList rootTiles = library.tiles();
    const QString second = dir.filePath(QStringLiteral("floor.png"));
    ASSERT_TRUE(picture.save(second));
    AppTest::answerFileDialog(second, &seen);
    ASSERT_TRUE(library.driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Import"), QStringLiteral("Image")}));
    VORN_ASSERT_SOON(seen && library.tiles().size() == rootTiles.size() + 1);
    library.open(QStringLiteral("document"), QStringLiteral("Pictures"));
    EXPECT_EQ(library.tiles().size(), 1);
}

// Tools > Edit Asset in Window opens the selected actor's asset in a window
// of its own, where a drawing tool adds to the asset itself: one step of the
// drawing, undone from the main window and redone from the editor. Without an actor selected it says
// what to select; New Title Block Part makes an empty part and opens it.
TEST(MainWindowLibraryMore, AssetsAreEditedInTheAssetEditorWindow)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    Vorn::Document *document = driver.document();

    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Tools"), QStringLiteral("Edit Asset in Window")}));
    EXPECT_EQ(driver.window->statusOverlay()->shownText(),
              QStringLiteral("Select a placed asset (Actor) to edit it in a window."));
    EXPECT_EQ(driver.window->assetEditor(), nullptr);

    Vorn::Asset *riser = libraryMoreAsset(document, QStringLiteral("Riser"));
    document->openTransaction(QStringLiteral("Place"));
    auto *actor = document->createObject<Vorn::Actor>();
    actor->assetDefLink().set(riser);
    document->commitTransaction();
    driver.settle();
    driver.view()->zoomToRect(QRectF(-1000, -1000, 2500, 2300), 0.05);
    driver.settle();
    driver.click(driver.pixel(QPointF(250, 150)));
    ASSERT_EQ(driver.view()->selectedObjects(), QList<Vorn::DocumentObject *>{actor});

    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Tools"), QStringLiteral("Edit Asset in Window")}));
    Vorn::AssetEditorWindow *editor = driver.window->assetEditor();
    ASSERT_NE(editor, nullptr);
    VORN_ASSERT_SOON(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Asset Editor \u2014 Riser"));
    Vorn::Canvas2DView *canvas = editor->canvasPanel()->view();
    EXPECT_EQ(canvas->editedAsset(), riser);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    QWindow *canvasWindow = canvas->renderWindow();
    ASSERT_TRUE(AppTest::waitForCanvasFrame(canvasWindow));

    // The Rectangle tool of the editor, dragged across its canvas.
    QToolButton *rectangle = nullptr;
    for (auto *panel : editor->findChildren<Vorn::ToolSelectionPanel *>()) {
        for (QToolButton *button : panel->toolButtons()) {
            if (button->text() == QStringLiteral("Rectangle"))
                rectangle = button;
        }
    }
    ASSERT_NE(rectangle, nullptr);
    QTest::mouseClick(rectangle, Qt::LeftButton);
    VORN_ASSERT_SOON(editor->drawingToolSet()->activeTool()
                     && editor->drawingToolSet()->activeTool()->text() == QStringLiteral("Rectangle"));
    const int before = int(document->undoTexts().size());
    const QPoint a(canvasWindow->width() / 4, canvasWindow->height() / 4);
    const QPoint b(canvasWindow->width() / 2, canvasWindow->height() / 2);
    QTest::mousePress(canvasWindow, Qt::LeftButton, {}, a);
    for (int i = 1; i <= 10; ++i) {
        const QPoint p = a + (b - a) * i / 10;
        QMouseEvent move(QEvent::MouseMove, p, canvasWindow->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvasWindow, &move);
    }
    QTest::mouseRelease(canvasWindow, Qt::LeftButton, {}, b, 230);
    VORN_ASSERT_SOON(riser->childObjectsAttribute().size() == 2);
    // The tool's step, then the move of what it drew into the asset.
    EXPECT_EQ(document->undoTexts().mid(before),
              (QStringList{QStringLiteral("Draw Rectangle"), QStringLiteral("Add to Asset")}));
    // Undone from the main window.
    driver.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(riser->childObjectsAttribute().size(), 1);
    // And redone from the editor's own keys.
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(riser->childObjectsAttribute().size(), 2);

    // A new part: one step, named, marked as a title block part, opened.
    const int steps = int(document->undoTexts().size());
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Tools"), QStringLiteral("New Title Block Part")}));
    ASSERT_EQ(int(document->undoTexts().size()), steps + 1);
    EXPECT_EQ(document->undoText(), QStringLiteral("New Title Block Part"));
    VORN_ASSERT_SOON(editor->windowTitle() == QStringLiteral("Asset Editor \u2014 Title Block Part"));
    Vorn::Asset *part = editor->asset();
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->isTitleBlockPartAttribute().get());
    EXPECT_EQ(canvas->editedAsset(), part);
    EXPECT_TRUE(driver.window->library()->documentSource()->findAsset(part->id().toString()));

    // Deleting the edited asset hides the window; a new drawing lets go of it.
    document->undo();
    VORN_EXPECT_SOON(!editor->isVisible());
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("New")}));
    EXPECT_NE(driver.document(), document);
    EXPECT_EQ(editor->document(), nullptr);
}

#include "MainWindowLibraryMoreTest.moc"
