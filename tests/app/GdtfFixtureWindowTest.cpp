// A real GDTF fixture placed in the real main window, in the Light and the
// Dark theme. Invariants checked:
// - the fixture type in the drawing's library, its tile dropped on the canvas
//   places one lighting device at the drop point as one undo step;
// - the device's plan symbol is drawn there (its symbol instance shows, as
//   the automatic choice for a fixture with mesh parts, their plan): a body
//   of ink on the grab centred on the drop point, where the canvas was bare;
// - Tools > DMX Patch lists the device with the file's first DMX mode and its
//   channel footprint; the device's mode field offers exactly the file's
//   modes, and choosing each shows its name and footprint in the row.

#include "LibraryDriver.h"

#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "scene/data/Asset.h"
#include "scene/data/LightingDevice.h"
#include "store/DocumentStore.h"
#include "ui/panels/DmxPatchPanel.h"

#include <QFile>
#include <qpa/qwindowsysteminterface.h>

namespace {

// The moving head of the test data: three DMX modes, mesh parts, an SVG symbol.
const char *const kGdtfWindowFile = "Robe_Lighting@Robin_MMX_Blade@2023-07-25__Beam_revision.gdtf";

QByteArray gdtfWindowArchive()
{
    QFile file(QStringLiteral(VORN_SOURCE_ROOT "/../shared/testdata/gdtf-mvr/") + QLatin1String(kGdtfWindowFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the pixel differs clearly from the other.
bool gdtfWindowDiffers(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90;
}

// The box of the pixels within `area` that the second grab changed.
QRect gdtfWindowChanged(const QImage &before, const QImage &after, const QRect &area)
{
    QRect changed;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (gdtfWindowDiffers(before.pixelColor(x, y), after.pixelColor(x, y)))
                changed |= QRect(x, y, 1, 1);
        }
    }
    return changed;
}

// The share of the box's pixels that stand out from the paper.
double gdtfWindowInk(const QImage &shot, const QRect &box, const QColor &paper)
{
    int inked = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            inked += gdtfWindowDiffers(shot.pixelColor(x, y), paper);
    }
    return box.isEmpty() ? 0.0 : double(inked) / (box.width() * box.height());
}

// The options of the device's "mode" field, at any depth of its schema.
QStringList gdtfWindowModeChoice(const std::vector<Vorn::AttributeDefinition> &definitions)
{
    QStringList names;
    for (const Vorn::AttributeDefinition &definition : definitions) {
        names += gdtfWindowModeChoice(definition.children);
        if (definition.key == QLatin1String("mode")) {
            for (const QVariant &option : definition.options)
                names.append(option.toString());
        }
    }
    return names;
}

} // namespace

TEST(GdtfFixtureWindow, PlacedFixtureShowsItsSymbolAndItsModesInThePatch)
{
    const QByteArray archive = gdtfWindowArchive();
    ASSERT_FALSE(archive.isEmpty()) << kGdtfWindowFile;
    // The file's modes, as its description.xml gives them.
    const struct
    {
        const char *name;
        int footprint;
    } modes[] = {{"Mode 1 - Standard", 45}, {"Mode 2 - Reduced", 39}, {"Mode 3 - 8 bit", 37}};
    QStringList modeNames;
    for (const auto &mode : modes)
        modeNames.append(QString::fromLatin1(mode.name));

    for (const char *themeName : {"Light", "Dark"}) {
        SCOPED_TRACE(themeName);
        AppTest::LibraryDriver library;
        library.driver.themeName = themeName;
        ASSERT_TRUE(library.start());
        AppTest::MainWindowDriver &driver = library.driver;
        Vorn::Document *document = driver.document();
        Vorn::Asset *asset = Vorn::addFixtureToLibrary(
            document, archive, QString(), &driver.window->activeDocumentStore()->assetStore(), nullptr);
        ASSERT_NE(asset, nullptr);
        const QString name = asset->nameAttribute().get();
        library.open(QStringLiteral("document"));
        VORN_ASSERT_SOON(library.tile(name));

        // Zoomed in with the wheel where the fixture will go, clear of the
        // axes, until a fixture's plan is a finger wide.
        const QPoint pixel(driver.view()->width() / 4, driver.view()->height() / 3);
        QWindow *canvas = driver.canvasWindow();
        for (int notch = 0; notch < 8; ++notch) {
            QWindowSystemInterface::handleWheelEvent(canvas, pixel, canvas->mapToGlobal(pixel), QPoint(),
                                                     QPoint(0, 120), Qt::NoModifier);
            driver.settle();
        }
        const QPointF world = driver.world(pixel);
        const QImage bare = driver.grabCanvas();
        const int steps = library.steps();
        library.dropOnCanvas(name, pixel);
        VORN_ASSERT_SOON(VornTest::objectsOf<Vorn::LightingDevice>(document).size() == 1);
        Vorn::LightingDevice *device = VornTest::objectsOf<Vorn::LightingDevice>(document).first();
        EXPECT_EQ(library.steps(), steps + 1);
        EXPECT_NEAR(device->locationAttribute().get().x, world.x(), 1.0);
        EXPECT_NEAR(device->locationAttribute().get().y, world.y(), 1.0);

        // The fixture's plan drawn at the drop point, in the theme's paper:
        // what changed on the canvas around there is centred on it.
        const QImage shot = driver.grabCanvas();
        const QRect around = QRect(pixel - QPoint(150, 150), QSize(301, 301)) & shot.rect();
        const QRect plan = gdtfWindowChanged(bare, shot, around);
        const QColor paper = bare.pixelColor(around.topLeft());
        EXPECT_GE(plan.width(), 24) << "drawn a finger wide";
        EXPECT_GE(plan.height(), 24);
        EXPECT_LE((plan.center() - pixel).manhattanLength(), 6)
            << "centred at " << plan.center().x() << "," << plan.center().y();
        EXPECT_GT(gdtfWindowInk(shot, plan, paper), 0.4) << "a body, not a few lines";
        EXPECT_LT(gdtfWindowInk(bare, plan, paper), 0.05) << "where the canvas was bare";

        // The modes: the device's choice offers the file's, the patch shows
        // the chosen one with its footprint.
        EXPECT_EQ(gdtfWindowModeChoice(device->instanceDefinitions()), modeNames);
        ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Tools"), QStringLiteral("DMX Patch")}));
        Vorn::DmxPatchPanel *panel = driver.window->dmxPatch();
        ASSERT_NE(panel, nullptr);
        VORN_ASSERT_SOON(panel->isVisible() && panel->table()->topLevelItemCount() == 1);
        QTreeWidgetItem *row = panel->table()->topLevelItem(0);
        EXPECT_EQ(row->text(2), device->label());
        // Placed in the file's first mode; choosing another shows its own
        // name and footprint.
        auto *chosen = dynamic_cast<Vorn::AttributeString *>(device->attribute(QStringLiteral("mode")));
        ASSERT_NE(chosen, nullptr);
        for (const auto &mode : modes) {
            SCOPED_TRACE(mode.name);
            if (&mode != &modes[0]) {
                document->openTransaction(QStringLiteral("Mode"));
                chosen->set(QString::fromLatin1(mode.name));
                document->commitTransaction();
            }
            VORN_EXPECT_SOON(row->text(3) == QLatin1String(mode.name)
                             && row->text(6) == QString::number(mode.footprint));
        }
    }
}
