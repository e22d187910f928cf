// The DMX Patch dock in the real main window, driven with the mouse and keys.
// Invariants checked:
// - Tools > DMX Patch brings up the panel, which lists every lighting device
//   (and nothing else) with its unit, channel, name, mode, universe, address,
//   footprint and position, in the chosen route's order;
// - overlapping rows are washed red and rows past channel 512 amber, with the
//   reason as tooltip, in the current theme's colours;
// - without a route the header sorts by the column's key;
// - a canvas selection selects the rows, a row click selects on the canvas;
// - the route is drawn on the canvas while Preview is on and the panel shows,
//   and gone when the preview is turned off or the panel closed;
// - the ghost values are what Apply writes, each Apply one undo step;
// - start values out of range or not numbers are refused, and the document
//   stays as it was;
// - Reverse, Mirror and Rotate reorder the rows and the previewed route;
//   with rows selected, the ghost and Apply cover those rows alone;
// - closing with both previews pending and choosing Apply leaves two undo
//   steps; rows leave with their fixtures and come back on undo;
// - undo and redo by the keys show in the rows; the route shows in the 3D
//   view too; the patch comes back with the saved file and its history.

#include "MainWindowDriver.h"
#include "PatchTestSupport.h"

#include "app/services/AppSettings.h"
#include "scene/data/CircleObject.h"
#include "scene/data/RectangleObject.h"
#include "ui/kit/ThemeManager.h"
#include "ui/panels/DmxPatchPanel.h"
#include "view3d/host/UnifiedViewport.h"
#include "view3d/host/Viewport3D.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QQuickView>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using Driver = AppTest::MainWindowDriver;

void dmxPanelResetSettings(int patchAddress = 0)
{
    QSettings settings(Vorn::configIniPath(), QSettings::IniFormat);
    settings.remove(QStringLiteral("DmxPatchPanel"));
    if (patchAddress > 0)
        settings.setValue(QStringLiteral("DmxPatchPanel/patchAddress"), patchAddress);
}

// A fixture drawn as a small circle, centred on a pixel of the design view.
Vorn::LightingDevice *dmxPanelFixture(Driver &driver, const QString &label, int footprint, const QPoint &pixel)
{
    Vorn::Document *document = driver.document();
    const QPointF at = driver.world(pixel);
    Vorn::LightingDevice *device = VornTest::patchFixture(*document, label, footprint, at.x(), at.y());
    auto *mark = document->createObject<Vorn::CircleObject>();
    mark->radiusAttribute().set(std::abs(driver.world(QPoint(10, 0)).x() - driver.world(QPoint(0, 0)).x()));
    device->appendChild(mark);
    return device;
}

// Tools > DMX Patch; the floating panel is then put in the bottom-left corner
// of the screen, clear of the canvas's upper part where the fixtures are.
Vorn::DmxPatchPanel *dmxPanelOpen(Driver &driver)
{
    if (!driver.chooseMenu({QStringLiteral("Tools"), QStringLiteral("DMX Patch")}))
        return nullptr;
    Vorn::DmxPatchPanel *panel = driver.window->dmxPatch();
    if (!panel || !VORN_SOON(5000, panel->isVisible()))
        return nullptr;
    QWidget *frame = panel->window();
    if (frame != driver.window.get()) {
        const QRect area = frame->screen()->availableGeometry();
        const QRect wanted(area.left(), area.bottom() - 420, 900, 380);
        frame->setGeometry(wanted);
        if (!VORN_SOON(5000, frame->geometry().top() >= area.bottom() - 500))
            return nullptr;
    }
    return panel;
}

QTreeWidgetItem *dmxPanelRow(QTreeWidget *table, const QString &name)
{
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
        if (table->topLevelItem(i)->text(2) == name)
            return table->topLevelItem(i);
    }
    return nullptr;
}

// The names of the rows, top to bottom.
QString dmxPanelOrder(QTreeWidget *table)
{
    QStringList names;
    for (int i = 0; i < table->topLevelItemCount(); ++i)
        names.append(table->topLevelItem(i)->text(2));
    return names.join(QLatin1Char(','));
}

QString dmxPanelCells(QTreeWidgetItem *item, QList<int> columns = {0, 1, 2, 3, 4, 5, 6})
{
    QStringList cells;
    for (int column : columns)
        cells.append(item->text(column));
    return cells.join(QLatin1Char('|'));
}

void dmxPanelClickRow(QTreeWidget *table, QTreeWidgetItem *item, Qt::KeyboardModifiers modifiers = {})
{
    table->scrollToItem(item);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, table->visualItemRect(item).center());
}

void dmxPanelClickHeader(QTreeWidget *table, int column)
{
    QHeaderView *header = table->header();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// Selects all of the box's value and types the text, then Return.
void dmxPanelType(QSpinBox *box, const QString &text)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The route's ink: the canvas draws it in a strong pink; a thin line that
// falls between two pixel rows shows paler on both, still far from grey.
bool dmxPanelRouteInk(const QColor &c)
{
    return c.red() > 180 && c.blue() > 140 && c.red() - c.green() > 60 && c.blue() - c.green() > 40;
}

// Route ink across the segment between two fixtures, a quarter and three
// quarters of the way (clear of the circles and the arrow in the middle).
bool dmxPanelRouteBetween(const QImage &shot, const QPoint &from, const QPoint &to)
{
    for (int quarter : {1, 3}) {
        const QPoint at = from + (to - from) * quarter / 4;
        bool found = false;
        for (int d = -3; d <= 3 && !found; ++d)
            found = dmxPanelRouteInk(shot.pixelColor(at + QPoint(0, d)));
        if (!found)
            return false;
    }
    return true;
}

bool dmxPanelItalicAccent(QTreeWidgetItem *item, int column)
{
    return item->font(column).italic()
        && item->foreground(column).color() == Vorn::ThemeManager::instance()->palette.accent;
}

QColor dmxPanelWash(const QColor &role)
{
    QColor colour = role;
    colour.setAlpha(70);
    return colour;
}

} // namespace

TEST(DmxPatchPanel, ListsSortsValidatesAndFollowsTheSelection)
{
    AppTest::theme("Dark");
    dmxPanelResetSettings();
    Driver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    // Open on the empty drawing: nothing listed, nothing to apply.
    Vorn::DmxPatchPanel *panel = dmxPanelOpen(driver);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->countLabel()->text(), QStringLiteral("0 fixtures"));
    EXPECT_FALSE(panel->patchApplyButton()->isEnabled());
    EXPECT_FALSE(panel->numberApplyButton()->isEnabled());

    // Fixtures placed while the panel shows join it one by one.
    const int w = driver.view()->width();
    const int y = driver.view()->height() / 4;
    // Listed in this order; their x order is Wash 2, Spot 1, Beam, Wash 1, Spot 2.
    Vorn::LightingDevice *wash1 = dmxPanelFixture(driver, QStringLiteral("Wash 1"), 12, {w * 76 / 100, y});
    Vorn::LightingDevice *wash2 = dmxPanelFixture(driver, QStringLiteral("Wash 2"), 12, {w * 55 / 100, y});
    Vorn::LightingDevice *spot1 = dmxPanelFixture(driver, QStringLiteral("Spot 1"), 8, {w * 62 / 100, y});
    Vorn::LightingDevice *spot2 = dmxPanelFixture(driver, QStringLiteral("Spot 2"), 0, {w * 83 / 100, y});
    Vorn::LightingDevice *beam = dmxPanelFixture(driver, QString(), 16, {w * 69 / 100, y});
    driver.document()->createObject<Vorn::RectangleObject>(); // not a fixture: never listed
    VornTest::setPatch(wash1, 1, 1);  // 1-12
    VornTest::setPatch(wash2, 1, 5);  // 5-16: overlaps Wash 1
    VornTest::setPatch(spot1, 1, 509); // 509-516: past 512
    VornTest::setPatch(spot2, 3, 0);  // no address: unpatched
    Vorn::Patch::stringAttribute(beam, "unitName")->set(QStringLiteral("Beam"));
    Vorn::Patch::stringAttribute(wash1, "mode")->set(QStringLiteral("Extended"));
    const struct
    {
        Vorn::LightingDevice *device;
        const char *unit;
        int channel;
    } numbers[] = {{wash1, "3", 5}, {wash2, "007", 3}, {spot1, "12A", 1}, {spot2, "A12", 4}, {beam, "", 2}};
    for (const auto &n : numbers) {
        Vorn::Patch::stringAttribute(n.device, "unitNumber")->set(QString::fromLatin1(n.unit));
        Vorn::Patch::intAttribute(n.device, "channel")->set(n.channel);
    }

    QTreeWidget *table = panel->table();
    VORN_ASSERT_SOON(table->topLevelItemCount() == 5);
    EXPECT_EQ(panel->countLabel()->text(), QStringLiteral("5 fixtures"));
    VORN_EXPECT_SOON(dmxPanelOrder(table) == QStringLiteral("Wash 2,Spot 1,Beam,Wash 1,Spot 2")); // Line: by x
    EXPECT_EQ(dmxPanelCells(dmxPanelRow(table, QStringLiteral("Wash 1"))), QStringLiteral("3|5|Wash 1|Extended|1|1|12"));
    EXPECT_EQ(dmxPanelCells(dmxPanelRow(table, QStringLiteral("Wash 2"))), QStringLiteral("007|3|Wash 2||1|5|12"));
    EXPECT_EQ(dmxPanelCells(dmxPanelRow(table, QStringLiteral("Spot 1"))), QStringLiteral("12A|1|Spot 1||1|509|8"));
    EXPECT_EQ(dmxPanelCells(dmxPanelRow(table, QStringLiteral("Spot 2"))), QStringLiteral("A12|4|Spot 2||||1"))
        << "unpatched: no universe or address; an empty footprint counts one channel";
    EXPECT_EQ(dmxPanelCells(dmxPanelRow(table, QStringLiteral("Beam"))), QStringLiteral("|2|Beam||||16"));
    const QPointF at = driver.world({w * 76 / 100, y});
    EXPECT_EQ(dmxPanelCells(dmxPanelRow(table, QStringLiteral("Wash 1")), {7, 8, 9}),
              QStringLiteral("%1|%2|0.00").arg(at.x() / 10000.0, 0, 'f', 2).arg(at.y() / 10000.0, 0, 'f', 2));

    // The findings: washed rows with the reason as tooltip.
    const Vorn::UiTheme::Palette &dark = Vorn::ThemeManager::instance()->palette;
    VORN_ASSERT_SOON(dmxPanelRow(table, QStringLiteral("Wash 1"))->background(0).color() == dmxPanelWash(dark.danger));
    const struct
    {
        const char *name;
        QColor wash;
        QString tip;
    } findings[] = {
        {"Wash 1", dmxPanelWash(dark.danger), QStringLiteral("Overlaps Wash 2 (universe 1, addresses 5\u201316)")},
        {"Wash 2", dmxPanelWash(dark.danger), QStringLiteral("Overlaps Wash 1 (universe 1, addresses 1\u201312)")},
        {"Spot 1", dmxPanelWash(dark.warning), QStringLiteral("Footprint 8 runs past channel 512 (addresses 509\u2013516)")},
        {"Spot 2", QColor(), QString()},
        {"Beam", QColor(), QString()},
    };
    for (const auto &f : findings) {
        QTreeWidgetItem *row = dmxPanelRow(table, QString::fromLatin1(f.name));
        for (int column = 0; column < 10; ++column) {
            EXPECT_EQ(row->background(column).style() == Qt::NoBrush ? QColor() : row->background(column).color(), f.wash)
                << f.name << " column " << column;
            EXPECT_EQ(row->toolTip(column), f.tip) << f.name;
        }
    }
    // ... as painted: the washed row over the plain one.
    table->clearSelection();
    const QImage rows = table->viewport()->grab().toImage();
    const auto nameCellEnd = [table](QTreeWidgetItem *item) {
        const QRect r = table->visualItemRect(item);
        return QPoint(table->header()->sectionViewportPosition(2) + table->header()->sectionSize(2) - 4, r.center().y());
    };
    const QColor plain = AppTest::pixel(rows, nameCellEnd(dmxPanelRow(table, QStringLiteral("Beam"))).x(),
                                        nameCellEnd(dmxPanelRow(table, QStringLiteral("Beam"))).y());
    const QPoint red = nameCellEnd(dmxPanelRow(table, QStringLiteral("Wash 1")));
    const QPoint amber = nameCellEnd(dmxPanelRow(table, QStringLiteral("Spot 1")));
    EXPECT_TRUE(AppTest::near(AppTest::pixel(rows, red.x(), red.y()), AppTest::over(dmxPanelWash(dark.danger), plain), 4));
    EXPECT_TRUE(AppTest::near(AppTest::pixel(rows, amber.x(), amber.y()), AppTest::over(dmxPanelWash(dark.warning), plain), 4));

    // Another theme redoes every wash in its colours.
    AppTest::theme("Light");
    VORN_EXPECT_SOON(dmxPanelRow(table, QStringLiteral("Wash 2"))->background(3).color()
                     == dmxPanelWash(Vorn::ThemeManager::instance()->palette.danger));
    AppTest::theme("Dark");

    // Moving Wash 2 to another universe (any editor) clears both red washes.
    Vorn::Patch::intAttribute(wash2, "universe")->set(2);
    VORN_EXPECT_SOON(dmxPanelRow(table, QStringLiteral("Wash 1"))->background(0).style() == Qt::NoBrush
                     && dmxPanelRow(table, QStringLiteral("Wash 2"))->background(0).style() == Qt::NoBrush);

    // Without a route the header sorts, by the column's key.
    QListWidget *routes = panel->routeList();
    QTest::mouseClick(routes->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      routes->visualItemRect(routes->item(0)).center());
    ASSERT_FALSE(panel->hasRoutePattern());
    EXPECT_FALSE(panel->rotateButton()->isEnabled());
    dmxPanelClickHeader(table, 0);
    EXPECT_EQ(dmxPanelOrder(table), QStringLiteral("Beam,Spot 2,Wash 1,Wash 2,Spot 1"))
        << "units by their leading number (none: 0, then by text), 3, 007, 12A";
    dmxPanelClickHeader(table, 1);
    EXPECT_EQ(dmxPanelOrder(table), QStringLiteral("Spot 1,Beam,Wash 2,Spot 2,Wash 1")) << "channels 1 to 5";
    dmxPanelClickHeader(table, 1);
    EXPECT_EQ(dmxPanelOrder(table), QStringLiteral("Wash 1,Spot 2,Wash 2,Beam,Spot 1"));

    // The canvas selection selects the rows; a row click selects on the canvas.
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Select")));
    driver.click({w * 76 / 100, y});
    ASSERT_EQ(driver.view()->selectedObjects(), QList<Vorn::DocumentObject *>{wash1});
    VORN_EXPECT_SOON(table->selectedItems() == QList<QTreeWidgetItem *>{dmxPanelRow(table, QStringLiteral("Wash 1"))});
    dmxPanelClickRow(table, dmxPanelRow(table, QStringLiteral("Spot 2")));
    EXPECT_EQ(driver.view()->selectedObjects(), QList<Vorn::DocumentObject *>{spot2});
    dmxPanelClickRow(table, dmxPanelRow(table, QStringLiteral("Beam")), Qt::ControlModifier);
    const QList<Vorn::DocumentObject *> both = driver.view()->selectedObjects();
    EXPECT_EQ(both.size(), 2);
    EXPECT_TRUE(both.contains(spot2) && both.contains(beam));
    EXPECT_EQ(table->selectedItems().size(), 2) << "the canvas's answer does not come back to the table";
}

TEST(DmxPatchPanel, RoutePreviewGhostValuesAndApply)
{
    AppTest::theme("Dark");
    dmxPanelResetSettings();
    Driver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    const int w = driver.view()->width();
    const int y = driver.view()->height() / 4;
    const QList<QPoint> pixels = {{w * 55 / 100, y}, {w * 70 / 100, y}, {w * 85 / 100, y}};
    QList<Vorn::DocumentObject *> fixtures;
    for (int i = 0; i < 3; ++i)
        fixtures.append(dmxPanelFixture(driver, QStringLiteral("P%1").arg(i + 1), 12, pixels[i]));
    Vorn::Document *document = driver.document();
    const auto patches = [&fixtures] {
        QStringList all;
        for (Vorn::DocumentObject *fixture : std::as_const(fixtures))
            all.append(VornTest::patchText(fixture));
        return all.join(QLatin1Char(' '));
    };
    const auto steps = [document] { return document->undoTexts().size(); };

    Vorn::DmxPatchPanel *panel = dmxPanelOpen(driver);
    ASSERT_NE(panel, nullptr);
    QTreeWidget *table = panel->table();
    VORN_ASSERT_SOON(table->topLevelItemCount() == 3);
    EXPECT_EQ(dmxPanelOrder(table), QStringLiteral("P1,P2,P3"));

    // The route through the fixtures, on the canvas.
    VORN_ASSERT_SOON(driver.view()->numberingPreviewIds.size() == 3);
    VORN_EXPECT_SOON(dmxPanelRouteBetween(driver.grabCanvas(), pixels[0], pixels[1])
                     && dmxPanelRouteBetween(driver.grabCanvas(), pixels[1], pixels[2]));

    // The ghost of the patch from 1/1, then from the address typed in.
    QTreeWidgetItem *p1 = dmxPanelRow(table, QStringLiteral("P1"));
    QTreeWidgetItem *p2 = dmxPanelRow(table, QStringLiteral("P2"));
    QTreeWidgetItem *p3 = dmxPanelRow(table, QStringLiteral("P3"));
    EXPECT_EQ(dmxPanelCells(p2, {4, 5}), QStringLiteral("1|13"));
    dmxPanelType(panel->startAddressBox(), QStringLiteral("500"));
    EXPECT_EQ(dmxPanelCells(p1, {4, 5}) + ' ' + dmxPanelCells(p2, {4, 5}) + ' ' + dmxPanelCells(p3, {4, 5}),
              QStringLiteral("1|500 2|1 2|13"));
    EXPECT_TRUE(dmxPanelItalicAccent(p3, 4) && dmxPanelItalicAccent(p3, 5));
    EXPECT_EQ(patches(), QStringLiteral("0/0 0/0 0/0")) << "a preview only";

    // Apply: exactly what was shown, as one undo step.
    const qsizetype before = steps();
    QTest::mouseClick(panel->patchApplyButton(), Qt::LeftButton);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(document->undoText(), QStringLiteral("Patch Fixtures"));
    EXPECT_EQ(patches(), QStringLiteral("1/500 2/1 2/13"));
    VORN_EXPECT_SOON(dmxPanelCells(p3, {4, 5}) == QStringLiteral("2|13") && !p3->font(4).italic());
    EXPECT_FALSE(panel->patchApplyButton()->isEnabled());
    driver.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(patches(), QStringLiteral("0/0 0/0 0/0"));
    VORN_EXPECT_SOON(dmxPanelCells(p1, {4, 5}) == QStringLiteral("|"));

    // Numbering: the ghost follows the mode's column; Apply numbers channels.
    QComboBox *mode = panel->numberModeBox();
    QTest::keyClick(mode, Qt::Key_Down); // "Channels"
    dmxPanelType(panel->numberStartBox(), QStringLiteral("101"));
    EXPECT_EQ(dmxPanelCells(p1, {1}) + dmxPanelCells(p2, {1}) + dmxPanelCells(p3, {1}), QStringLiteral("101102103"));
    QTest::keyClick(mode, Qt::Key_Up); // "Units"
    EXPECT_EQ(dmxPanelCells(p3, {0, 1}), QStringLiteral("103|")) << "the marks move to the Unit column";
    QTest::keyClick(mode, Qt::Key_Down);
    QTest::mouseClick(panel->numberApplyButton(), Qt::LeftButton);
    EXPECT_EQ(document->undoText(), QStringLiteral("Number Channels"));
    EXPECT_EQ(VornTest::channelOf(fixtures[2]), 103);

    // One row selected: an address typed in and applied patches that fixture
    // alone, as one undo step.
    dmxPanelClickRow(table, p2);
    dmxPanelType(panel->startAddressBox(), QStringLiteral("100"));
    EXPECT_EQ(dmxPanelCells(p2, {4, 5}) + ' ' + dmxPanelCells(p1, {4, 5}), QStringLiteral("1|100 |"));
    const qsizetype single = steps();
    QTest::mouseClick(panel->patchApplyButton(), Qt::LeftButton);
    EXPECT_EQ(steps(), single + 1);
    EXPECT_EQ(patches(), QStringLiteral("0/0 1/100 0/0"));
    table->clearSelection();

    // Preview off: the route leaves the canvas; on again: it is back.
    VORN_ASSERT_SOON(dmxPanelRouteBetween(driver.grabCanvas(), pixels[0], pixels[1]));
    QTest::mouseClick(panel->previewToggle(), Qt::LeftButton);
    EXPECT_TRUE(driver.view()->numberingPreviewIds.isEmpty());
    VORN_EXPECT_SOON(!dmxPanelRouteBetween(driver.grabCanvas(), pixels[0], pixels[1]));
    QTest::mouseClick(panel->previewToggle(), Qt::LeftButton);
    VORN_EXPECT_SOON(dmxPanelRouteBetween(driver.grabCanvas(), pixels[0], pixels[1]));

    // Closing with a pending preview asks; Cancel keeps the panel and its
    // ghost, Exit closes it with the document unchanged and the route gone.
    dmxPanelType(panel->startAddressBox(), QStringLiteral("200"));
    bool seen = false;
    QString title;
    AppTest::answerMessageBox(QStringLiteral("Cancel"), &seen, &title);
    panel->close();
    EXPECT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("DMX Patch"));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(dmxPanelItalicAccent(p1, 5));
    const qsizetype kept = steps();
    AppTest::answerMessageBox(QStringLiteral("Exit"), &seen);
    panel->close();
    EXPECT_TRUE(seen);
    VORN_EXPECT_SOON(!panel->isVisible());
    EXPECT_EQ(steps(), kept);
    EXPECT_EQ(patches(), QStringLiteral("0/0 1/100 0/0"));
    EXPECT_FALSE(p1->font(5).italic());
    EXPECT_TRUE(driver.view()->numberingPreviewIds.isEmpty());
    VORN_EXPECT_SOON(!dmxPanelRouteBetween(driver.grabCanvas(), pixels[0], pixels[1]));
}

TEST(DmxPatchPanel, StartValuesOutOfRangeAreRefused)
{
    AppTest::theme("Dark");
    dmxPanelResetSettings(900); // a stored address past the range loads as 512
    Driver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    Vorn::DocumentObject *fixture =
        dmxPanelFixture(driver, QStringLiteral("F"), 4, {driver.view()->width() * 3 / 4, driver.view()->height() / 4});
    Vorn::DmxPatchPanel *panel = dmxPanelOpen(driver);
    ASSERT_NE(panel, nullptr);
    VORN_ASSERT_SOON(panel->table()->topLevelItemCount() == 1);
    EXPECT_EQ(panel->countLabel()->text(), QStringLiteral("1 fixture"));
    EXPECT_EQ(panel->startAddressBox()->value(), 512);

    QSpinBox *universe = panel->startUniverseBox();
    QSpinBox *address = panel->startAddressBox();
    const struct
    {
        QSpinBox *box;
        const char *typed;
        int value; // what the box holds afterwards, from 7
    } cases[] = {
        {address, "0", 7},       // no address 0: back to the last good value
        {address, "513", 51},    // the 3 is refused
        {address, "-5", 5},      // no sign
        {address, "abc", 7},     // no text
        {universe, "0", 7},      // no universe 0
        {universe, "64000", 6400}, // past the last universe
        {universe, "-1", 1},
    };
    const qsizetype steps = driver.document()->undoTexts().size();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->setValue(7);
        dmxPanelType(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->value(), c.value);
        EXPECT_EQ(VornTest::patchText(fixture), QStringLiteral("0/0")) << "typing changes no document";
        EXPECT_EQ(driver.document()->undoTexts().size(), steps);
    }
    // The ghost and the Apply take the values the boxes hold.
    EXPECT_EQ(dmxPanelCells(panel->table()->topLevelItem(0), {4, 5}), QStringLiteral("1|7"));
    QTest::mouseClick(panel->patchApplyButton(), Qt::LeftButton);
    EXPECT_EQ(VornTest::patchText(fixture), QStringLiteral("1/7"));
}

TEST(DmxPatchPanel, RouteVariantsSelectedRowsAndApplyOnClose)
{
    AppTest::theme("Dark");
    dmxPanelResetSettings();
    Driver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    const int w = driver.view()->width();
    const int h = driver.view()->height();
    // Two rows: F1 F2 F3 above, F4 F5 below and between them in x.
    const QList<QPoint> pixels = {{w * 55 / 100, h / 6},  {w * 65 / 100, h / 6}, {w * 75 / 100, h / 6},
                                  {w * 60 / 100, h / 3}, {w * 70 / 100, h / 3}};
    QList<Vorn::DocumentObject *> fixtures;
    for (int i = 0; i < pixels.size(); ++i)
        fixtures.append(dmxPanelFixture(driver, QStringLiteral("F%1").arg(i + 1), 10, pixels[i]));
    Vorn::Document *document = driver.document();
    const auto patches = [&fixtures] {
        QStringList all;
        for (Vorn::DocumentObject *fixture : std::as_const(fixtures))
            all.append(VornTest::patchText(fixture) + QLatin1Char('u') + VornTest::unitText(fixture));
        return all.join(QLatin1Char(' '));
    };

    Vorn::DmxPatchPanel *panel = dmxPanelOpen(driver);
    ASSERT_NE(panel, nullptr);
    QTreeWidget *table = panel->table();
    VORN_ASSERT_SOON(table->topLevelItemCount() == 5);
    EXPECT_EQ(dmxPanelOrder(table), QStringLiteral("F1,F4,F2,F5,F3")) << "Line: left to right";

    // Reverse, Mirror and Rotate reach every variant of the route.
    QTest::mouseClick(panel->reverseButton(), Qt::LeftButton);
    EXPECT_EQ(panel->reverseButton()->text(), QStringLiteral("\u2193 Reversed"));
    EXPECT_EQ(dmxPanelOrder(table), QStringLiteral("F3,F5,F2,F4,F1"));
    QTest::mouseClick(panel->reverseButton(), Qt::LeftButton);
    EXPECT_EQ(panel->reverseButton()->text(), QStringLiteral("\u2191 Forward"));
    QTest::mouseClick(panel->mirrorButton(), Qt::LeftButton);
    EXPECT_EQ(dmxPanelOrder(table), QStringLiteral("F3,F5,F2,F4,F1")) << "mirrored: right to left";
    QTest::mouseClick(panel->mirrorButton(), Qt::LeftButton);
    EXPECT_EQ(dmxPanelOrder(table), QStringLiteral("F1,F4,F2,F5,F3"));
    QTest::mouseClick(panel->rotateButton(), Qt::LeftButton);
    EXPECT_EQ(panel->rotateButton()->text(), QStringLiteral("\u27F3 Rotate 90\u00B0"));
    EXPECT_EQ(dmxPanelOrder(table), QStringLiteral("F4,F5,F1,F2,F3")) << "turned: the lower row first";
    QTest::mouseClick(panel->rotateButton(), Qt::LeftButton);
    QTest::mouseClick(panel->rotateButton(), Qt::LeftButton);
    EXPECT_EQ(panel->rotateButton()->text(), QStringLiteral("\u27F3 Rotate 270\u00B0"));
    QTest::mouseClick(panel->rotateButton(), Qt::LeftButton);
    EXPECT_EQ(panel->rotateButton()->text(), QStringLiteral("\u27F3 Rotate 0\u00B0"));
    EXPECT_EQ(dmxPanelOrder(table), QStringLiteral("F1,F4,F2,F5,F3"));
    // Serpentine: the upper row (smaller y) left to right, the lower one back.
    QListWidget *routes = panel->routeList();
    QTest::mouseClick(routes->viewport(), Qt::LeftButton, {}, routes->visualItemRect(routes->item(1)).center());
    EXPECT_EQ(dmxPanelOrder(table), QStringLiteral("F1,F2,F3,F5,F4"));
    VORN_EXPECT_SOON(driver.view()->numberingPreviewIds
                     == QList<Vorn::UniqueId>{fixtures[0]->id(), fixtures[1]->id(), fixtures[2]->id(),
                                              fixtures[4]->id(), fixtures[3]->id()})
        << "the canvas previews the route in the rows' order";

    // Two rows selected: the ghost covers those two, in table order, and
    // Apply patches them alone.
    dmxPanelClickRow(table, dmxPanelRow(table, QStringLiteral("F5")));
    dmxPanelClickRow(table, dmxPanelRow(table, QStringLiteral("F4")), Qt::ControlModifier);
    ASSERT_EQ(table->selectedItems().size(), 2);
    const auto ghosts = [table] {
        QStringList all;
        for (int i = 0; i < table->topLevelItemCount(); ++i)
            all.append(dmxPanelCells(table->topLevelItem(i), {2, 0, 4, 5}));
        return all.join(QLatin1Char(' '));
    };
    EXPECT_EQ(ghosts(), QStringLiteral("F1||| F2||| F3||| F5|1|1|1 F4|2|1|11"));
    QTest::mouseClick(panel->patchApplyButton(), Qt::LeftButton);
    EXPECT_EQ(document->undoText(), QStringLiteral("Patch Fixtures"));
    EXPECT_EQ(patches(), QStringLiteral("0/0u 0/0u 0/0u 1/11u 1/1u"));

    // Closing with both previews pending and choosing Apply: two undo steps.
    dmxPanelType(panel->startAddressBox(), QStringLiteral("100"));
    dmxPanelType(panel->numberStartBox(), QStringLiteral("7"));
    const QStringList before = document->undoTexts();
    bool seen = false;
    AppTest::answerMessageBox(QStringLiteral("Apply"), &seen);
    panel->close();
    EXPECT_TRUE(seen);
    VORN_EXPECT_SOON(!panel->isVisible());
    const QStringList added = {QStringLiteral("Patch Fixtures"), QStringLiteral("Renumber Units")};
    EXPECT_EQ(document->undoTexts(), before + added);
    EXPECT_EQ(patches(), QStringLiteral("0/0u 0/0u 0/0u 1/110u8 1/100u7"));
    driver.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(patches(), QStringLiteral("0/0u 0/0u 0/0u 1/110u 1/100u"));
    driver.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(patches(), QStringLiteral("0/0u 0/0u 0/0u 1/11u 1/1u"));

    // Taking the two selected fixtures out of the drawing takes their rows.
    panel = dmxPanelOpen(driver);
    ASSERT_NE(panel, nullptr);
    VORN_ASSERT_SOON(table->topLevelItemCount() == 5);
    driver.view()->setSelectedObjects({fixtures[3], fixtures[4]});
    VORN_ASSERT_SOON(table->selectedItems().size() == 2);
    driver.key(Qt::Key_X, Qt::ControlModifier); // cut: gone from the document
    VORN_EXPECT_SOON(table->topLevelItemCount() == 3 && panel->countLabel()->text() == QStringLiteral("3 fixtures"));
    VORN_EXPECT_SOON(dmxPanelOrder(table) == QStringLiteral("F1,F2,F3")) << "one row left";
    driver.key(Qt::Key_Z, Qt::ControlModifier);
    VORN_EXPECT_SOON(table->topLevelItemCount() == 5);
}

TEST(DmxPatchPanel, PatchSurvivesSaveAndReopenAndTheRouteShowsIn3D)
{
    AppTest::theme("Dark");
    dmxPanelResetSettings();
    Driver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    const int w = driver.view()->width();
    const int y = driver.view()->height() / 4;
    const QList<QPoint> pixels = {{w * 55 / 100, y}, {w * 70 / 100, y}, {w * 85 / 100, y}};
    for (int i = 0; i < 3; ++i)
        dmxPanelFixture(driver, QStringLiteral("P%1").arg(i + 1), 12, pixels[i]);
    Vorn::DmxPatchPanel *panel = dmxPanelOpen(driver);
    ASSERT_NE(panel, nullptr);
    QTreeWidget *table = panel->table();
    VORN_ASSERT_SOON(table->topLevelItemCount() == 3);
    const auto shown = [table] {
        QStringList all;
        for (int i = 0; i < table->topLevelItemCount(); ++i)
            all.append(dmxPanelCells(table->topLevelItem(i), {2, 4, 5}));
        return all.join(QLatin1Char(' '));
    };

    // Apply, undo and redo by the keys: the rows follow each step.
    QTest::mouseClick(panel->patchApplyButton(), Qt::LeftButton);
    const QString patched = QStringLiteral("P1|1|1 P2|1|13 P3|1|25");
    VORN_EXPECT_SOON(shown() == patched);
    driver.key(Qt::Key_Z, Qt::ControlModifier);
    VORN_EXPECT_SOON(shown() == QStringLiteral("P1|| P2|| P3||"));
    driver.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    VORN_EXPECT_SOON(shown() == patched);

    // The route in the 3D view of the design frame, seen from above; gone
    // when the preview is turned off.
    Vorn::Viewport3D *view = driver.window->mainViewport3D();
    ASSERT_NE(view, nullptr);
    driver.key(Qt::Key_F4);
    ASSERT_EQ(driver.window->designViewFrame()->mode(), Vorn::UnifiedViewport::Mode::View3D);
    VORN_ASSERT_SOON(view->isVisible() && view->hasRenderOrigin());
    const QPointF first = driver.world(pixels[0]);
    const QPointF last = driver.world(pixels[2]);
    view->restoreCamera(0.0, -89.99, 3.0 * std::abs(last.x() - first.x()),
                        glm::dvec3((first.x() + last.x()) / 2.0, first.y(), 0.0), true);
    const auto routeInk = [view] {
        const QImage shot = view->quickViewWindow()->grabWindow();
        int ink = 0;
        for (int yy = 0; yy < shot.height(); ++yy) {
            for (int x = 0; x < shot.width(); ++x)
                ink += dmxPanelRouteInk(shot.pixelColor(x, yy)) ? 1 : 0;
        }
        return ink;
    };
    VORN_EXPECT_SOON(routeInk() > 40);
    QTest::mouseClick(panel->previewToggle(), Qt::LeftButton);
    VORN_EXPECT_SOON(routeInk() == 0);
    QTest::mouseClick(panel->previewToggle(), Qt::LeftButton);
    VORN_EXPECT_SOON(routeInk() > 40);
    driver.key(Qt::Key_F4);
    ASSERT_EQ(driver.window->designViewFrame()->mode(), Vorn::UnifiedViewport::Mode::View2D);

    // Saved, its tab closed (the panel closed too, its preview discarded),
    // opened again: the panel, shown again, reads the patch from the file.
    bool seen = false;
    AppTest::answerMessageBox(QStringLiteral("Exit"), &seen);
    panel->close();
    VORN_ASSERT_SOON(seen && !panel->isVisible());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Rig.VORN"));
    seen = false;
    AppTest::answerFileDialog(path, &seen);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Save As")}));
    VORN_ASSERT_SOON(seen);
    ASSERT_TRUE(QFileInfo::exists(path));
    driver.clickTabClose(driver.window->activeSession());
    VORN_ASSERT_SOON(driver.window->activeSessionFilePath() != path);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Open Recent"), QStringLiteral("Rig.VORN")}));
    ASSERT_EQ(driver.window->activeSessionFilePath(), path);
    EXPECT_EQ(table->topLevelItemCount(), 0) << "a hidden panel reads the document when it shows";
    panel = dmxPanelOpen(driver);
    ASSERT_NE(panel, nullptr);
    VORN_ASSERT_SOON(table->topLevelItemCount() == 3);
    // A new table shows the plan from the start values as ghosts over the
    // cells: the values read from the file are the rows' sort keys.
    const auto read = [table] {
        QStringList all;
        for (int i = 0; i < table->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = table->topLevelItem(i);
            all.append(QStringLiteral("%1|%2|%3")
                           .arg(item->text(2))
                           .arg(item->data(4, Vorn::PatchItem::SortKeyRole).toInt())
                           .arg(item->data(5, Vorn::PatchItem::SortKeyRole).toInt()));
        }
        return all.join(QLatin1Char(' '));
    };
    EXPECT_EQ(read(), patched);
    EXPECT_TRUE(dmxPanelItalicAccent(table->topLevelItem(1), 5));
    const auto inModel = [&driver] {
        QStringList all;
        for (Vorn::LightingDevice *device : AppTest::objectsOf<Vorn::LightingDevice>(driver.document()))
            all.append(VornTest::patchText(device));
        return all.join(QLatin1Char(' '));
    };
    EXPECT_EQ(inModel(), QStringLiteral("1/1 1/13 1/25"));
    // The saved history undoes the patch of the reopened file.
    VORN_ASSERT_SOON(driver.document()->undoText() == QStringLiteral("Patch Fixtures"));
    driver.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(inModel(), QStringLiteral("0/0 0/0 0/0"));
    VORN_EXPECT_SOON(read() == QStringLiteral("P1|0|0 P2|0|0 P3|0|0"));
}
