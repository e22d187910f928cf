// Screenshots for the README, in the Dark and the Light theme: the real main
// window with a small drawing, the splash, the welcome dialog and the Save As
// dialog over a folder of drawings. Run by scripts/screenshots.sh (under Xvfb)
// with VORN_SCREENSHOT_DIR naming the folder; not tests of ctest's.

#include "MainWindowDriver.h"
#include "ProjectFileSupport.h"

#include "app/DisclaimerDialog.h"
#include "app/SplashScreen.h"
#include "scene/data/SceneObject2D.h"
#include "ui/kit/ThemeManager.h"
#include "ui/panels/LastDirectoryManager.h"
#include "ui/panels/ToolboxPanel.h"

#include <QDir>
#include <QScreen>
#include <QStandardPaths>
#include <QTreeView>

namespace {

// Draws a small stage plan with the tools as a user would: a stage, two wings,
// a front edge, and colours them (as the attributes panel will).
void screenshotsDraw(AppTest::MainWindowDriver &driver)
{
    const int w = driver.view()->width();
    const int h = driver.view()->height();
    const auto at = [w, h](int x, int y) { return QPoint(w * x / 100, h * y / 100); };
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Rectangle")));
    driver.slowDrag(at(30, 25), at(70, 60));
    driver.slowDrag(at(18, 30), at(28, 60));
    driver.slowDrag(at(72, 30), at(82, 60));
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Line")));
    driver.click(at(22, 72));
    driver.click(at(78, 72));
    driver.click(at(50, 60));
    driver.click(at(50, 88));
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Circle")));
    driver.slowDrag(at(50, 42), at(54, 42));
    Vorn::Document *doc = driver.document();
    doc->openTransaction(QStringLiteral("Colours"));
    const QList<QRgb> strokes = {qRgb(52, 130, 220), qRgb(230, 150, 40), qRgb(230, 150, 40), qRgb(200, 60, 60),
                                 qRgb(120, 120, 120), qRgb(60, 180, 110)};
    int i = 0;
    for (const auto &object : doc->objects()) {
        auto *shape = qobject_cast<Vorn::SceneObject2D *>(object.get());
        if (!shape)
            continue;
        const QRgb colour = strokes.value(i++ % strokes.size());
        shape->strokeFill().strokeColor.set(qint32(colour));
        shape->strokeFill().fillColor.set(qint32(colour));
        shape->strokeFill().fillOpacity.set(0.25);
    }
    doc->commitTransaction();
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    driver.click(at(30, 40));
}

QString screenshotsFolder()
{
    const QString folder = qEnvironmentVariable("VORN_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

QString screenshotsPath(const QString &folder, const char *screen, const char *theme)
{
    return folder + QStringLiteral("/%1-%2.png").arg(QString::fromLatin1(screen), QString::fromLatin1(theme).toLower());
}

// The window as it is on the screen, painted afresh first (a repaint reaches
// the display before the grab asks for it).
QImage screenshotsGrab(QWidget *window)
{
    window->repaint();
    const QRect frame = window->frameGeometry();
    return window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
}

// The drawings folder in Documents as a user keeps it: a sub-folder and a
// few real projects of different sizes.
QString screenshotsFillFolder()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Vorn Mirlow");
    QDir(folder).mkpath(QStringLiteral("Archive"));
    const char *const names[] = {"Festival main stage.VORN", "Theatre rig, spring tour.VORN", "Ballroom gala.VORN"};
    int lines = 400;
    for (const char *name : names) {
        EXPECT_TRUE(AppTest::writeProjectFile(QDir(folder).filePath(QString::fromUtf8(name)), lines));
        lines *= 3;
    }
    return folder;
}

} // namespace

TEST(Screenshots, DISABLED_StartupWindowsInBothThemes)
{
    const QString folder = screenshotsFolder();
    ASSERT_FALSE(folder.isEmpty()) << "set VORN_SCREENSHOT_DIR";
    AppTest::app();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorn Mirlow"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORN_APP_VERSION));
    const QString drawings = screenshotsFillFolder();
    for (const char *theme : {"Dark", "Light"}) {
        AppTest::theme(theme);

        // The splash as the start-up shows it, part way through; its rounded
        // corners stay transparent.
        {
            Vorn::SplashScreen splash;
            splash.showCentered();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
            splash.setStatus(QStringLiteral("Preparing your workspace\u2026"));
            splash.setProgress(0.45);
            const QString path = screenshotsPath(folder, "splash", theme);
            ASSERT_TRUE(splash.grab().save(path)) << path.toStdString();
        }

        {
            Vorn::DisclaimerDialog welcome;
            welcome.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&welcome));
            const QString path = screenshotsPath(folder, "welcome", theme);
            ASSERT_TRUE(screenshotsGrab(&welcome).save(path)) << path.toStdString();
        }

        // File > Save As on a new drawing, once the folder is listed.
        AppTest::MainWindowDriver driver;
        ASSERT_TRUE(driver.startWithNewDocument());
        Vorn::LastDirectoryManager::instance().remember(QStringLiteral("SaveProject"), drawings);
        bool seen = false;
        QImage shot;
        AppTest::whenModal(
            [&shot](QWidget *modal) {
                (void)QTest::qWaitForWindowExposed(modal);
                auto *list = modal->findChild<QTreeView *>(QStringLiteral("treeView"));
                // Listed with the sizes and types a worker thread reads, and
                // sorted (the folder first, then the names in order).
                if (list) {
                    (void)QTest::qWaitFor([list] {
                        const QModelIndex root = list->rootIndex();
                        if (list->model()->rowCount(root) < 4)
                            return false;
                        QStringList names;
                        for (int row = 0; row < 4; ++row) {
                            if (list->model()->index(row, 2, root).data().toString().isEmpty())
                                return false;
                            names.append(list->model()->index(row, 0, root).data().toString());
                        }
                        QStringList sorted = names.mid(1);
                        sorted.sort(Qt::CaseInsensitive);
                        return names.first() == QLatin1String("Archive") && names.mid(1) == sorted;
                    });
                }
                shot = screenshotsGrab(modal);
                modal->close();
            },
            &seen);
        ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Save As")}));
        VORN_ASSERT_SOON(seen);
        const QString path = screenshotsPath(folder, "save-dialog", theme);
        ASSERT_TRUE(shot.save(path)) << path.toStdString();
        driver.window->close();
    }
}

TEST(Screenshots, DISABLED_MainWindowInBothThemes)
{
    const QString folder = qEnvironmentVariable("VORN_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "set VORN_SCREENSHOT_DIR";
    QDir().mkpath(folder);
    AppTest::app();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorn Mirlow"));
    for (const char *theme : {"Dark", "Light"}) {
        AppTest::MainWindowDriver driver;
        driver.themeName = theme;
        ASSERT_TRUE(driver.start());
        VORN_ASSERT_SOON(driver.window->toolbox()->isVisible()); // the default layout is laid
        screenshotsDraw(driver);
        driver.settle();
        const QRect frame = driver.window->frameGeometry();
        const QImage shot =
            driver.window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
        const QString path = folder + QStringLiteral("/main-window-%1.png").arg(QString::fromLatin1(theme).toLower());
        ASSERT_TRUE(shot.save(path)) << path.toStdString();
        driver.window->close();
    }
}

// What a new user sees first: on a new profile, a rectangle dragged with the
// Rectangle tool and a line clicked with the Line tool, untouched defaults,
// nothing selected.
TEST(Screenshots, DISABLED_FirstDrawingInBothThemes)
{
    const QString folder = screenshotsFolder();
    ASSERT_FALSE(folder.isEmpty()) << "set VORN_SCREENSHOT_DIR";
    AppTest::app();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorn Mirlow"));
    for (const char *theme : {"Dark", "Light"}) {
        AppTest::MainWindowDriver driver;
        driver.themeName = theme;
        ASSERT_TRUE(driver.start());
        VORN_ASSERT_SOON(driver.window->toolbox()->isVisible());
        const int w = driver.view()->width();
        const int h = driver.view()->height();
        const auto at = [w, h](int x, int y) { return QPoint(w * x / 100, h * y / 100); };
        ASSERT_TRUE(driver.clickTool(QStringLiteral("Rectangle")));
        driver.slowDrag(at(25, 25), at(55, 65));
        ASSERT_TRUE(driver.clickTool(QStringLiteral("Line")));
        driver.click(at(62, 30));
        driver.click(at(85, 70));
        ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
        driver.click(at(90, 15));
        ASSERT_TRUE(driver.view()->selectedObjects().isEmpty());
        (void)driver.grabCanvas(); // the frame with nothing selected is on the screen
        const QString path = screenshotsPath(folder, "first-drawing", theme);
        ASSERT_TRUE(screenshotsGrab(driver.window.get()).save(path)) << path.toStdString();
        driver.window->close();
    }
}
