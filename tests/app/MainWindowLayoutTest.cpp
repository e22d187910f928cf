// The dock arrangement across restarts: a first start lays the panels out by
// the default layout nearest the window's space; what the user changes (a
// panel closed, one floated) and a panel preset saved from the Panels menu
// come back in the next window, whose presets load from the menu; a damaged
// saved arrangement gives the default layout again. Also the default layout
// choice and rescaling, and the preset files (names, uniqueness, damaged
// files, the move of presets out of the old settings array).

#include "MainWindowDriver.h"

#include "app/DefaultDockLayout.h"
#include "app/services/PanelPreset.h"
#include "ui/kit/DockManager.h"
#include "ui/kit/DockStateXml.h"
#include "ui/kit/DockWidget.h"
#include "ui/panels/ToolboxPanel.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QSettings>
#include <QStyle>

namespace {

void mainWindowLayoutCleanSlate()
{
    AppTest::app(); // the test profile, before any settings are read
    QSettings settings;
    settings.remove(QStringLiteral("mainWindow/state-v3"));
    settings.remove(QStringLiteral("panelPresets"));
    QDir folder(Vorn::panelPresetsDir());
    for (const QString &name : folder.entryList({QStringLiteral("*.pre")}, QDir::Files))
        folder.remove(name);
}

Vorn::DockManager::DockWidgetArea mainWindowLayoutArea(AppTest::MainWindowDriver &driver, const char *name)
{
    Vorn::DockManager *manager = driver.window->dockManager();
    return manager->dockWidgetArea(manager->findDockWidget(QLatin1String(name)));
}

// Types the name into the input dialog that comes up and presses its OK.
void mainWindowLayoutAnswerName(const QString &name, bool *seen)
{
    AppTest::whenModal(
        [name](QWidget *modal) {
            auto *edit = modal->findChild<QLineEdit *>();
            if (!edit) {
                modal->close();
                return;
            }
            QTest::keyClicks(edit, name);
            QTest::keyClick(edit, Qt::Key_Return);
        },
        seen);
}

// The saved state with the first dock area index of the window's own state
// (bytes 13 to 16 of the base64 blob in the XML) set far past the four areas.
QByteArray mainWindowLayoutDamagedAreaIndex(const QByteArray &state)
{
    QByteArray xml = Vorn::dockStateXml(state);
    const qsizetype from = xml.indexOf("<MainWindow>") + 12;
    const qsizetype to = xml.indexOf("</MainWindow>");
    QByteArray window = QByteArray::fromBase64(xml.mid(from, to - from));
    if (window.size() < 17)
        return state;
    window.replace(13, 4, QByteArray("\x7f\xff\xff\xff", 4));
    xml.replace(from, to - from, window.toBase64());
    return qCompress(xml);
}

} // namespace

TEST(MainWindowLayout, ArrangementAndPresetsSurviveARestart)
{
    mainWindowLayoutCleanSlate();
    {
        AppTest::MainWindowDriver first;
        ASSERT_TRUE(first.start());
        // The default layout is laid after the first show.
        VORN_ASSERT_SOON(mainWindowLayoutArea(first, "dock-document-controls") == Vorn::DockManager::TopDockWidgetArea);
        EXPECT_EQ(mainWindowLayoutArea(first, "dock-basic-tools"), Vorn::DockManager::LeftDockWidgetArea);
        EXPECT_EQ(mainWindowLayoutArea(first, "dock-toolbox"), Vorn::DockManager::LeftDockWidgetArea);
        Vorn::DockWidget *toolbox = first.window->toolbox();
        ASSERT_FALSE(toolbox->isClosed());

        // The Toolbox closed with its own close button, saved as a preset.
        auto *close = toolbox->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_TRUE(toolbox->isClosed());
        bool seen = false;
        mainWindowLayoutAnswerName(QStringLiteral("Front of House"), &seen);
        ASSERT_TRUE(first.chooseMenu({QStringLiteral("Panels"), QStringLiteral("Save Panels Preset")}));
        VORN_ASSERT_SOON(seen);
        EXPECT_TRUE(QFile::exists(Vorn::panelPresetsDir() + QStringLiteral("/Front of House.pre")));

        // Brought up again from the Panels list: it floats.
        ASSERT_TRUE(first.chooseMenu({QStringLiteral("Panels"), QStringLiteral("Panels"), QStringLiteral("Toolbox")}));
        EXPECT_FALSE(toolbox->isClosed());
        EXPECT_TRUE(toolbox->isFloating());
        first.window->close();
    }
    {
        AppTest::MainWindowDriver second;
        ASSERT_TRUE(second.start());
        Vorn::DockWidget *toolbox = second.window->toolbox();
        EXPECT_FALSE(toolbox->isClosed());
        EXPECT_TRUE(toolbox->isFloating());
        EXPECT_EQ(mainWindowLayoutArea(second, "dock-document-controls"), Vorn::DockManager::TopDockWidgetArea);

        ASSERT_TRUE(second.chooseMenu(
            {QStringLiteral("Panels"), QStringLiteral("Load Panels Preset"), QStringLiteral("Front of House")}));
        EXPECT_TRUE(toolbox->isClosed());
        // And back to the built-in layout.
        ASSERT_TRUE(second.chooseMenu(
            {QStringLiteral("Panels"), QStringLiteral("Load Panels Preset"), QStringLiteral("Default")}));
        EXPECT_FALSE(toolbox->isClosed());
        EXPECT_FALSE(toolbox->isFloating());
        second.window->close();
    }
    // A saved arrangement that cannot be read, or whose window state has one
    // damaged byte (a dock area index Qt would use unchecked): the default
    // layout instead; a preset holding that state loads as nothing.
    const QByteArray saved = QSettings().value(QStringLiteral("mainWindow/state-v3")).toByteArray();
    const QByteArray oneByteDamaged = mainWindowLayoutDamagedAreaIndex(saved);
    ASSERT_NE(oneByteDamaged, saved);
    for (const QByteArray &bad : {QByteArray("\x78\x9c garbage, not a dock state"), oneByteDamaged}) {
        QSettings().setValue(QStringLiteral("mainWindow/state-v3"), bad);
        AppTest::MainWindowDriver third;
        ASSERT_TRUE(third.start());
        VORN_ASSERT_SOON(mainWindowLayoutArea(third, "dock-toolbox") == Vorn::DockManager::LeftDockWidgetArea);
        EXPECT_FALSE(third.window->toolbox()->isClosed());
        EXPECT_FALSE(third.window->toolbox()->isFloating());
        EXPECT_EQ(mainWindowLayoutArea(third, "dock-document-controls"), Vorn::DockManager::TopDockWidgetArea);

        ASSERT_TRUE(Vorn::writePanelPresetFile(Vorn::panelPresetsDir() + QStringLiteral("/Damaged.pre"),
                                               {QStringLiteral("Damaged"), third.window->saveGeometry(), bad}));
        ASSERT_TRUE(third.chooseMenu(
            {QStringLiteral("Panels"), QStringLiteral("Load Panels Preset"), QStringLiteral("Damaged")}));
        EXPECT_EQ(mainWindowLayoutArea(third, "dock-toolbox"), Vorn::DockManager::LeftDockWidgetArea);
        EXPECT_FALSE(third.window->toolbox()->isFloating());
    }
    mainWindowLayoutCleanSlate();
}

TEST(MainWindowLayout, PanelsListAndMenusOfPresets)
{
    mainWindowLayoutCleanSlate();
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    QMenu *panels = driver.menuItem({QStringLiteral("Panels"), QStringLiteral("Panels")})->menu();
    Q_EMIT panels->aboutToShow();
    QStringList titles;
    for (QAction *action : panels->actions())
        titles.append(action->text());
    // Panels only, in title order: never the views.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Basic Tools"), QStringLiteral("DMX Patch"), QStringLiteral("Document Controls"),
                                   QStringLiteral("Drawing Tools"), QStringLiteral("Library"), QStringLiteral("Toolbox"),
                                   QStringLiteral("Undo / Redo Stack")}));

    QMenu *load = driver.menuItem({QStringLiteral("Panels"), QStringLiteral("Load Panels Preset")})->menu();
    QMenu *remove = driver.menuItem({QStringLiteral("Panels"), QStringLiteral("Delete Panels Preset")})->menu();
    Q_EMIT load->aboutToShow();
    Q_EMIT remove->aboutToShow();
    ASSERT_EQ(load->actions().size(), 1);
    EXPECT_EQ(load->actions().first()->text(), QStringLiteral("&Default"));
    ASSERT_EQ(remove->actions().size(), 1);
    EXPECT_FALSE(remove->actions().first()->isEnabled());

    // "Default" is refused; a preset is deleted after the question.
    bool seen = false;
    mainWindowLayoutAnswerName(QStringLiteral("default"), &seen);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Panels"), QStringLiteral("Save Panels Preset")}));
    VORN_ASSERT_SOON(seen);
    EXPECT_TRUE(Vorn::MainWindow::restorePanelPresets().isEmpty());
    Vorn::MainWindow::writePanelPreset({{QStringLiteral("Plot"), QByteArray("g"), QByteArray("s")}});
    seen = false;
    AppTest::answerMessageBox(QStringLiteral("Yes"), &seen);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Panels"), QStringLiteral("Delete Panels Preset"), QStringLiteral("Plot")}));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(Vorn::MainWindow::restorePanelPresets().isEmpty());
}

TEST(PanelPresets, FilesNamesAndTheOldSettings)
{
    AppTest::app();
    mainWindowLayoutCleanSlate();
    const QString folder = Vorn::panelPresetsDir();
    Vorn::MainWindow::writePanelPreset({{QStringLiteral("a/b:c"), QByteArray("g1"), QByteArray("s1")},
                                        {QStringLiteral("Plot"), QByteArray("g2"), QByteArray("s2")},
                                        {QStringLiteral("plot"), QByteArray("g3"), QByteArray("s3")},
                                        {QStringLiteral("  "), QByteArray("g4"), QByteArray("s4")}});
    QStringList files = QDir(folder).entryList({QStringLiteral("*.pre")}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("Plot.pre"), QStringLiteral("a_b_c.pre"),
                                  QStringLiteral("plot (2).pre"), QStringLiteral("preset.pre")}));
    Vorn::PanelPreset read;
    ASSERT_TRUE(Vorn::readPanelPresetFile(folder + QStringLiteral("/a_b_c.pre"), &read));
    EXPECT_EQ(read.name, QStringLiteral("a/b:c"));
    EXPECT_EQ(read.state, QByteArray("s1"));

    // A file cut off in its state, and one of a later version, are left out.
    QFile whole(folder + QStringLiteral("/Plot.pre"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    QFile cut(folder + QStringLiteral("/Cut.pre"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() - 1));
    cut.close();
    QByteArray later = bytes;
    later[5] = 2; // version 2
    QFile newer(folder + QStringLiteral("/Newer.pre"));
    ASSERT_TRUE(newer.open(QIODevice::WriteOnly));
    newer.write(later);
    newer.close();
    QStringList names;
    for (const Vorn::PanelPreset &preset : Vorn::MainWindow::restorePanelPresets())
        names.append(preset.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Plot"), QStringLiteral("a/b:c"), QStringLiteral("plot"),
                                  QStringLiteral("  ")}));

    // No files: the presets of the old settings array move into files once.
    mainWindowLayoutCleanSlate();
    {
        QSettings settings;
        settings.beginWriteArray(QStringLiteral("panelPresets"));
        settings.setArrayIndex(0);
        settings.setValue(QStringLiteral("name"), QStringLiteral("Load-in"));
        settings.setValue(QStringLiteral("geometry"), QByteArray("g"));
        settings.setValue(QStringLiteral("state"), QByteArray("s"));
        settings.setArrayIndex(1);
        settings.setValue(QStringLiteral("name"), QString());
        settings.endArray();
    }
    ASSERT_EQ(Vorn::MainWindow::restorePanelPresets().size(), 1);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Load-in.pre")));
    EXPECT_FALSE(QSettings().contains(QStringLiteral("panelPresets/size")));
    mainWindowLayoutCleanSlate();
}

TEST(DefaultDockLayout, NearestLayoutRescaledToTheSpace)
{
    AppTest::app();
    struct Case
    {
        QSize target;
        const char *file;
    };
    for (const Case &c : {Case{QSize(1920, 1000), "1080p.dat"}, Case{QSize(3840, 2100), "4K.dat"},
                          Case{QSize(2560, 1400), "1440p.dat"}, Case{QSize(800, 600), "1080p.dat"}})
        EXPECT_TRUE(Vorn::nearestDockLayoutFile(c.target).endsWith(QLatin1String(c.file))) << c.file;
    EXPECT_EQ(Vorn::dockLayoutExtent(Vorn::dockStateXml(
                  QByteArray(Vorn::chooseDefaultDockLayout(QSize(1920, 1000))))),
              QSize(1920, 1000));

    const QByteArray layout("<?xml version=\"1.0\"?><DockState><Container Floating=\"0\"><Splitter Orientation=\"|\">"
                            "<Splitter Orientation=\"-\"><Sizes>7 -3 x </Sizes></Splitter><Sizes>10 20 </Sizes>"
                            "</Splitter></Container><Container Floating=\"1\"><Splitter Orientation=\"|\"><Sizes>"
                            "10 </Sizes></Splitter></Container></DockState>");
    bool ok = false;
    const QByteArray scaled = Vorn::rescaleDockLayoutSizes(layout, 1.5, 0.5, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(scaled.contains("<Sizes>15 30 </Sizes>")) << scaled.constData();
    EXPECT_TRUE(scaled.contains("<Sizes>4 0 0 </Sizes>")) << scaled.constData(); // 3.5 rounds up; never negative
    EXPECT_TRUE(scaled.contains("<Sizes>10 </Sizes>")) << scaled.constData();     // floating: as stored
    EXPECT_EQ(Vorn::rescaleDockLayoutSizes(QByteArray("<?xml version=\"1.0\"?><Broken"), 2, 2, &ok),
              QByteArray("<?xml version=\"1.0\"?><Broken"));
    EXPECT_FALSE(ok);
}

// A panel moved as a person moves it: its title bar dragged with the mouse to
// the right edge of the window. It docks there and is there again in the next
// window.
TEST(MainWindowLayout, APanelDraggedByItsTitleDocksWhereItIsDropped)
{
    mainWindowLayoutCleanSlate();
    {
        AppTest::MainWindowDriver first;
        ASSERT_TRUE(first.start());
        VORN_ASSERT_SOON(mainWindowLayoutArea(first, "dock-basic-tools") == Vorn::DockManager::LeftDockWidgetArea);
        Vorn::DockWidget *dock = first.window->dockManager()->findDockWidget(QStringLiteral("dock-basic-tools"));
        ASSERT_NE(dock, nullptr);
        // The title bar's middle, and a point just inside the window's right edge.
        const QPoint grip(dock->width() / 2, dock->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dock) / 2 + 2);
        const QPoint drop = first.window->mapToGlobal(QPoint(first.window->width() - 20, first.window->height() / 2));
        QTest::mousePress(dock, Qt::LeftButton, {}, grip);
        const QPoint start = dock->mapToGlobal(grip);
        bool lifted = false; // floating under the pointer while it moves
        for (int i = 1; i <= 20; ++i) {
            const QPoint global = start + (drop - start) * i / 20;
            QMouseEvent move(QEvent::MouseMove, dock->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(dock, &move);
            QCoreApplication::processEvents();
            lifted = lifted || dock->isFloating();
        }
        EXPECT_TRUE(lifted);
        QMouseEvent release(QEvent::MouseButtonRelease, dock->mapFromGlobal(drop), drop, Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(dock, &release);
        VORN_ASSERT_SOON(!dock->isFloating()
                         && mainWindowLayoutArea(first, "dock-basic-tools") == Vorn::DockManager::RightDockWidgetArea);
        first.window->close();
    }
    AppTest::MainWindowDriver second;
    ASSERT_TRUE(second.start());
    VORN_EXPECT_SOON(mainWindowLayoutArea(second, "dock-basic-tools") == Vorn::DockManager::RightDockWidgetArea);
}
