// Document sessions, applying documents, modes and tools in the real window:
// untitled names never repeat; a fresh untitled tab is reused by an open
// until it was edited (an undone edit counts); a file already open is found
// again under another spelling of its path; closing tabs activates the right
// neighbour (the left one at the end) and the only tab leaves a fresh one; a
// modified untitled document is autosaved at close into the recent files; an
// applied empty document gets its model container, organisation defaults and
// a sheet exactly once; the drawing objects of a file that has no model space
// are drawn in the one the window makes; the mode switch swaps the views and
// tools; the tool search activates what is typed; a tool's text leads the hint
// bar.

#include "MainWindowDriver.h"
#include "ProjectFileSupport.h"

#include "app/services/AppPaths.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PaperProperties.h"
#include "app/services/UsageCounters.h"
#include "tools/CreationCommands.h"
#include "tools/Tool.h"
#include "tools/ToolSet.h"
#include "ui/panels/DesignWorkbench.h"
#include "ui/kit/DockManager.h"
#include "ui/kit/DockWidget.h"
#include "ui/kit/InputHintBar.h"
#include "ui/kit/ModeSwitchWidget.h"
#include "ui/kit/ThemeManager.h"
#include "ui/kit/ToolSearchPopup.h"
#include "ui/panels/DocumentControlsPanel.h"
#include "ui/panels/ToolboxPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

template <typename T>
int mainWindowSessionsCount(Vorn::Document *document)
{
    int n = 0;
    for (const auto &object : document->objects())
        n += qobject_cast<T *>(object.get()) ? 1 : 0;
    return n;
}

} // namespace

TEST(MainWindowSessions, UntitledNamesTabsAndReuse)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    Vorn::MainWindow &window = *driver.window;
    QTemporaryDir folder;
    const QString plan = folder.filePath(QStringLiteral("Plan.VORN"));
    const QString hall = folder.filePath(QStringLiteral("Hall.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(plan, 3));
    ASSERT_TRUE(AppTest::writeProjectFile(hall, 4));

    // The fresh tab is reused by the first open.
    ASSERT_EQ(window.sessionCount(), 1);
    ASSERT_TRUE(window.openFile(plan, true));
    EXPECT_EQ(window.sessionCount(), 1);
    // The same file under another spelling is the open tab.
    ASSERT_TRUE(window.openFile(folder.path() + QStringLiteral("/./PLAN.vorn"), true));
    EXPECT_EQ(window.sessionCount(), 1);

    // Untitled names never repeat (within one second: " (2)", " (3)").
    const QRegularExpression pattern(
        QStringLiteral("^Untitled \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d( \\((\\d+)\\))?$"));
    QStringList titles;
    for (int i = 0; i < 3; ++i) {
        driver.key(Qt::Key_N, Qt::ControlModifier);
        titles.append(window.activeSessionTitle());
        EXPECT_TRUE(pattern.match(titles.last()).hasMatch()) << titles.last().toStdString();
    }
    EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()).size(), 3);
    if (titles[0].left(29) == titles[1].left(29)) {
        EXPECT_TRUE(titles[1].endsWith(QStringLiteral(" (2)")));
    }
    ASSERT_EQ(window.sessionCount(), 4);

    // An untitled tab with an undone edit is not reused.
    Vorn::Document *doc = driver.document();
    doc->openTransaction(QStringLiteral("Add Layer"));
    doc->addDesignLayer(QStringLiteral("Edit"));
    doc->commitTransaction();
    driver.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(doc->canRedo());
    ASSERT_TRUE(window.openFile(hall, true));
    EXPECT_EQ(window.sessionCount(), 5);

    // Closing: the right neighbour becomes active, at the end the left one.
    driver.clickTab(1);
    const QString right = window.documentTabBar()->tabText(2);
    driver.clickTabClose(1);
    EXPECT_EQ(window.activeSessionTitle(), right);
    EXPECT_EQ(window.activeSession(), 1);
    const int last = window.sessionCount() - 1;
    driver.clickTab(last);
    const QString left = window.documentTabBar()->tabText(last - 1);
    driver.clickTabClose(last);
    EXPECT_EQ(window.activeSessionTitle(), left);
    // A parked tab left of the active one: the same document stays active.
    Vorn::Document *active = driver.document();
    driver.clickTabClose(0);
    EXPECT_EQ(driver.document(), active);
    while (window.sessionCount() > 1)
        driver.clickTabClose(0);
    // The only tab closed: a fresh untitled one.
    driver.clickTabClose(0);
    EXPECT_EQ(window.sessionCount(), 1);
    EXPECT_TRUE(window.activeSessionFilePath().isEmpty());
    EXPECT_TRUE(window.settings().lastFilePath.isEmpty());
    EXPECT_TRUE(pattern.match(window.activeSessionTitle()).hasMatch());
}

TEST(MainWindowSessions, AppliedDocumentsGetTheirContainersOnce)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    Vorn::Document *doc = driver.document();
    EXPECT_EQ(mainWindowSessionsCount<Vorn::DesignLayer>(doc), 1);
    EXPECT_EQ(mainWindowSessionsCount<Vorn::ObjectType>(doc), 1);
    EXPECT_EQ(mainWindowSessionsCount<Vorn::Department>(doc), 1);
    EXPECT_EQ(mainWindowSessionsCount<Vorn::PaperProperties>(doc), 1);
    // The model and the sheet's container.
    EXPECT_EQ(mainWindowSessionsCount<Vorn::GeneralSceneDescription>(doc), 2);
    EXPECT_FALSE(doc->isModified());
    EXPECT_FALSE(doc->canUndo());

    // Saved and opened again: nothing more is added.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Empty.VORN"));
    QString error;
    ASSERT_TRUE(driver.window->saveDocumentAs(path, &error)) << error.toStdString();
    driver.key(Qt::Key_N, Qt::ControlModifier);
    driver.clickTabClose(0);
    ASSERT_TRUE(driver.window->openFile(path, true));
    doc = driver.document();
    EXPECT_EQ(mainWindowSessionsCount<Vorn::DesignLayer>(doc), 1);
    EXPECT_EQ(mainWindowSessionsCount<Vorn::Department>(doc), 1);
    EXPECT_EQ(mainWindowSessionsCount<Vorn::PaperProperties>(doc), 1);
    EXPECT_EQ(mainWindowSessionsCount<Vorn::GeneralSceneDescription>(doc), 2);
    auto *layer = qobject_cast<Vorn::DesignLayer *>(doc->activeDesignLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name(), QStringLiteral("None"));
}

TEST(MainWindowSessions, ModifiedUntitledDocumentIsAutosavedAtClose)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    ASSERT_TRUE(driver.window->settings().autosaveOnClose);
    driver.key(Qt::Key_N, Qt::ControlModifier);
    const QString title = driver.window->activeSessionTitle();
    Vorn::Document *doc = driver.document();
    doc->openTransaction(QStringLiteral("Add Layer"));
    doc->addDesignLayer(QStringLiteral("Lights"));
    doc->commitTransaction();
    ASSERT_TRUE(driver.window->close());
    const QString autosaved = Vorn::untitledDocumentPath(title);
    EXPECT_TRUE(QFileInfo::exists(autosaved));
    const Vorn::AppSettings settings = Vorn::loadAppSettings();
    EXPECT_EQ(QDir::fromNativeSeparators(settings.recentFiles.value(0)), autosaved);
    QFile::remove(autosaved);
}

TEST(MainWindowModes, PaperworkSwapsViewsAndTools)
{
    AppTest::MainWindowDriver driver;
    driver.themeName = "Dark";
    ASSERT_TRUE(driver.start());
    Vorn::MainWindow &window = *driver.window;
    auto *modeSwitch = window.documentControls()->findChild<Vorn::ModeSwitchWidget *>();
    ASSERT_NE(modeSwitch, nullptr);
    Vorn::DockWidget *design = window.dockManager()->findDockWidget(QStringLiteral("dock-unified-view"));
    Vorn::DockWidget *paper = window.dockManager()->findDockWidget(QStringLiteral("dock-canvas-paper"));
    EXPECT_FALSE(design->isClosed());
    EXPECT_TRUE(paper->isClosed());

    QTest::mouseClick(modeSwitch->paperworkButton(), Qt::LeftButton);
    EXPECT_TRUE(window.isPaperworkMode());
    EXPECT_TRUE(design->isClosed());
    EXPECT_FALSE(paper->isClosed());
    EXPECT_TRUE(paper->isVisible());
    EXPECT_TRUE(Vorn::ThemeManager::instance()->modeTint());
    EXPECT_EQ(window.activeCanvasView(), window.paperCanvas()->view());
    ASSERT_NE(window.activeTool(), nullptr);
    EXPECT_EQ(window.activeTool()->text(), QStringLiteral("Select"));
    EXPECT_EQ(window.paperCanvas()->view()->activeTool, window.activeTool());
    EXPECT_TRUE(window.documentControls()->paperworkMode());
    // The document draws into the sheet's container now.
    EXPECT_EQ(driver.document()->activeContainer(),
              window.containerForSheet(Vorn::PaperProperties::findFirst(driver.document())));

    QTest::mouseClick(modeSwitch->designButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isPaperworkMode());
    EXPECT_FALSE(design->isClosed());
    EXPECT_TRUE(paper->isClosed());
    EXPECT_FALSE(Vorn::ThemeManager::instance()->modeTint());
    EXPECT_EQ(window.designCanvas()->view()->activeTool, window.activeTool());
    // The tools' shortcuts work in the window, the select tool's is not one of
    // them (pressed again it duplicates).
    QStringList texts;
    for (QAction *action : window.actions())
        texts.append(action->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Line")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Select")));
}

TEST(MainWindowModes, ToolSearchAndHints)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    driver.key(Qt::Key_F, Qt::ControlModifier);
    auto *popup = driver.window->findChild<Vorn::ToolSearchPopup *>();
    ASSERT_NE(popup, nullptr);
    VORN_ASSERT_SOON(popup->isVisible());
    QTest::keyClicks(popup->searchField(), QStringLiteral("rectan"));
    QTest::keyClick(popup->searchField(), Qt::Key_Return);
    ASSERT_NE(driver.window->activeTool(), nullptr);
    EXPECT_EQ(driver.window->activeTool()->text(), QStringLiteral("Rectangle"));
    EXPECT_EQ(driver.view()->activeTool, driver.window->activeTool());
    EXPECT_TRUE(driver.window->inputHintBar()->leadingText().startsWith(QStringLiteral("Rectangle")))
        << driver.window->inputHintBar()->leadingText().toStdString();
    // An insertion mode, when the tool has them, follows the name.
    Vorn::Tool *tool = driver.window->activeTool();
    if (tool->insertionModes().size() > 1) {
        tool->setInsertionMode(1);
        EXPECT_TRUE(driver.window->inputHintBar()->leadingText().endsWith(
            QStringLiteral(" - ") + tool->insertionModes()[1].name));
    }
    // A toolbox tool: its set is chosen in the toolbox; the truss tool
    // without a profile says what to do.
    driver.key(Qt::Key_F, Qt::ControlModifier);
    VORN_ASSERT_SOON(popup->isVisible());
    QTest::keyClicks(popup->searchField(), QStringLiteral("truss"));
    QTest::keyClick(popup->searchField(), Qt::Key_Return);
    ASSERT_EQ(driver.window->activeTool()->text(), QStringLiteral("Truss"));
    EXPECT_EQ(driver.window->toolbox()->currentToolSet()->name(), QStringLiteral("Event Building"));
    if (driver.window->activeTool()->insertionMode == 0) {
        EXPECT_TRUE(driver.window->inputHintBar()->leadingText().contains(QStringLiteral("click to select truss")))
            << driver.window->inputHintBar()->leadingText().toStdString();
    }

    // Back to Select through its button.
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    EXPECT_EQ(driver.window->activeTool()->text(), QStringLiteral("Select"));
}

// Pictures of the design view keep the ink readable on the ground they are
// drawn on (the theme's paper, or white), and a sheet's picture shows what
// lies on the sheet where it lies.
TEST(MainWindowSessions, PicturesOfTheDesignViewAndOfSheets)
{
    for (const char *themeName : {"Light", "Dark"}) {
        SCOPED_TRACE(themeName);
        AppTest::MainWindowDriver driver;
        driver.themeName = themeName;
        ASSERT_TRUE(driver.start());
        Vorn::MainWindow &window = *driver.window;
        const int w = driver.view()->width();
        const int h = driver.view()->height();
        ASSERT_TRUE(driver.clickTool(QStringLiteral("Rectangle")));
        // A square, so that it fills the square picture.
        const QPoint from(w / 3, h / 3), to(w / 3 + h / 5, h / 3 + h / 5);
        driver.slowDrag(from, to);
        const QRectF world = QRectF(driver.world(from), driver.world(to)).normalized();
        // The frame around the rectangle is a tenth of its size on each side.
        const QRectF shown = world.adjusted(-world.width() / 10, -world.height() / 10, world.width() / 10,
                                            world.height() / 10);
        const QColor themePaper = driver.view()->backgroundColour; // the design canvas's paper
        for (const QColor &paper : {themePaper, QColor(Qt::white)}) {
            SCOPED_TRACE(paper.name().toStdString());
            const QImage design = window.renderDesignView(shown, QSize(120, 120), paper);
            ASSERT_EQ(design.size(), QSize(120, 120));
            EXPECT_TRUE(AppTest::near(design.pixelColor(2, 2), paper)) << "paper outside the rectangle";
            // Ink along the left and top edges (at 1/12 of the picture), on
            // their outer side: over the paper, not blended with the fill.
            int inked = 0;
            for (int i = 20; i <= 100; i += 10) {
                for (const QPoint &at : {QPoint(10, i), QPoint(i, 10)}) {
                    bool near = false;
                    for (int d = -2; d <= -1 && !near; ++d) {
                        const QColor c = design.pixelColor(at.x() + (at.x() == 10 ? d : 0), at.y() + (at.y() == 10 ? d : 0));
                        near = std::abs(c.lightness() - paper.lightness()) > 80;
                    }
                    inked += near ? 1 : 0;
                }
            }
            EXPECT_EQ(inked, 18) << "the outline is drawn";
        }

        // The sheet's container: made once, and it belongs to the sheet.
        Vorn::PaperProperties *sheet = window.currentPaperSheet();
        ASSERT_NE(sheet, nullptr);
        Vorn::GeneralSceneDescription *container = window.containerForSheet(sheet);
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(window.containerForSheet(sheet), container);
        EXPECT_EQ(container->paperSetupAttribute().target(), sheet);
        // A rectangle on the sheet, in its left half: the sheet's picture shows
        // it there, and not in the right half.
        Vorn::Document *doc = driver.document();
        doc->setActiveContainer(container);
        const double pw = sheet->widthMillimetres() * 10.0, ph = sheet->heightMillimetres() * 10.0;
        ASSERT_NE(Vorn::drawRectangle(doc, QPointF(pw * 0.1, ph * 0.2), QPointF(pw * 0.4, ph * 0.8)), nullptr);
        const QImage page = window.captureSheetImage(sheet, QRectF(0, 0, pw, ph), QSize(297, 210), Qt::white);
        ASSERT_EQ(page.size(), QSize(297, 210));
        // The paper's own border is left out.
        const auto darkPixels = [&page](int x0, int x1) {
            int n = 0;
            for (int y = 4; y < page.height() - 4; ++y)
                for (int x = x0; x < x1; ++x)
                    n += page.pixelColor(x, y).lightness() < 128 ? 1 : 0;
            return n;
        };
        EXPECT_GT(darkPixels(4, 148), 100) << "the rectangle's outline on the sheet";
        EXPECT_EQ(darkPixels(149, 293), 0) << "nothing on the right half";
        driver.window->close();
    }
}

TEST(MainWindowModes, ScriptToolsAndMenuUse)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    Vorn::MainWindow &window = *driver.window;
    const auto setOf = [&window](QAction *action) -> QString {
        for (Vorn::ToolSet *set : window.designWorkbenchObject()->toolSets()) {
            if (set->tools().contains(qobject_cast<Vorn::Tool *>(action)))
                return set->name();
        }
        return QString();
    };
    std::unique_ptr<Vorn::Tool> drawing = std::make_unique<Vorn::Tool>();
    drawing->setText(QStringLiteral("Scripted Drawing"));
    drawing->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
    QAction *first = window.addScriptTool(drawing, QStringLiteral("Drawing"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(drawing, nullptr);
    EXPECT_EQ(setOf(first), QStringLiteral("Drawing"));
    EXPECT_TRUE(window.actions().contains(first));
    std::unique_ptr<Vorn::Tool> other = std::make_unique<Vorn::Tool>();
    QAction *second = window.addScriptTool(other, QStringLiteral("No Such Set"));
    EXPECT_EQ(setOf(second), QStringLiteral("Scripts"));
    // A script's tool activated by its shortcut, then removed while active.
    driver.key(Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(window.activeTool(), first);
    window.removeScriptTool(first);
    EXPECT_EQ(window.activeTool(), nullptr);
    EXPECT_EQ(driver.view()->activeTool, nullptr);
    EXPECT_TRUE(window.inputHintBar()->leadingText().isEmpty());
    window.removeScriptTool(second);

    // Menu use is counted under the path of menu titles.
    if (Vorn::telemetry::usageEnabled()) {
        Vorn::telemetry::takeUsageCounts();
        ASSERT_TRUE(driver.chooseMenu({QStringLiteral("View"), QStringLiteral("Theme"), QStringLiteral("Dark")}));
        EXPECT_EQ(Vorn::telemetry::takeUsageCounts().value(QStringLiteral("menu.view.theme.dark")), 1u);
    }
}

// A file whose drawing objects belong to no model space (written without one)
// opens with them in the model container the window makes, drawn and framed.
TEST(MainWindowSessions, LooseObjectsOfAFileAreDrawnInTheModel)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Loose.VORN"));
    constexpr int kLines = 30; // from the origin to (100 + i, 50), orange on either theme's paper
    ASSERT_TRUE(AppTest::writeProjectFile(path, kLines, 0xffff8000u));
    ASSERT_TRUE(driver.window->openFile(path, true));
    Vorn::Canvas2DView *view = driver.view();
    ASSERT_TRUE(QTest::qWaitFor(
        [view] {
            view->scheduleRepaint();
            return view->renderer.frameStats.recordsInView >= kLines;
        },
        5000))
        << view->renderer.frameStats.recordsInView << " records drawn";
    // On the screen once the window has framed them: a point of the last line
    // is drawn, next to paper that none of them crosses.
    EXPECT_TRUE(QTest::qWaitFor(
        [&driver, view] {
            const QImage shot = driver.grabCanvas();
            const QRect inside = shot.rect().adjusted(3, 3, -3, -3);
            const QPoint paper = view->camera.worldToScreen(QPointF(100.0, 0.0)).toPoint();
            const QPoint onLastLine =
                view->camera.worldToScreen(QPointF(0.75 * (100.0 + kLines - 1), 37.5)).toPoint();
            return inside.contains(paper) && inside.contains(onLastLine)
                && AppTest::MainWindowDriver::drawnNear(shot, onLastLine, shot.pixelColor(paper));
        },
        5000));
}
