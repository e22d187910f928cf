// Category view modes on a real canvas: an object on a non-active design
// layer is drawn normally, faded and unselectable (with the not-selectable
// notice and "Force Select" in the context menu, which activates its layer and
// selects it), or hidden, by the mode; the new-object notice names its object
// type; a stored mode outside 0 to 2 loads as All Visible.

#include "CanvasWindowFixture.h"

#include "render2d/CategoryFilterSettings.h"
#include "scene/data/ObjectType.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace Vorn;

class CanvasWindowCategory : public Vorn::CanvasWindowTesting::CanvasWindowFixture
{
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        CanvasWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        view->gridVisible = false;
    }
    void TearDown() override
    {
        for (int category = 0; category < 3; ++category)
            CategoryFilterSettings::instance()->setMode(category, CategoryFilterSettings::AllVisible);
        CanvasWindowFixture::TearDown();
    }
    QTemporaryDir settingsDir;
};

TEST_F(CanvasWindowCategory, LayerModesDrawFadeOrHideAndBlockTheClick)
{
    RectangleObject *r = rectangle(QRectF(-60, -40, 120, 80), qRgb(230, 20, 20));
    DesignLayer *back = document.addDesignLayer(QStringLiteral("Back"));
    document.openTransaction(QStringLiteral("Move to Back"));
    r->designLayerLink().set(back);
    document.commitTransaction();
    document.setActiveDesignLayer(layer);
    QSignalSpy blockedSpy(view.get(), &Canvas2DView::selectionBlockedByViewMode);

    struct Case
    {
        int mode;
        bool drawnFull;
        bool drawn;
        bool selectable;
        int notices;
    };
    const Case cases[] = {
        {CategoryFilterSettings::AllVisible, true, true, true, 0},
        {CategoryFilterSettings::ActiveAndTranslucentOthers, false, true, false, 1},
        {CategoryFilterSettings::ActiveOnly, false, false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        CategoryFilterSettings::instance()->setMode(CategoryFilterSettings::DesignLayer, c.mode);
        click(QPointF(0, 200));
        blockedSpy.clear();
        const QColor at = grab().pixelColor(pixel(QPointF(0, 0)));
        EXPECT_EQ(isRed(at), c.drawnFull);
        EXPECT_EQ(!isBackground(at), c.drawn);
        click(QPointF(0, 0));
        EXPECT_EQ(view->selectedIds.contains(r->id()), c.selectable);
        EXPECT_EQ(blockedSpy.size(), c.notices);
    }

    CategoryFilterSettings::instance()->setMode(CategoryFilterSettings::DesignLayer,
                                                CategoryFilterSettings::ActiveAndTranslucentOthers);
    click(QPointF(0, 0));
    ASSERT_EQ(blockedSpy.size(), 1);
    const QString notice = blockedSpy.takeFirst().first().toString();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Not selectable: design layer \"Back\" is faded out"))) << notice.toStdString();

    QStringList entries;
    QObject::connect(view.get(), &Canvas2DView::contextMenuAboutToShow, view.get(), [&entries](QMenu *menu) {
        QAction *force = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            entries.append(action->text());
            if (action->text() == QStringLiteral("Force Select"))
                force = action;
        }
        QTimer::singleShot(0, menu, [menu, force] {
            if (force)
                force->trigger();
            menu->close();
        });
    });
    QTest::mouseClick(window, Qt::RightButton, {}, pixel(QPointF(0, 0)));
    ASSERT_TRUE(shown());
    EXPECT_EQ(entries, QStringList{QStringLiteral("Force Select")});
    EXPECT_EQ(document.activeDesignLayer(), back) << "Force Select made the layer active";
    EXPECT_EQ(selection(), QList<UniqueId>{r->id()});
    EXPECT_TRUE(isRed(grab().pixelColor(pixel(QPointF(0, 0))))) << "on the active layer it is drawn in full";
}

TEST_F(CanvasWindowCategory, NewObjectNoticeAndStoredModes)
{
    RectangleObject *r = rectangle(QRectF(0, 0, 20, 20), qRgb(1, 2, 3));
    ObjectType *lights = document.addObjectType(QStringLiteral("Lights"));
    ObjectType *sound = document.addObjectType(QStringLiteral("Sound"));
    document.setActiveDesignLayer(layer);
    document.openTransaction(QStringLiteral("Type"));
    r->objectTypeLink().set(lights);
    document.commitTransaction();
    document.setActiveObjectType(sound);
    QSignalSpy filtered(view.get(), &Canvas2DView::newObjectFilteredByObjectType);

    view->reportObjectTypeFiltering(r);
    EXPECT_EQ(filtered.size(), 0) << "All Visible says nothing";
    CategoryFilterSettings::instance()->setMode(CategoryFilterSettings::ObjectType, CategoryFilterSettings::ActiveOnly);
    view->reportObjectTypeFiltering(r);
    ASSERT_EQ(filtered.size(), 1);
    EXPECT_EQ(filtered.first().first().toString(),
              QStringLiteral("New object is on object type \"Lights\", which is hidden by the \"Active Only\" object "
                             "type view mode."));

    QSettings().setValue(QStringLiteral("CategoryFilter/objectType"), 7);
    CategoryFilterSettings::instance()->load();
    EXPECT_EQ(CategoryFilterSettings::instance()->mode(CategoryFilterSettings::ObjectType),
              int(CategoryFilterSettings::AllVisible));
}

} // namespace
