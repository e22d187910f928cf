// Docking layer: a saved state brings back every dock's area, closed state
// and the centre's current tab in a fresh window; damaged, foreign or
// wrong-version states are refused and change nothing; a layout drawn as
// nested splitters lands in the window's areas with its closed docks and its
// corners; the extent of a layout is measured from its outermost splitters;
// close handling follows the dock's features.

#include "UiKitTestSupport.h"
#include "ui/kit/DockCentreArea.h"
#include "ui/kit/DockLayoutTree.h"
#include "ui/kit/DockManager.h"
#include "ui/kit/DockStateXml.h"
#include "ui/kit/DockWidget.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A window with two centre docks and five panel docks, as the program builds
// its own: tools at the left, controls at the top, a bottom row, a right column.
struct DockedWindow
{
    QMainWindow window;
    Vorn::DockManager *manager = nullptr;

    Vorn::DockWidget *make(const QString &name)
    {
        auto *dock = new Vorn::DockWidget(name, &window);
        dock->setObjectName(name);
        dock->setWidget(new QLabel(name));
        return dock;
    }
    Vorn::DockWidget *dock(const QString &name) const { return manager->findDockWidget(name); }

    DockedWindow()
    {
        manager = new Vorn::DockManager(&window);
        manager->addDockWidget(Vorn::DockManager::CenterDockWidgetArea, make(QStringLiteral("dock-view")));
        manager->addDockWidgetTabToArea(make(QStringLiteral("dock-paper")), dock(QStringLiteral("dock-view")));
        manager->addDockWidget(Vorn::DockManager::LeftDockWidgetArea, make(QStringLiteral("dock-tools")));
        manager->addDockWidget(Vorn::DockManager::BottomDockWidgetArea, make(QStringLiteral("dock-more-tools")),
                               dock(QStringLiteral("dock-tools")));
        manager->addDockWidget(Vorn::DockManager::TopDockWidgetArea, make(QStringLiteral("dock-controls")));
        manager->addDockWidget(Vorn::DockManager::RightDockWidgetArea, make(QStringLiteral("dock-inspector")));
        manager->addDockWidget(Vorn::DockManager::BottomDockWidgetArea, make(QStringLiteral("dock-library")));
        window.resize(1200, 800);
    }
};

const char *const dockManagerTestLayout = R"(<?xml version="1.0"?>
<DockState Version="0">
 <Container Floating="0">
  <Splitter Orientation="|">
   <Splitter Orientation="-">
    <Area><Widget Name="dock-tools" Closed="0"/></Area>
    <Area><Widget Name="dock-more-tools" Closed="1"/></Area>
    <Sizes>300 200 </Sizes>
   </Splitter>
   <Splitter Orientation="-">
    <Area><Widget Name="dock-controls" Closed="0"/></Area>
    <Area Current="dock-paper"><Widget Name="dock-view" Closed="0"/><Widget Name="dock-paper" Closed="0"/></Area>
    <Area><Widget Name="dock-library" Closed="0"/><Widget Name="dock-not-built" Closed="0"/></Area>
    <Sizes>100 500 200 </Sizes>
   </Splitter>
   <Sizes>250 950 </Sizes>
  </Splitter>
 </Container>
</DockState>
)";

// The saved state with the bytes of QMainWindow's own state changed by
// `damage` (which sees them decoded from the XML's base64).
QByteArray dockManagerTestDamaged(const QByteArray &state, const std::function<void(QByteArray &)> &damage)
{
    QByteArray xml = Vorn::dockStateXml(state);
    const qsizetype from = xml.indexOf("<MainWindow>") + 12;
    const qsizetype to = xml.indexOf("</MainWindow>");
    QByteArray window = QByteArray::fromBase64(xml.mid(from, to - from));
    damage(window);
    xml.replace(from, to - from, window.toBase64());
    return qCompress(xml);
}

void dockManagerTestPutInt(QByteArray &bytes, qsizetype at, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((quint32(value) >> (24 - 8 * i)) & 0xff);
}

} // namespace

TEST(DockManager, SavedStateComesBackInAFreshWindow)
{
    UiKitTest::app();
    QByteArray state;
    {
        DockedWindow before;
        ASSERT_TRUE(UiKitTest::showAndWait(before.window));
        before.dock(QStringLiteral("dock-inspector"))->toggleView(false);
        before.dock(QStringLiteral("dock-view"))->toggleView(false);
        before.dock(QStringLiteral("dock-view"))->toggleView(true);
        before.dock(QStringLiteral("dock-paper"))->setAsCurrentTab();
        before.manager->removeDockWidget(before.dock(QStringLiteral("dock-library")));
        before.window.addDockWidget(Qt::LeftDockWidgetArea, before.make(QStringLiteral("stray")));
        state = before.manager->saveState(0);
    }
    EXPECT_TRUE(Vorn::dockStateXml(state).startsWith("<?xml"));

    DockedWindow after;
    ASSERT_TRUE(UiKitTest::showAndWait(after.window));
    after.manager->addDockWidget(Vorn::DockManager::RightDockWidgetArea, after.dock(QStringLiteral("dock-tools")));
    ASSERT_TRUE(after.manager->restoreState(state, 0));
    EXPECT_EQ(after.manager->dockWidgetArea(after.dock(QStringLiteral("dock-tools"))),
              Vorn::DockManager::LeftDockWidgetArea);
    EXPECT_TRUE(after.dock(QStringLiteral("dock-inspector"))->isClosed());
    EXPECT_FALSE(after.dock(QStringLiteral("dock-inspector"))->isVisible());
    EXPECT_FALSE(after.dock(QStringLiteral("dock-tools"))->isClosed());
    EXPECT_EQ(after.manager->centreArea()->currentDock(), after.dock(QStringLiteral("dock-paper")));
    EXPECT_FALSE(after.dock(QStringLiteral("dock-view"))->isClosed());
}

TEST(DockManager, DamagedStatesChangeNothing)
{
    UiKitTest::app();
    DockedWindow window;
    ASSERT_TRUE(UiKitTest::showAndWait(window.window));
    const QByteArray good = window.manager->saveState(0);
    QByteArray truncatedXml = Vorn::dockStateXml(good);
    truncatedXml.chop(truncatedXml.size() / 2);
    QByteArray badBlob = Vorn::dockStateXml(good);
    const int blobAt = badBlob.indexOf("<MainWindow>") + 12;
    badBlob.replace(blobAt, 16, "AAAAAAAAAAAAAAAA");
    const QList<QByteArray> damaged = {
        QByteArray(),
        QByteArray("not a dock state at all"),
        good.left(good.size() / 2),
        truncatedXml,
        badBlob,
        QByteArray("<?xml version=\"1.0\"?><Other/>"),
        QByteArray("<?xml version=\"1.0\"?><DockState Version=\"0\"><Container Floating=\"0\"><Area>"
                   "<Widget Name=\"nobody\"/></Area></Container></DockState>"),
    };
    for (const QByteArray &state : damaged) {
        EXPECT_FALSE(window.manager->restoreState(state, 0)) << state.left(60).constData();
        EXPECT_EQ(window.manager->dockWidgetArea(window.dock(QStringLiteral("dock-tools"))),
                  Vorn::DockManager::LeftDockWidgetArea);
        EXPECT_FALSE(window.dock(QStringLiteral("dock-inspector"))->isClosed());
    }
    EXPECT_FALSE(window.manager->restoreState(good, 1)); // another version
    EXPECT_TRUE(window.manager->restoreState(good, 0));
}

TEST(DockManager, DamagedWindowStateIsCheckedBeforeQtSeesIt)
{
    // One damaged byte in the window's own state: Qt's restoreState indexes
    // its four dock areas with the stored index unchecked. Each damage below
    // is refused, changing nothing.
    UiKitTest::app();
    DockedWindow window;
    ASSERT_TRUE(UiKitTest::showAndWait(window.window));
    const QByteArray good = window.manager->saveState(0);
    // The window's state: 0xff, version, 0xfd, the area count, then the first
    // area's index, size and its splitter or tab group.
    const struct
    {
        const char *what;
        std::function<void(QByteArray &)> damage;
    } cases[] = {
        {"dock area index past the four areas", [](QByteArray &b) { dockManagerTestPutInt(b, 13, 0x7fffffff); }},
        {"negative dock area index", [](QByteArray &b) { dockManagerTestPutInt(b, 13, -70000); }},
        {"dock area count past four", [](QByteArray &b) { dockManagerTestPutInt(b, 9, 9); }},
        {"orientation 7", [](QByteArray &b) { b[26] = 7; }},
        {"item marker unknown", [](QByteArray &b) { b[31] = char(0x42); }},
        {"one byte short", [](QByteArray &b) { b.chop(1); }},
        {"one byte more", [](QByteArray &b) { b.append('\0'); }},
        {"corner naming no area", [](QByteArray &b) {
             const qsizetype toolBars = b.lastIndexOf(char(0xfc));
             dockManagerTestPutInt(b, toolBars - 4, 0x55);
         }},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(window.manager->restoreState(dockManagerTestDamaged(good, c.damage), 0)) << c.what;
        EXPECT_EQ(window.manager->dockWidgetArea(window.dock(QStringLiteral("dock-tools"))),
                  Vorn::DockManager::LeftDockWidgetArea)
            << c.what;
    }
    // Unchanged bytes go through the same road and are taken.
    EXPECT_TRUE(window.manager->restoreState(dockManagerTestDamaged(good, [](QByteArray &) {}), 0));
}

TEST(DockManager, LayoutOfSplittersFillsTheAreas)
{
    UiKitTest::app();
    for (const bool compressed : {false, true}) {
        DockedWindow window;
        ASSERT_TRUE(UiKitTest::showAndWait(window.window));
        const QByteArray xml(dockManagerTestLayout);
        ASSERT_TRUE(window.manager->restoreState(compressed ? qCompress(xml) : xml, 0));
        UiKitTest::handlePostedEvents(); // the posted layout requests place the docks
        const auto area = [&window](const char *name) {
            return window.manager->dockWidgetArea(window.dock(QLatin1String(name)));
        };
        EXPECT_EQ(area("dock-tools"), Vorn::DockManager::LeftDockWidgetArea);
        EXPECT_EQ(area("dock-more-tools"), Vorn::DockManager::LeftDockWidgetArea);
        EXPECT_EQ(area("dock-controls"), Vorn::DockManager::TopDockWidgetArea);
        EXPECT_EQ(area("dock-library"), Vorn::DockManager::BottomDockWidgetArea);
        EXPECT_TRUE(window.dock(QStringLiteral("dock-more-tools"))->isClosed());
        EXPECT_TRUE(window.dock(QStringLiteral("dock-inspector"))->isClosed()); // not in the layout
        EXPECT_FALSE(window.dock(QStringLiteral("dock-library"))->isClosed());
        EXPECT_EQ(window.manager->centreArea()->currentDock(), window.dock(QStringLiteral("dock-paper")));
        // The left column is split off first: it owns the left corners.
        EXPECT_EQ(window.window.corner(Qt::TopLeftCorner), Qt::LeftDockWidgetArea);
        EXPECT_EQ(window.window.corner(Qt::BottomLeftCorner), Qt::LeftDockWidgetArea);
        EXPECT_EQ(window.window.corner(Qt::BottomRightCorner), Qt::BottomDockWidgetArea);
        const QRect tools = window.dock(QStringLiteral("dock-tools"))->geometry();
        const QRect library = window.dock(QStringLiteral("dock-library"))->geometry();
        EXPECT_LT(tools.right(), library.left());
        EXPECT_GT(library.top(), window.dock(QStringLiteral("dock-controls"))->geometry().bottom());
    }
}

TEST(DockManager, LayoutExtentFromTheOutermostSplitters)
{
    struct Case
    {
        const char *xml;
        QSize extent;
    };
    const Case cases[] = {
        {dockManagerTestLayout, QSize(1200, 800)},
        // A floating container does not count; a stacked root gives the height
        // and its largest side-by-side child the width.
        {R"(<?xml version="1.0"?><DockState><Container Floating="1"><Splitter Orientation="|"><Sizes>5000 </Sizes>
            </Splitter></Container><Container Floating="0"><Splitter Orientation="-">
            <Splitter Orientation="|"><Sizes>10 20 </Sizes></Splitter>
            <Splitter Orientation="|"><Sizes>40 </Sizes></Splitter><Sizes>7 8 </Sizes></Splitter>
            </Container></DockState>)",
         QSize(40, 15)},
        {R"(<?xml version="1.0"?><DockState><Container Floating="0"><Area/></Container></DockState>)", QSize(-1, -1)},
        {"<?xml version=\"1.0\"?><DockState><Container", QSize(-1, -1)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Vorn::dockLayoutExtent(QByteArray(c.xml)), c.extent) << c.xml;
    EXPECT_EQ(Vorn::dockStateXml(qCompress(QByteArray("<?xml x"))), QByteArray("<?xml x"));
    EXPECT_TRUE(Vorn::dockStateXml(QByteArray("garbage")).isEmpty());
    // A damaged size in the compressed state's header: qUncompress would
    // allocate gigabytes for it before reading a byte.
    QByteArray declaredHuge = qCompress(QByteArray(dockManagerTestLayout));
    declaredHuge[0] = char(0xff);
    EXPECT_TRUE(Vorn::dockStateXml(declaredHuge).isEmpty());
    QByteArray declaredSmall = qCompress(QByteArray(dockManagerTestLayout));
    declaredSmall[2] = 0;
    declaredSmall[3] = 1;
    EXPECT_EQ(Vorn::dockStateXml(declaredSmall), QByteArray(dockManagerTestLayout));
}

TEST(DockManager, HugeSizesAreBoundedAndDeepNestingRefused)
{
    // Sizes as large as an int can say: the sums stay in range and the
    // layout still lands.
    const QByteArray huge = QByteArray(dockManagerTestLayout)
                                .replace("<Sizes>300 200 </Sizes>", "<Sizes>2147483647 2147483647 </Sizes>")
                                .replace("<Sizes>250 950 </Sizes>", "<Sizes>2147483647 2147483647 </Sizes>");
    const int most = Vorn::kDockLayoutMaxSize;
    EXPECT_EQ(Vorn::dockLayoutExtent(huge), QSize(2 * most, 2 * most));
    UiKitTest::app();
    {
        DockedWindow window;
        ASSERT_TRUE(UiKitTest::showAndWait(window.window));
        ASSERT_TRUE(window.manager->restoreState(huge, 0));
        EXPECT_EQ(window.manager->dockWidgetArea(window.dock(QStringLiteral("dock-tools"))),
                  Vorn::DockManager::LeftDockWidgetArea);
    }

    // A hundred thousand nested splitters: refused with a reason, nothing
    // changes, and no walk goes that deep.
    QByteArray deep = "<?xml version=\"1.0\"?><DockState><Container Floating=\"0\">";
    for (int i = 0; i < 100000; ++i)
        deep += "<Splitter Orientation=\"|\">";
    deep += "<Area><Widget Name=\"dock-view\"/></Area>";
    for (int i = 0; i < 100000; ++i)
        deep += "</Splitter>";
    deep += "</Container></DockState>";
    QList<Vorn::DockLayoutContainer> containers;
    QString error;
    EXPECT_FALSE(Vorn::parseDockLayout(deep, &containers, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("deeper"))) << error.toStdString();
    EXPECT_EQ(Vorn::dockLayoutExtent(deep), QSize(-1, -1));
    DockedWindow window;
    ASSERT_TRUE(UiKitTest::showAndWait(window.window));
    EXPECT_FALSE(window.manager->restoreState(deep, 0));
    EXPECT_EQ(window.manager->dockWidgetArea(window.dock(QStringLiteral("dock-tools"))),
              Vorn::DockManager::LeftDockWidgetArea);
}

TEST(DockManager, CloseFollowsTheFeatures)
{
    UiKitTest::app();
    DockedWindow window;
    ASSERT_TRUE(UiKitTest::showAndWait(window.window));
    Vorn::DockWidget *inspector = window.dock(QStringLiteral("dock-inspector"));
    QSignalSpy toggled(inspector, &Vorn::DockWidget::viewToggled);
    inspector->close();
    EXPECT_TRUE(inspector->isClosed());
    inspector->toggleView(false);
    inspector->toggleView(true);
    EXPECT_EQ(toggled.count(), 2);

    Vorn::DockWidget *view = window.dock(QStringLiteral("dock-view"));
    view->setFeature(Vorn::DockWidget::CustomCloseHandling, true);
    QSignalSpy closeRequested(view, &Vorn::DockWidget::closeRequested);
    view->close();
    EXPECT_EQ(closeRequested.count(), 1);
    EXPECT_FALSE(view->isClosed());

    QPointer<Vorn::DockWidget> library = window.dock(QStringLiteral("dock-library"));
    library->setFeature(Vorn::DockWidget::DockWidgetDeleteOnClose, true);
    library->close();
    VORN_EXPECT_SOON(library.isNull());
    EXPECT_EQ(window.manager->findDockWidget(QStringLiteral("dock-library")), nullptr);

    Vorn::DockWidget *tools = window.dock(QStringLiteral("dock-tools"));
    QSignalSpy floated(window.manager, &Vorn::DockManager::floatingWidgetCreated);
    tools->setFloating();
    EXPECT_TRUE(tools->isFloating());
    EXPECT_EQ(floated.count(), 1);
    view->setFloating();
    EXPECT_FALSE(view->isFloating()); // centre docks stay
}
