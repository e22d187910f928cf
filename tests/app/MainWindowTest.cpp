// Main window: the registered object types, opening a real project file (with
// the load reported through the hook before the window is shown), failures
// that only show "Open Failed" when asked to, ready emitted once, the last
// drawing and recent files saved when the window closes, and a title that
// names the file first and the product once, on the system's window too.

#include "AppTestSupport.h"
#include "CanvasFrames.h"
#include "ProjectFileSupport.h"
#include "app/MainWindow.h"
#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/CanvasRenderWindow.h"
#include "view3d/Canvas2DPanel.h"
#include "ui/kit/FramelessTitleBar.h"
#include "ui/kit/StatusOverlay.h"
#include "ui/kit/StatusProgressBar.h"
#include "app/ObjectTypeRegistration.h"
#include "scene/data/DocumentObjectFactory.h"
#include "app/services/AppSettings.h"
#include "scene/data/DocumentObject.h"

#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ObjectTypeRegistration, ModelTypesByName)
{
    AppTest::app();
    Vorn::registerProgramObjectTypes();
    const QStringList types = Vorn::DocumentObjectFactory::registeredTypes();
    QStringList sorted = types;
    sorted.sort();
    EXPECT_EQ(types, sorted);
    for (const char *name : {"Actor", "ObjectType", "LineObject", "SceneGroup", "Viewport", "TitleBlockLayout",
                             "HoistObject", "DataTagInstance", "ComputedGeometryObject", "SceneObject2D3D"})
        EXPECT_TRUE(types.contains(QLatin1String(name))) << name;
    std::unique_ptr<Vorn::DocumentObject> alias(Vorn::DocumentObjectFactory::create(QStringLiteral("SceneObject2D3D")));
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->typeName(), QStringLiteral("ComputedGeometryObject"));
    EXPECT_EQ(Vorn::DocumentObjectFactory::create(QStringLiteral("lineobject")), nullptr);
}

TEST(MainWindow, OpensProjectFilesAndReportsTheLoad)
{
    AppTest::app();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Hall.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(path, 120));

    Vorn::MainWindow window;
    QList<double> fractions;
    window.loadProgressHook = [&fractions](double fraction, const QString &) { fractions.append(fraction); };
    ASSERT_TRUE(window.openFile(path, true));
    EXPECT_EQ(window.activeSessionFilePath(), path);
    // The lines, the model container, a sheet with its container and the
    // organisation defaults.
    EXPECT_GE(window.document()->objects().size(), 120u);
    ASSERT_FALSE(fractions.isEmpty());
    for (double f : fractions) {
        EXPECT_GE(f, 0.0);
        EXPECT_LE(f, 1.0);
    }
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Hall.VORN")));
    EXPECT_TRUE(window.openFile(path, true)); // already open
    EXPECT_EQ(window.sessionCount(), 1); // the pristine untitled tab was reused
    EXPECT_FALSE(window.openFile(QString(), true));
}

TEST(MainWindow, FailuresShowOnlyWhenAsked)
{
    AppTest::app();
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("Broken.VORN"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a project file");
    }
    Vorn::MainWindow window;
    bool seen = false;
    const QPointer<QTimer> watch = AppTest::whenModal([](QWidget *modal) { modal->close(); }, &seen, 400);
    EXPECT_FALSE(window.openFile(broken, false));
    EXPECT_TRUE(AppTest::noModalCame(watch, seen));

    QString title;
    AppTest::whenModal(
        [&title](QWidget *modal) {
            title = modal->windowTitle();
            modal->close();
        },
        &seen);
    EXPECT_FALSE(window.openFile(folder.filePath(QStringLiteral("missing.VORN")), true));
    EXPECT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("Open Failed"));
    EXPECT_TRUE(window.activeSessionFilePath().isEmpty());
}

TEST(MainWindow, ReadyOnceAndSettingsSavedOnClose)
{
    AppTest::app();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Show.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(path, 3));
    auto *window = new Vorn::MainWindow;
    QSignalSpy ready(window, &Vorn::MainWindow::ready);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    VORN_ASSERT_SOON(ready.count() == 1);
    window->hide();
    window->show();
    // Ready comes with a frame painted while shown: one more has been.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(AppTest::waitForCanvasFrame(window->designCanvas()->view()->renderWindow()));
    EXPECT_EQ(ready.count(), 1);

    ASSERT_TRUE(window->openFile(path, true));
    window->close();
    delete window;
    const Vorn::AppSettings settings = Vorn::loadAppSettings();
    EXPECT_EQ(settings.lastFilePath, path);
    EXPECT_EQ(settings.recentFiles.value(0), path);
}

// A warning in the status bar opens its details from the catalogue when clicked.
TEST(MainWindow, StatusMessagesOpenTheirDetails)
{
    AppTest::theme("Dark");
    Vorn::MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Vorn::StatusOverlay *overlay = window.statusOverlay();
    ASSERT_NE(overlay, nullptr);
    overlay->postWarning(QStringLiteral("Select two objects"), 0, -1, QStringLiteral("align-needs-selection"));
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, overlay->height() / 2));
    QWidget *dialog = nullptr;
    VORN_ASSERT_SOON((dialog = QApplication::activeModalWidget()) != nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Nothing to align"));
    dialog->close();
}

// A shown window reports the open on its status-bar loading bar, which then
// finishes.
TEST(MainWindow, ShownWindowShowsTheLoadingBar)
{
    AppTest::theme("Light");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Venue.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(path, 2000));
    Vorn::MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bool hookCalled = false;
    window.loadProgressHook = [&hookCalled](double, const QString &) { hookCalled = true; };
    ASSERT_TRUE(window.openFile(path, true));
    EXPECT_FALSE(hookCalled);
    Vorn::StatusProgressBar *bar = window.progressBar();
    EXPECT_FALSE(bar->isActive());
    EXPECT_DOUBLE_EQ(bar->reported(), 1.0);
    EXPECT_FALSE(bar->caption().isEmpty());
    VORN_ASSERT_SOON_WITHIN(3000, !bar->isVisible());
}

// The window has no system frame: its own title bar carries the menus and the
// title, in the theme's colours.
TEST(MainWindow, FramelessWithItsOwnTitleBar)
{
    for (const char *themeName : {"Light", "Dark"}) {
        Vorn::ThemeManager *manager = AppTest::theme(themeName);
        Vorn::MainWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
        Vorn::FramelessTitleBar *bar = window.titleBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(window.menuWidget(), bar);
        QStringList menus;
        for (QAction *action : bar->menuBar()->actions())
            menus.append(action->text());
        EXPECT_EQ(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&Tools"),
                                      QStringLiteral("&View"), QStringLiteral("&Panels"), QStringLiteral("&Debug"),
                                      QStringLiteral("&Help")}));
        EXPECT_EQ(bar->titleLabel()->text(), window.windowTitle());
        const QImage image = window.grab().toImage();
        const int x = bar->titleLabel()->geometry().left() - 8;
        EXPECT_EQ(AppTest::pixel(image, x, 3), manager->palette.surfaceBackground) << themeName;
        // Right of the document tabs, the tab row's background.
        const QWidget *tabs = window.documentTabBar()->parentWidget();
        const QPoint free = tabs->mapTo(&window, QPoint(tabs->width() - 6, tabs->height() / 2));
        EXPECT_EQ(AppTest::pixel(image, free.x(), free.y()), manager->palette.surfaceBackground) << themeName;
    }
}

// The title the window system shows: the platform adds the application's
// display name to a title that does not already end with it, so the file
// name comes first and the product last, named once. The window's own title
// bar shows the same text.
TEST(MainWindow, TitleNamesTheFileFirstAndTheProductOnce)
{
    AppTest::app();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the system title is read from the X server";
    const QString display = QStringLiteral("Vorn Mirlow Nightly");
    const QString previousDisplay = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(display);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Hall.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(path, 3));
    {
        Vorn::MainWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(window.openFile(path, true));
        const auto systemTitle = [&window] {
            QProcess xprop;
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                                  QStringLiteral("_NET_WM_NAME")});
            if (!xprop.waitForFinished(5000))
                return QString();
            return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
        };
        QString shown;
        VORN_EXPECT_SOON((shown = systemTitle()).contains(QStringLiteral("Hall.VORN")));
        EXPECT_EQ(shown.toStdString(), "_NET_WM_NAME(UTF8_STRING) = \"Hall.VORN \u2014 Vorn Mirlow Nightly\"");
        EXPECT_EQ(shown.count(display), 1) << shown.toStdString();
        EXPECT_EQ(window.titleBar()->titleLabel()->text().toStdString(), "Hall.VORN \u2014 Vorn Mirlow Nightly");
    }
    QGuiApplication::setApplicationDisplayName(previousDisplay);
}
