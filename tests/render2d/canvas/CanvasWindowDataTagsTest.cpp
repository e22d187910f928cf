// The data tags tool on a real canvas: with an active data tag style every
// object the style can tag is outlined, the hovered one stands out on the
// screen; the outlines are cached (reused for 750 ms while the view stays
// inside the rectangle they cover, rebuilt at once when objects come and go or
// the style changes, never more than 4000); a press on a data tag edits its
// text in place unless a tag is being placed; a data tag saved as a style from
// the context menu becomes the active style. One world unit per pixel.

#include "CanvasWindowFixture.h"

#include "render2d/canvas/CanvasCommandServices.h"
#include "render2d/canvas/CanvasPalette.h"
#include "render2d/canvas/CanvasTextEditor.h"
#include "scene/data/Asset.h"
#include "scene/data/DataTag.h"
#include "scene/data/DataTagInstance.h"
#include "tools/rigging/DataTagsTool.h"
#include "tools/rigging/DataTagsToolNotifier.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>

namespace {

using namespace Vorn;

class CanvasWindowDataTags : public Vorn::CanvasWindowTesting::CanvasToolWindowFixture
{
protected:
    void SetUp() override
    {
        CanvasToolWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        style = newStyle(QString());
    }
    void TearDown() override
    {
        DataTagsToolNotifier::setActiveStyleId(UniqueId());
        CanvasToolWindowFixture::TearDown();
    }

    Asset *newStyle(const QString &appliesTo)
    {
        document.openTransaction(QStringLiteral("Style"));
        auto *s = document.createObject<Asset>();
        s->isDataTagStyleAttribute().set(true);
        s->dataTagStyleFormatAttribute().set(1);
        s->tagAppliesToAttribute().set(appliesTo);
        document.commitTransaction();
        return s;
    }
    DataTag *dataTag(const QPointF &at)
    {
        document.openTransaction(QStringLiteral("Add Tag"));
        auto *t = document.createObject<DataTag>();
        t->locationAttribute().set(at.x(), at.y(), 0.0);
        t->formatStringAttribute().set(QStringLiteral("Tag"));
        t->fontSizeAttribute().set(0.1);
        t->textColorAttribute().set(qint32(0xffdc1414));
        document.commitTransaction();
        return t;
    }
    // The covered targets of the overlay as drawn now: the bounds of their
    // path (empty when the layer draws none).
    QRectF drawnTargets()
    {
        const QColor tint = canvasPaletteRole(9);
        for (const ChromeShape &shape : view->buildOverlayShapes()) {
            if (shape.filled && shape.fillOpacity == 0.12 && shape.colour == tint)
                return shape.path.boundingRect();
        }
        return QRectF();
    }
    // The bluest pixel within 2 pixels of the world point.
    int blueNear(const QImage &shot, const QPointF &world) const
    {
        int most = 0;
        for (int dx = -2; dx <= 2; ++dx) {
            const QColor c = shot.pixelColor(pixel(world) + QPoint(dx, 0));
            most = std::max(most, c.blue() - c.red());
        }
        return most;
    }
    int steps() const { return int(document.undoTexts().size()); }

    Asset *style = nullptr;
};

TEST_F(CanvasWindowDataTags, TargetsOfTheActiveStyleAreOutlinedAndTheHoveredOneStandsOut)
{
    RectangleObject *box = rectangle(QRectF(-100, -60, 200, 120), qRgb(220, 30, 30));
    dataTag(QPointF(-250, 150));
    DataTagsTool tool;
    use(tool);
    const QPointF edge(103, 0); // the right edge of the box's target, 3 pixels out
    QTest::mouseMove(window, pixel(QPointF(0, 0)));
    EXPECT_TRUE(drawnTargets().isEmpty()) << "no active style: no targets";
    EXPECT_LT(blueNear(grab(), edge), 20);

    DataTagsToolNotifier::setActiveStyleId(box->id());
    EXPECT_TRUE(drawnTargets().isEmpty()) << "an asset that is no data tag style";

    DataTagsToolNotifier::setActiveStyleId(style->id());
    QTest::mouseMove(window, pixel(QPointF(250, 200)));
    EXPECT_EQ(drawnTargets(), QRectF(-103, -63, 206, 126)) << "the box only: data tags are never targets";
    EXPECT_EQ(view->dataTagTargetCache.count, 1);
    const int faint = blueNear(grab(), edge);
    EXPECT_GT(faint, 20) << "the target is outlined";

    QTest::mouseMove(window, pixel(QPointF(10, 10)));
    EXPECT_EQ(tool.hoveredTargetId(), box->id());
    const int hovered = blueNear(grab(), edge);
    EXPECT_GT(hovered, faint + 40) << "the hovered target stands out";

    // While the tag is placed, the chosen target stays marked as the pointer leaves it.
    click(QPointF(10, 10));
    ASSERT_TRUE(tool.waitingForSecondClick());
    QTest::mouseMove(window, pixel(QPointF(250, -200)));
    EXPECT_GT(blueNear(grab(), edge), faint + 40);
}

TEST_F(CanvasWindowDataTags, TheTargetCacheAgesOutFollowsObjectsAndStylesAndStopsAt4000)
{
    RectangleObject *box = rectangle(QRectF(-100, -60, 200, 120), qRgb(220, 30, 30));
    DataTagsTool tool;
    use(tool);
    DataTagsToolNotifier::setActiveStyleId(style->id());
    const QRectF first(-103, -63, 206, 126);
    ASSERT_EQ(drawnTargets(), first);

    // A move shows once the cache has aged; a small pan reuses it meanwhile.
    document.openTransaction(QStringLiteral("Move"));
    box->locationAttribute().set(50.0, 0.0, 0.0);
    document.commitTransaction();
    view->setView(QPointF(30, 0), 1.0, 0.0);
    EXPECT_EQ(drawnTargets(), first);
    VORN_ASSERT_SOON(drawnTargets() == first.translated(50, 0));

    // A pan beyond the covered rectangle rebuilds at once.
    document.openTransaction(QStringLiteral("Move"));
    box->locationAttribute().set(700.0, 0.0, 0.0);
    document.commitTransaction();
    view->setView(QPointF(700, 0), 1.0, 0.0);
    EXPECT_EQ(drawnTargets(), first.translated(700, 0));

    // A new object joins at once; another style that applies to nothing draws nothing.
    rectangle(QRectF(600, 100, 40, 40), qRgb(220, 30, 30));
    EXPECT_EQ(drawnTargets(), first.translated(700, 0).united(QRectF(597, 97, 46, 46)));
    EXPECT_EQ(view->dataTagTargetCache.count, 2);
    DataTagsToolNotifier::setActiveStyleId(newStyle(QStringLiteral("Nothing Of That Kind"))->id());
    EXPECT_TRUE(drawnTargets().isEmpty());
    EXPECT_EQ(view->dataTagTargetCache.count, 0);

    // Thousands of small objects: 4000 outlined, the rest left out.
    DataTagsToolNotifier::setActiveStyleId(style->id());
    view->setView(QPointF(0, 0), 1.0, 0.0);
    document.openTransaction(QStringLiteral("Many"));
    for (int i = 0; i < 4100; ++i) {
        auto *o = document.createObject<RectangleObject>();
        o->locationAttribute().set(-300.0 + 6.0 * (i % 100), -200.0 + 6.0 * (i / 100), 0.0);
        o->corner1Attribute().set(-1.0, -1.0, 0.0);
        o->corner2Attribute().set(1.0, 1.0, 0.0);
    }
    document.commitTransaction();
    EXPECT_FALSE(drawnTargets().isEmpty());
    EXPECT_EQ(view->dataTagTargetCache.count, 4000);
}

TEST_F(CanvasWindowDataTags, APressOnADataTagEditsItUnlessATagIsBeingPlaced)
{
    RectangleObject *box = rectangle(QRectF(-100, -60, 200, 120), qRgb(220, 30, 30));
    DataTag *tag = dataTag(QPointF(-250, 150));
    DataTagsToolNotifier::setActiveStyleId(style->id());
    DataTagsTool tool;
    use(tool);
    QSignalSpy started(view.get(), &Canvas2DView::textEditingStarted);
    const int base = steps();

    click(QPointF(-245, 155));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(view->textEditor->editedObject(), tag);
    EXPECT_EQ(selection(), QList<UniqueId>{tag->id()});
    EXPECT_FALSE(tool.waitingForSecondClick()) << "the press went to the tag, not to the tool";
    QTest::keyClick(view->textEditor->widget(), Qt::Key_Escape); // ends the edit unchanged
    EXPECT_EQ(view->textEditor->editedObject(), nullptr);
    EXPECT_EQ(steps(), base);

    // Placing a tag: the second press lands on the data tag and places the new one there.
    click(QPointF(10, 10));
    ASSERT_TRUE(tool.waitingForSecondClick());
    click(QPointF(-245, 155));
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(steps(), base + 1);
    EXPECT_EQ(document.undoText(), QStringLiteral("Place Data Tag"));
    QList<DataTagInstance *> placed;
    for (const auto &o : document.objects()) {
        if (auto *instance = qobject_cast<DataTagInstance *>(o.get()))
            placed.append(instance);
    }
    ASSERT_EQ(placed.size(), 1);
    EXPECT_EQ(placed.first()->targetObjectLink().target(), box);

    // A plain text is no data tag: the data tags tool does not open it.
    document.openTransaction(QStringLiteral("Add Text"));
    auto *text = document.createObject<TextObject>();
    text->locationAttribute().set(150.0, -250.0, 0.0);
    text->richTextAttribute().set(QStringLiteral("<p>Plain</p>"));
    text->fontSizeAttribute().set(0.1);
    document.commitTransaction();
    click(QPointF(155, -245));
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(view->textEditor->editedObject(), nullptr);
}

TEST_F(CanvasWindowDataTags, ADataTagSavedAsAStyleFromTheMenuBecomesTheActiveStyle)
{
    DataTag *tag = dataTag(QPointF(-250, 150));
    CanvasCommandServices &services = canvasCommandServices();
    const CanvasCommandServices saved = services;
    services.saveDataTagAsStyle = [](Document *doc, DocumentObject *) -> Asset * {
        auto *s = doc->createObject<Asset>();
        s->isDataTagStyleAttribute().set(true);
        return s;
    };
    QStringList entries;
    QObject::connect(view.get(), &Canvas2DView::contextMenuAboutToShow, view.get(), [&entries](QMenu *menu) {
        QAction *save = nullptr;
        for (QAction *action : menu->actions()) {
            entries.append(action->text());
            if (action->text() == QStringLiteral("Save as Data Tag Style"))
                save = action;
        }
        QTimer::singleShot(0, menu, [menu, save] {
            if (save)
                save->trigger();
            menu->close();
        });
    });
    const int base = steps();
    QTest::mouseClick(window, Qt::RightButton, {}, pixel(QPointF(-245, 155)));
    ASSERT_TRUE(shown());
    services = saved;
    EXPECT_EQ(selection(), QList<UniqueId>{tag->id()});
    ASSERT_TRUE(entries.contains(QStringLiteral("Save as Data Tag Style")));
    EXPECT_EQ(steps(), base + 1);
    EXPECT_EQ(document.undoText(), QStringLiteral("Save Data Tag Style"));
    auto *active = qobject_cast<Asset *>(document.findObject(DataTagsToolNotifier::activeStyleId()));
    ASSERT_NE(active, nullptr);
    EXPECT_NE(active, style);
    EXPECT_TRUE(active->isDataTagStyleAttribute().get());
}

} // namespace
