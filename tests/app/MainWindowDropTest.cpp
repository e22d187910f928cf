// Files dropped from the operating system onto the main window, delivered as
// the platform delivers them (drag enter, move and drop on the window): a
// project file (its suffix in capitals) opens in a tab; an image dropped on
// the canvas becomes an image asset of the drawing; with an unsupported file
// beside an image, the image is imported and the other named in the status
// bar; an unsupported file alone is not taken (the widgets see the drag); a
// broken project file shows "Open Failed". The router's suffix routing and
// drop point are checked on their own too.

#include "MainWindowDriver.h"
#include "ProjectFileSupport.h"

#include "app/FileDropRouter.h"
#include "store/DocumentStore.h"
#include "ui/kit/StatusOverlay.h"

#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

// Drags the files over the point of the window's canvas and drops them; whether
// the window took the drag.
bool mainWindowDropFiles(AppTest::MainWindowDriver &driver, const QStringList &files, const QPoint &canvasPoint)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls.append(QUrl::fromLocalFile(file));
    data.setUrls(urls);
    QWindow *window = driver.window->windowHandle();
    const QPoint at = driver.view()->mapTo(driver.window.get(), canvasPoint);
    const QPlatformDragQtResponse entered =
        QWindowSystemInterface::handleDrag(window, &data, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
    if (!entered.isAccepted()) {
        QWindowSystemInterface::handleDrag(window, nullptr, at, Qt::CopyAction, Qt::NoButton, Qt::NoModifier);
        return false;
    }
    QWindowSystemInterface::handleDrop(window, &data, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
    AppTest::handlePostedEvents(); // the handlers run from queued calls
    return true;
}

int mainWindowDropAssetCount(AppTest::MainWindowDriver &driver)
{
    return int(driver.window->activeDocumentStore()->assetStore().assetIds().size());
}

} // namespace

TEST(MainWindowDrop, ProjectsOpenImagesImportOthersAreNamed)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("Plan.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(project, 7));
    const QString photo = folder.filePath(QStringLiteral("photo.png"));
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(photo));
    const QString notes = folder.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(AppTest::writeFile(notes, "notes"));
    const QPoint middle(driver.view()->width() / 2, driver.view()->height() / 2);

    ASSERT_TRUE(mainWindowDropFiles(driver, {project}, middle));
    VORN_ASSERT_SOON(driver.window->activeSessionFilePath() == project);

    const int assets = mainWindowDropAssetCount(driver);
    ASSERT_TRUE(mainWindowDropFiles(driver, {photo}, middle));
    VORN_ASSERT_SOON(mainWindowDropAssetCount(driver) == assets + 1);
    EXPECT_EQ(driver.window->activeSessionFilePath(), project);

    ASSERT_TRUE(mainWindowDropFiles(driver, {notes, photo}, middle));
    VORN_ASSERT_SOON(mainWindowDropAssetCount(driver) == assets + 2);
    EXPECT_EQ(driver.window->statusOverlay()->shownText(),
              QStringLiteral("Can't open notes.txt \u2014 unsupported file type."));

    driver.window->statusOverlay()->showReady();
    EXPECT_FALSE(mainWindowDropFiles(driver, {notes}, middle)); // refused as it entered
    AppTest::handlePostedEvents();
    EXPECT_EQ(driver.window->statusOverlay()->shownKind(), int(Vorn::StatusOverlay::Ready));

    const QString broken = folder.filePath(QStringLiteral("Broken.vorn"));
    ASSERT_TRUE(AppTest::writeFile(broken, "not a drawing"));
    bool seen = false;
    QString title;
    AppTest::answerMessageBox(QStringLiteral("OK"), &seen, &title);
    ASSERT_TRUE(mainWindowDropFiles(driver, {broken}, middle));
    VORN_ASSERT_SOON(seen);
    EXPECT_EQ(title, QStringLiteral("Open Failed"));
    EXPECT_EQ(driver.window->activeSessionFilePath(), project);
}

TEST(FileDropRouter, RoutesBySuffixWithTheDropPoint)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    QTemporaryDir folder;
    const auto touch = [&folder](const QString &name) {
        EXPECT_TRUE(AppTest::writeFile(folder.filePath(name), QByteArray()));
        return folder.filePath(name);
    };
    const QString dwg = touch(QStringLiteral("site.DWG"));
    const QString png = touch(QStringLiteral("photo.png"));
    const QString txt = touch(QStringLiteral("notes.txt"));
    const QString plain = touch(QStringLiteral("README"));
    QDir().mkpath(folder.filePath(QStringLiteral("folder.png")));

    QWidget target;
    Vorn::FileDropRouter router(&target);
    QStringList calls;
    router.addHandler({QStringLiteral("import"), {QStringLiteral("DWG")},
                       [&calls](const QList<QString> &files, const Vorn::FileDropTarget &at) {
                           calls.append(QStringLiteral("import:%1:%2").arg(files.size()).arg(at.hasWorld));
                       }});
    router.addHandler({QStringLiteral("image"), {QStringLiteral("png")},
                       [&calls](const QList<QString> &files, const Vorn::FileDropTarget &) {
                           calls.append(QStringLiteral("image:%1").arg(files.size()));
                       }});
    QStringList unhandled;
    QObject::connect(&router, &Vorn::FileDropRouter::unhandledFiles,
                     [&unhandled](const QStringList &files) { unhandled = files; });

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dwg), QUrl::fromLocalFile(png), QUrl::fromLocalFile(txt),
                  QUrl::fromLocalFile(plain), QUrl::fromLocalFile(folder.filePath(QStringLiteral("folder.png"))),
                  QUrl(QStringLiteral("https://example.com/x.png")), QUrl::fromLocalFile(dwg)});
    const QStringList files = Vorn::FileDropRouter::localFiles(&data);
    EXPECT_EQ(files, (QStringList{dwg, png, txt, plain, dwg}));

    // Over the canvas the drop point is in document coordinates.
    const QPoint pixel(driver.view()->width() / 4, driver.view()->height() / 3);
    const Vorn::FileDropTarget onCanvas = Vorn::FileDropRouter::targetAt(
        driver.window->windowHandle(), QPointF(driver.view()->mapTo(driver.window.get(), pixel)));
    ASSERT_TRUE(onCanvas.hasWorld);
    EXPECT_LT(QLineF(onCanvas.world, driver.world(pixel)).length(), 1e-6);
    router.dispatch(files, onCanvas);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("import:2:1"), QStringLiteral("image:1")}));
    EXPECT_EQ(unhandled, (QStringList{txt, plain}));

    // Over a panel there is none.
    QWidget *panel = driver.window->basicTools();
    const Vorn::FileDropTarget onPanel = Vorn::FileDropRouter::targetAt(
        driver.window->windowHandle(), QPointF(panel->mapTo(driver.window.get(), panel->rect().center())));
    EXPECT_FALSE(onPanel.hasWorld);
}
