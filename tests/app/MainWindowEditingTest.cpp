// A whole editing session in the real main window, driven with synthesized
// input, in the Light theme a new profile starts in and in the Dark one: a new
// document, a rectangle and a line drawn with the tools from the tool panels
// with untouched tool defaults, Undo and Redo from the Edit menu, copy and
// paste at the cursor, Save As through the file dialog, the tab closed with its
// close button and the file opened again from File > Open Recent: the objects
// come back with their geometry, the undo history with them, and the canvas
// shows them. Deselected, after the save and after the reopen, ink lies all
// along the line and along each edge of the rectangle.
// With two documents in tabs, switching keeps each one's view. Tools >
// Transform and Rescale change the drawn objects through their dialogs.

#include "MainWindowDriver.h"

#include "scene/data/LineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneUnits.h"
#include "ui/kit/ModeSwitchWidget.h"
#include "ui/kit/Vec3Editor.h"
#include "ui/panels/DocumentControlsPanel.h"
#include "ui/panels/RescaleDialog.h"
#include "ui/panels/TransformDialog.h"

#include <QCursor>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QFileInfo>
#include <QTemporaryDir>
#include <qpa/qwindowsysteminterface.h>

namespace {

QRectF mainWindowEditingRect(const Vorn::RectangleObject *r)
{
    const glm::dvec3 centre = r->locationAttribute().get();
    const glm::dvec3 half = r->corner2Attribute().get();
    return QRectF(QPointF(centre.x - half.x, centre.y - half.y), QPointF(centre.x + half.x, centre.y + half.y))
        .normalized();
}

QLineF mainWindowEditingLine(const Vorn::LineObject *l)
{
    const glm::dvec3 at = l->locationAttribute().get();
    const glm::dvec3 a = at + l->startPointAttribute().get();
    const glm::dvec3 b = at + l->endPointAttribute().get();
    return QLineF(a.x, a.y, b.x, b.y);
}

void expectNear(const QPointF &a, const QPointF &b, double tolerance, const char *what)
{
    EXPECT_NEAR(a.x(), b.x(), tolerance) << what;
    EXPECT_NEAR(a.y(), b.y(), tolerance) << what;
}

// The outline of the rectangle and the line, as they are on the screen now,
// with nothing selected; paper is read where nothing is drawn.
void expectDrawnOutlines(AppTest::MainWindowDriver &driver, const QRectF &rectangle, const QLineF &line,
                         const QPoint &emptyPaper, const char *when)
{
    SCOPED_TRACE(when);
    ASSERT_TRUE(driver.view()->selectedObjects().isEmpty());
    const QImage shot = driver.grabCanvas();
    const QColor paper = shot.pixelColor(emptyPaper);
    const QPoint corners[] = {driver.pixel(rectangle.topLeft()), driver.pixel(rectangle.topRight()),
                              driver.pixel(rectangle.bottomRight()), driver.pixel(rectangle.bottomLeft())};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(driver.inkAlong(shot, corners[i], corners[(i + 1) % 4], paper)) << "rectangle edge " << i;
    EXPECT_TRUE(driver.inkAlong(shot, driver.pixel(line.p1()), driver.pixel(line.p2()), paper)) << "the line";
    EXPECT_FALSE(driver.drawnNear(shot, emptyPaper + QPoint(10, -10), paper)) << "empty paper";
}

class MainWindowEditing : public ::testing::TestWithParam<const char *>
{
};

INSTANTIATE_TEST_SUITE_P(Themes, MainWindowEditing, ::testing::Values("Light", "Dark"));

} // namespace

TEST_P(MainWindowEditing, DrawUndoPasteSaveCloseAndReopen)
{
    AppTest::MainWindowDriver driver;
    driver.themeName = GetParam();
    ASSERT_TRUE(driver.start());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Plan.VORN"));

    const int tabsBefore = driver.window->sessionCount();
    driver.key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(driver.window->sessionCount(), tabsBefore + 1);
    Vorn::Document *doc = driver.document();
    ASSERT_NE(doc, nullptr);
    const double tolerance = 1.5 / driver.view()->camera.zoom; // a pixel and a half

    const int w = driver.view()->width();
    const int h = driver.view()->height();
    const QPoint a(w * 30 / 100, h * 30 / 100), b(w * 45 / 100, h * 55 / 100);
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Rectangle")));
    driver.slowDrag(a, b);
    ASSERT_EQ(AppTest::objectsOf<Vorn::RectangleObject>(doc).size(), 1);
    const QRectF drawn = mainWindowEditingRect(AppTest::objectsOf<Vorn::RectangleObject>(doc).first());
    expectNear(drawn.topLeft(), QRectF(driver.world(a), driver.world(b)).normalized().topLeft(), tolerance, "corner");
    expectNear(drawn.bottomRight(), QRectF(driver.world(a), driver.world(b)).normalized().bottomRight(), tolerance,
               "opposite corner");

    const QPoint c(w * 60 / 100, h * 35 / 100), d(w * 80 / 100, h * 65 / 100);
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Line")));
    driver.click(c);
    driver.click(d);
    ASSERT_EQ(AppTest::objectsOf<Vorn::LineObject>(doc).size(), 1);
    const QLineF line = mainWindowEditingLine(AppTest::objectsOf<Vorn::LineObject>(doc).first());
    expectNear(line.p1(), driver.world(c), tolerance, "line start");
    expectNear(line.p2(), driver.world(d), tolerance, "line end");

    // Undo and Redo from the Edit menu, whose items name the step.
    EXPECT_EQ(driver.menuItem({QStringLiteral("Edit"), QStringLiteral("Undo")})->text(),
              QStringLiteral("Undo Draw Line"));
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Edit"), QStringLiteral("Undo")}));
    EXPECT_TRUE(AppTest::objectsOf<Vorn::LineObject>(doc).isEmpty());
    EXPECT_EQ(driver.menuItem({QStringLiteral("Edit"), QStringLiteral("Redo")})->text(),
              QStringLiteral("Redo Draw Line"));
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Edit"), QStringLiteral("Redo")}));
    ASSERT_EQ(AppTest::objectsOf<Vorn::LineObject>(doc).size(), 1);

    // Drawn with the defaults a new profile has, both show once deselected.
    const QPoint emptyPaper(w * 15 / 100, h * 85 / 100);
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    driver.click(emptyPaper);
    expectDrawnOutlines(driver, drawn, line, emptyPaper, "drawn");

    // Copy the rectangle, paste it where the cursor is.
    driver.click(QPoint(a.x(), (a.y() + b.y()) / 2));
    ASSERT_EQ(driver.view()->selectedObjects().size(), 1);
    EXPECT_TRUE(driver.menuItem({QStringLiteral("Edit"), QStringLiteral("Copy")})->isEnabled());
    driver.key(Qt::Key_C, Qt::ControlModifier);
    const QPoint e(w * 70 / 100, h * 80 / 100);
    QCursor::setPos(driver.view()->mapToGlobal(e));
    VORN_ASSERT_SOON(QCursor::pos() == driver.view()->mapToGlobal(e));
    driver.key(Qt::Key_V, Qt::ControlModifier);
    QList<Vorn::RectangleObject *> rectangles = AppTest::objectsOf<Vorn::RectangleObject>(doc);
    ASSERT_EQ(rectangles.size(), 2);
    const QRectF pasted = mainWindowEditingRect(rectangles.last());
    expectNear(pasted.center(), driver.world(e), tolerance, "pasted at the cursor");
    EXPECT_NEAR(pasted.width(), drawn.width(), 1e-6);
    EXPECT_EQ(doc->undoText(), QStringLiteral("Paste"));
    EXPECT_TRUE(doc->isModified());
    driver.click(emptyPaper);

    // Save under a new name.
    bool seen = false;
    AppTest::answerFileDialog(path, &seen);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Save As")}));
    VORN_ASSERT_SOON(seen);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(driver.window->activeSessionFilePath(), path);
    EXPECT_FALSE(doc->isModified());
    const int tab = driver.window->activeSession();
    EXPECT_EQ(driver.window->documentTabBar()->tabText(tab), QStringLiteral("Plan.VORN"));
    EXPECT_TRUE(driver.window->windowTitle().startsWith(QStringLiteral("Plan.VORN")));
    expectDrawnOutlines(driver, drawn, line, emptyPaper, "saved");

    // Close its tab; open it again from the recent files.
    driver.clickTabClose(tab);
    EXPECT_EQ(driver.window->sessionCount(), tabsBefore);
    EXPECT_NE(driver.window->activeSessionFilePath(), path);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Open Recent"), QStringLiteral("Plan.VORN")}));
    ASSERT_EQ(driver.window->activeSessionFilePath(), path);
    doc = driver.document();
    rectangles = AppTest::objectsOf<Vorn::RectangleObject>(doc);
    ASSERT_EQ(rectangles.size(), 2);
    EXPECT_EQ(mainWindowEditingRect(rectangles.first()), drawn);
    EXPECT_EQ(mainWindowEditingRect(rectangles.last()), pasted);
    ASSERT_EQ(AppTest::objectsOf<Vorn::LineObject>(doc).size(), 1);
    EXPECT_EQ(mainWindowEditingLine(AppTest::objectsOf<Vorn::LineObject>(doc).first()), line);
    // The history came back with the file (after the open's own work).
    VORN_ASSERT_SOON(driver.menuItem({QStringLiteral("Edit"), QStringLiteral("Undo")})->text()
                     == QStringLiteral("Undo Paste"));

    // The view came back too: the drawing is where it was on the screen, with
    // its outlines drawn.
    expectDrawnOutlines(driver, drawn, line, emptyPaper, "reopened");
    expectDrawnOutlines(driver, pasted, line, emptyPaper, "reopened, the pasted rectangle");
}

TEST(MainWindowEditing, TabsKeepTheirViews)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    const auto wheel = [&driver](const QPoint &at, int angle) {
        QWindow *target = driver.canvasWindow();
        QWindowSystemInterface::handleWheelEvent(target, at, target->mapToGlobal(at), QPoint(), QPoint(0, angle));
        driver.settle();
    };
    const auto camera = [&driver] {
        const Vorn::Camera2D &c = driver.view()->camera;
        return std::make_pair(c.center, c.zoom);
    };
    const int w = driver.view()->width();
    const int h = driver.view()->height();

    driver.key(Qt::Key_N, Qt::ControlModifier);
    const int first = driver.window->activeSession();
    wheel(QPoint(w / 3, h / 3), 360);
    const auto firstView = camera();
    driver.key(Qt::Key_N, Qt::ControlModifier);
    const int second = driver.window->activeSession();
    ASSERT_NE(first, second);
    wheel(QPoint(w * 2 / 3, h / 2), -480);
    const auto secondView = camera();
    ASSERT_NE(firstView.second, secondView.second);

    driver.clickTab(first);
    EXPECT_EQ(driver.window->activeSession(), first);
    EXPECT_NEAR(camera().second, firstView.second, 1e-9);
    expectNear(camera().first, firstView.first, 1e-6, "first tab's centre");
    driver.clickTab(second);
    EXPECT_EQ(driver.window->activeSession(), second);
    EXPECT_NEAR(camera().second, secondView.second, 1e-9);
    expectNear(camera().first, secondView.first, 1e-6, "second tab's centre");
}

namespace {

// Types into a field as a person does: click, select all, type.
void mainWindowEditingType(QWidget *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

} // namespace

TEST(MainWindowEditing, TransformAndRescaleFromTheToolsMenu)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    Vorn::Document *doc = driver.document();
    const int w = driver.view()->width();
    const int h = driver.view()->height();
    const QPoint a(w * 40 / 100, h * 40 / 100), b(w * 50 / 100, h * 60 / 100);
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Rectangle")));
    driver.slowDrag(a, b);
    ASSERT_EQ(AppTest::objectsOf<Vorn::RectangleObject>(doc).size(), 1);
    Vorn::RectangleObject *rectangle = AppTest::objectsOf<Vorn::RectangleObject>(doc).first();
    const QRectF drawn = mainWindowEditingRect(rectangle);

    // Nothing selected: Transform shows no dialog.
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    driver.click(QPoint(w * 10 / 100, h * 90 / 100));
    ASSERT_TRUE(driver.view()->selectedObjects().isEmpty());
    bool seen = false;
    QPointer<QTimer> watch = AppTest::whenModal([](QWidget *modal) { modal->close(); }, &seen, 600);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Tools"), QStringLiteral("Transform")})); // it triggered
    EXPECT_TRUE(AppTest::noModalCame(watch, seen));

    // Translate the selected rectangle by 100 display units along x.
    driver.click(QPoint(a.x(), (a.y() + b.y()) / 2));
    ASSERT_EQ(driver.view()->selectedObjects().size(), 1);
    QString title;
    AppTest::whenModal(
        [&title](QWidget *modal) {
            auto *dialog = qobject_cast<Vorn::TransformDialog *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            title = dialog->windowTitle();
            mainWindowEditingType(dialog->valuesEditor()->field(0), QStringLiteral("100"));
            QPushButton *apply = nullptr;
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral("Apply"))
                    apply = button;
            }
            ASSERT_NE(apply, nullptr);
            QTest::mouseClick(apply, Qt::LeftButton);
        },
        &seen);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Tools"), QStringLiteral("Transform")}));
    VORN_ASSERT_SOON(seen);
    EXPECT_EQ(title, QStringLiteral("Transform \u2014 Translate"));
    const double step = Vorn::SceneUnits::instance().fromDisplay(100.0);
    const QRectF moved = mainWindowEditingRect(rectangle);
    EXPECT_NEAR(moved.center().x() - drawn.center().x(), step, 1e-6);
    EXPECT_NEAR(moved.center().y(), drawn.center().y(), 1e-6);
    EXPECT_TRUE(doc->undoText().startsWith(QStringLiteral("Transform")));

    // Rescale the entire document by a factor of 2: about the origin.
    AppTest::whenModal(
        [](QWidget *modal) {
            auto *dialog = qobject_cast<Vorn::RescaleDialog *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            EXPECT_FALSE(dialog->rescaleButton()->isEnabled());
            QTest::mouseClick(dialog->byFactorButton(), Qt::LeftButton);
            mainWindowEditingType(dialog->factorField(), QStringLiteral("2"));
            ASSERT_TRUE(dialog->rescaleButton()->isEnabled());
            QTest::mouseClick(dialog->rescaleButton(), Qt::LeftButton);
        },
        &seen);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Tools"), QStringLiteral("Rescale")}));
    VORN_ASSERT_SOON(seen);
    // The size may be carried by the object's scale: its bounds tell.
    const QRectF scaled = rectangle->boundingRect();
    expectNear(scaled.center(), moved.center() * 2.0, 1e-6, "centre about the origin");
    EXPECT_NEAR(scaled.width(), moved.width() * 2.0, 1e-6);
    EXPECT_NEAR(scaled.height(), moved.height() * 2.0, 1e-6);
    EXPECT_EQ(doc->undoText(), QStringLiteral("Rescale Document"));

    // In Paperwork neither command opens.
    auto *modeSwitch = driver.window->documentControls()->findChild<Vorn::ModeSwitchWidget *>();
    ASSERT_NE(modeSwitch, nullptr);
    QTest::mouseClick(modeSwitch->paperworkButton(), Qt::LeftButton);
    ASSERT_TRUE(driver.window->isPaperworkMode());
    for (const QString &command : {QStringLiteral("Transform"), QStringLiteral("Rescale")}) {
        watch = AppTest::whenModal([](QWidget *modal) { modal->close(); }, &seen, 600);
        ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Tools"), command})); // it triggered
        EXPECT_TRUE(AppTest::noModalCame(watch, seen)) << command.toStdString();
    }
    EXPECT_EQ(rectangle->boundingRect(), scaled);
}
