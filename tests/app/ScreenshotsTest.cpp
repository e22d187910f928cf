// Screenshots of the real main window with a small drawing, in the Dark and
// the Light theme, for the README: run by scripts/screenshots.sh (under Xvfb)
// with VORN_SCREENSHOT_DIR naming the folder; not a test of ctest's.

#include "MainWindowDriver.h"

#include "scene/data/SceneObject2D.h"
#include "ui/kit/ThemeManager.h"
#include "ui/panels/ToolboxPanel.h"

#include <QDir>
#include <QScreen>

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
        shape->strokeFill().strokeWidth.set(3.0);
        shape->strokeFill().fillColor.set(qint32(colour));
        shape->strokeFill().fillOpacity.set(0.25);
    }
    doc->commitTransaction();
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    driver.click(at(30, 40));
}

} // namespace

TEST(Screenshots, DISABLED_MainWindowInBothThemes)
{
    const QString folder = qEnvironmentVariable("VORN_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "set VORN_SCREENSHOT_DIR";
    QDir().mkpath(folder);
    AppTest::app();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorn Mirlow"));
    for (const char *theme : {"Dark", "Light"}) {
        AppTest::theme(theme);
        AppTest::MainWindowDriver driver;
        ASSERT_TRUE(driver.start());
        VORN_ASSERT_SOON(driver.window->toolbox()->isVisible()); // the default layout is laid
        screenshotsDraw(driver);
        QTest::qWait(400);
        const QRect frame = driver.window->frameGeometry();
        const QImage shot =
            driver.window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
        const QString path = folder + QStringLiteral("/main-window-%1.png").arg(QString::fromLatin1(theme).toLower());
        ASSERT_TRUE(shot.save(path)) << path.toStdString();
        driver.window->close();
    }
}
