// The bars over the selection in the real main window: selecting a shape
// shows the stroke/fill bar 10 pixels to the right of the selection and
// vertically centred on it (painted in the theme's window colour), and it
// follows a zoom of the view; an open line is offered no fill; a drawing tool
// at work hides it, and so does an empty selection. A selected pipe joined to
// another brings the truss bar right below it, whose "Select Connected"
// selects the whole rig; a pipe with nothing joined leaves the truss bar
// hidden.

#include "MainWindowDriver.h"

#include "scene/data/RigMemberObject.h"
#include "tools/Tool.h"
#include "ui/kit/ThemeManager.h"
#include "ui/panels/ContextStrokeFillBar.h"
#include "ui/panels/TrussContextActions.h"

#include <QCursor>
#include <QPushButton>
#include <QWheelEvent>

namespace {

// The selection's rectangle on the screen.
QRect mainWindowContextBarsSelection(AppTest::MainWindowDriver &driver)
{
    const QRectF world = driver.view()->selectionBounds();
    const QPoint a = driver.view()->mapToGlobal(driver.pixel(world.topLeft()));
    const QPoint b = driver.view()->mapToGlobal(driver.pixel(world.bottomRight()));
    return QRect(a, b).normalized();
}

void mainWindowContextBarsExpectBeside(const QRect &bar, const QRect &selection)
{
    EXPECT_NEAR(bar.left(), selection.right() + 10, 3) << "10 pixels to the right";
    EXPECT_NEAR(bar.center().y(), selection.center().y(), 3) << "centred on the selection";
}

QPointF mainWindowContextBarsMiddle(const Vorn::RigMemberObject *member)
{
    const std::vector<glm::dvec3> line = member->centreLine();
    return line.size() < 2 ? QPointF() : QPointF((line.front().x + line.back().x) / 2, (line.front().y + line.back().y) / 2);
}

} // namespace

TEST(MainWindowContextBars, SelectedShapeShowsTheBarBesideIt)
{
    AppTest::MainWindowDriver driver;
    driver.themeName = "Dark";
    ASSERT_TRUE(driver.startWithNewDocument());
    auto *bar = driver.window->findChild<Vorn::ContextStrokeFillBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());

    const int w = driver.view()->width();
    const int h = driver.view()->height();
    const QPoint a(w * 30 / 100, h * 30 / 100), b(w * 45 / 100, h * 55 / 100);
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Rectangle")));
    driver.slowDrag(a, b);
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    driver.click(QPoint(a.x(), (a.y() + b.y()) / 2));
    ASSERT_EQ(driver.view()->selectedObjects().size(), 1);
    VORN_ASSERT_SOON(bar->isVisible());
    mainWindowContextBarsExpectBeside(bar->frameGeometry(), mainWindowContextBarsSelection(driver));
    EXPECT_TRUE(bar->offersFill()) << "a closed shape";
    EXPECT_FALSE(bar->offersText());
    // On the screen, in the theme's window colour inside its frame.
    const QRect frame = bar->frameGeometry();
    const auto onScreen = [bar, frame] {
        const QImage shot = bar->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
        return AppTest::pixel(shot, 4, frame.height() / 2);
    };
    VORN_EXPECT_SOON(onScreen() == Vorn::ThemeManager::instance()->palette.windowBackground) << onScreen().name().toStdString();

    // A zoom of the view takes the bar along.
    const QPoint before = bar->pos();
    const QPoint centre(w / 2, h / 2);
    QWheelEvent wheel(QPointF(centre), QPointF(driver.canvasWindow()->mapToGlobal(centre)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(driver.canvasWindow(), &wheel);
    VORN_ASSERT_SOON(bar->pos() != before);
    mainWindowContextBarsExpectBeside(bar->frameGeometry(), mainWindowContextBarsSelection(driver));

    // A drawing tool edits what it draws: no bar; back on Select it returns.
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Line")));
    VORN_EXPECT_SOON(!bar->isVisible());
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    VORN_EXPECT_SOON(bar->isVisible());

    // An open shape has an edge but no fill to offer.
    const QPoint c(w * 60 / 100, h * 40 / 100), d(w * 75 / 100, h * 40 / 100);
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Line")));
    driver.click(c);
    driver.click(d);
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    driver.click((c + d) / 2);
    ASSERT_EQ(driver.view()->selectedObjects().size(), 1);
    VORN_ASSERT_SOON(bar->isVisible());
    EXPECT_FALSE(bar->offersFill());

    // Nothing selected: no bar.
    driver.click(QPoint(w * 80 / 100, h * 85 / 100));
    ASSERT_TRUE(driver.view()->selectedObjects().isEmpty());
    VORN_EXPECT_SOON(!bar->isVisible());
}

TEST(MainWindowContextBars, JoinedPipeOffersSelectConnected)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    Vorn::Document *doc = driver.document();
    auto *bar = driver.window->findChild<Vorn::ContextStrokeFillBar *>();
    auto *truss = driver.window->findChild<Vorn::TrussContextActions *>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(truss, nullptr);
    const int w = driver.view()->width();
    const int h = driver.view()->height();

    ASSERT_TRUE(driver.chooseToolBySearch(QStringLiteral("Lighting Pipe")));
    const int rows[] = {25, 50, 80};
    for (int row : rows) {
        const QPoint from(w * 20 / 100, h * row / 100), to(w * 45 / 100, h * row / 100);
        driver.hover(from);
        driver.click(from);
        driver.hover(to);
        driver.click(to);
    }
    VORN_ASSERT_SOON(AppTest::objectsOf<Vorn::RigMemberObject>(doc).size() == 3);
    const QList<Vorn::RigMemberObject *> pipes = AppTest::objectsOf<Vorn::RigMemberObject>(doc);
    // The first two are joined end to end, the third stands alone.
    doc->openTransaction(QStringLiteral("Join"));
    Vorn::RigMemberObject::connectEnds(pipes[0], 1, pipes[1], 0);
    doc->commitTransaction();
    ASSERT_FALSE(pipes[0]->isEndFree(1));

    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    const auto selectPipe = [&driver](Vorn::RigMemberObject *pipe) {
        const QPoint at = driver.pixel(mainWindowContextBarsMiddle(pipe));
        QCursor::setPos(driver.view()->mapToGlobal(at));
        driver.hover(at);
        driver.click(at);
    };
    selectPipe(pipes[0]);
    ASSERT_EQ(driver.view()->selectedObjects(), QList<Vorn::DocumentObject *>({pipes[0]}));
    VORN_ASSERT_SOON(bar->isVisible() && truss->isVisible());
    EXPECT_EQ(truss->pos(), QPoint(bar->pos().x(), bar->pos().y() + bar->height() + 4)) << "right below the bar";

    auto *button = truss->findChild<QPushButton *>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    const QList<Vorn::DocumentObject *> selected = driver.view()->selectedObjects();
    EXPECT_EQ(QSet<Vorn::DocumentObject *>(selected.cbegin(), selected.cend()),
              QSet<Vorn::DocumentObject *>({pipes[0], pipes[1]}));

    selectPipe(pipes[2]);
    ASSERT_EQ(driver.view()->selectedObjects(), QList<Vorn::DocumentObject *>({pipes[2]}));
    VORN_ASSERT_SOON(bar->isVisible());
    EXPECT_FALSE(truss->isVisible()) << "nothing joined";
}
