// The MVR export dialog on the display, driven as a user drives it: the
// summary follows the scope and the two boxes at once from the counts taken
// when it opened, the Export button waits for something to export, the
// fixture-type warning appears when a fixture has none, the output path gets
// its suffix, and the choices are remembered only once it is accepted.

#include "WidgetTestSupport.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/SceneObject3D.h"
#include "ui/panels/MvrExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

class MvrExportDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VornTest::app();
        Vorn::registerDocumentObjectTypes();
        QSettings().remove(QStringLiteral("Export"));
        model = document.createObject<Vorn::GeneralSceneDescription>();
        document.setActiveContainer(model);
        // Two fixtures without a fixture type and a mesh on a hidden layer.
        devices[0] = document.createObject<Vorn::LightingDevice>();
        devices[1] = document.createObject<Vorn::LightingDevice>();
        hidden = document.addDesignLayer(QStringLiteral("Hidden"));
        hidden->visibilityAttribute().set(0.0);
        mesh = document.createObject<Vorn::SceneObject3D>();
        mesh->meshVerticesAttribute().set({{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}});
        mesh->designLayerLink().set(hidden);
    }

    template <typename T>
    static T *child(const QWidget &dialog, const QString &text = QString())
    {
        for (T *widget : dialog.findChildren<T *>())
            if (text.isEmpty() || widget->text() == text)
                return widget;
        return nullptr;
    }

    Vorn::Document document;
    Vorn::GeneralSceneDescription *model = nullptr;
    Vorn::LightingDevice *devices[2] = {};
    Vorn::DesignLayer *hidden = nullptr;
    Vorn::SceneObject3D *mesh = nullptr;
};

TEST_F(MvrExportDialogTest, TheSummaryFollowsTheChoicesAtOnce)
{
    Vorn::MvrExportDialog dialog(&document, model, QStringLiteral("/shows/Rig"), {devices[0]->id()});
    ASSERT_TRUE(VornTest::showAndWait(dialog));
    auto *summary = dialog.findChild<QLabel *>(QStringLiteral("vorn-mvr-export-summary"));
    auto *warning = dialog.findChild<QLabel *>(QStringLiteral("vorn-mvr-export-warning"));
    auto *visible = child<QCheckBox>(dialog, QStringLiteral("Only visible layers and classes"));
    auto *scenery = child<QCheckBox>(dialog, QStringLiteral("Include 3D scenery (stage, set, venue models)"));
    auto *scope = dialog.findChild<QComboBox *>();
    auto *exportButton = child<QPushButton>(dialog, QStringLiteral("Export"));
    ASSERT_TRUE(summary && warning && visible && scenery && scope && exportButton);

    // Visible only, with scenery: the two fixtures, as plain objects.
    EXPECT_EQ(summary->text(), QStringLiteral("Will export 2 other objects"));
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->text(), QStringLiteral("2 fixtures have no fixture type (GDTF). They'll export as plain 3D "
                                              "objects, so a console won't patch them."));
    QTest::mouseClick(visible, Qt::LeftButton, {}, QPoint(8, visible->height() / 2));
    EXPECT_EQ(summary->text(), QStringLiteral("Will export 3 other objects"));
    QTest::mouseClick(scenery, Qt::LeftButton, {}, QPoint(8, scenery->height() / 2));
    EXPECT_EQ(summary->text(), QStringLiteral("Will export 2 other objects"));
    EXPECT_EQ(dialog.exportObjectCount(), 2);

    scope->setCurrentIndex(1); // the selection: one fixture
    EXPECT_EQ(scope->itemText(1), QStringLiteral("Selected objects only (1)"));
    EXPECT_EQ(summary->text(), QStringLiteral("Will export 1 other object"));
    EXPECT_EQ(warning->text(), QStringLiteral("1 fixture has no fixture type (GDTF). It'll export as a plain 3D "
                                              "object, so a console won't patch it."));
    EXPECT_TRUE(exportButton->isEnabled());
    const Vorn::MvrExportOptions options = dialog.exportOptions();
    EXPECT_TRUE(options.selectionOnly);
    EXPECT_EQ(options.selectedIds, QList<Vorn::UniqueId>{devices[0]->id()});
    EXPECT_FALSE(options.visibleOnly);
    EXPECT_FALSE(options.includeScenery);
    EXPECT_EQ(dialog.outputPath(), QStringLiteral("/shows/Rig.mvr"));

    EXPECT_FALSE(QSettings().contains(QStringLiteral("Export/mvrScope")));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(QSettings().value(QStringLiteral("Export/mvrScope")).toInt(), 1);
    EXPECT_FALSE(QSettings().value(QStringLiteral("Export/mvrVisibleOnly")).toBool());
    EXPECT_EQ(QSettings().value(QStringLiteral("Export/mvrLastDir")).toString(), QStringLiteral("/shows"));
}

TEST_F(MvrExportDialogTest, NothingToExportKeepsTheButtonOff)
{
    devices[0]->visibleAttribute().set(false);
    devices[1]->visibleAttribute().set(false);
    QSettings().setValue(QStringLiteral("Export/mvrScope"), 1);
    Vorn::MvrExportDialog dialog(&document, model, QStringLiteral("/shows/Rig.MVR"), {});
    ASSERT_TRUE(VornTest::showAndWait(dialog));
    auto *summary = dialog.findChild<QLabel *>(QStringLiteral("vorn-mvr-export-summary"));
    auto *scope = dialog.findChild<QComboBox *>();
    auto *exportButton = child<QPushButton>(dialog, QStringLiteral("Export"));
    ASSERT_TRUE(summary && scope && exportButton);
    EXPECT_EQ(scope->currentIndex(), 0); // no selection: the stored scope is not restored
    EXPECT_EQ(summary->text(), QStringLiteral("Nothing to export with these settings."));
    EXPECT_FALSE(exportButton->isEnabled());
    EXPECT_FALSE(dialog.exportOptions().selectionOnly);
    EXPECT_EQ(dialog.outputPath(), QStringLiteral("/shows/Rig.MVR"));
    auto *visible = child<QCheckBox>(dialog, QStringLiteral("Only visible layers and classes"));
    QTest::mouseClick(visible, Qt::LeftButton, {}, QPoint(8, visible->height() / 2));
    EXPECT_TRUE(exportButton->isEnabled());
    EXPECT_EQ(summary->text(), QStringLiteral("Will export 3 other objects"));
}

} // namespace
