// Picking what the providers really draw: objects made by the creation
// commands a drawing tool calls (tool defaults as a new profile has them), a
// click two pixels beside each outline selects that object, and a click well
// away from everything selects nothing.

#include "CanvasWindowFixture.h"

#include "scene/data/ArcObject.h"
#include "scene/data/CircleObject.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/PointObject.h"
#include "scene/data/ToolDefaults.h"
#include "tools/CreationCommands.h"

namespace {

using namespace Vorn;
using CanvasWindowPick = Vorn::CanvasWindowTesting::CanvasWindowFixture;

TEST_F(CanvasWindowPick, AClickBesideAnOutlinePicksItsObject)
{
    ToolDefaults &defaults = ToolDefaults::instance();
    defaults.setStrokeColor(0xff000000u);
    defaults.setStrokeWidth(1.0);
    defaults.setFillColor(0xffffffffu);
    defaults.setFillOpacity(1.0);

    document.openTransaction(QStringLiteral("Drawing"));
    DocumentObject *line = drawLine(&document, QPointF(-250, -180), QPointF(-120, -180));
    DocumentObject *rectangle = drawRectangle(&document, QPointF(-60, -200), QPointF(60, -140));
    DocumentObject *circle = drawCircle(&document, QPointF(180, -170), 40.0);
    DocumentObject *ellipse = drawEllipse(&document, QPointF(-180, 20), 60.0, 25.0, 0.0);
    auto *arc = document.createObject<ArcObject>();
    arc->radiusAttribute().set(50.0);
    arc->startAngleAttribute().set(0.0);
    arc->endAngleAttribute().set(M_PI / 2.0);
    arc->locationAttribute().set(-180.0, 150.0, 0.0);
    defaults.applyTo(arc, false);
    auto *point = document.createObject<PointObject>();
    point->locationAttribute().set(150.0, 150.0, 0.0);
    defaults.applyTo(point, false);
    document.commitTransaction();
    for (DocumentObject *object : {line, rectangle, circle, ellipse})
        ASSERT_NE(object, nullptr);

    const struct
    {
        const char *name;
        DocumentObject *object;
        QPointF at;
    } cases[] = {
        {"line, 2 px above", line, {-185, -182}},
        {"rectangle, 2 px outside its top edge", rectangle, {0, -202}},
        {"rectangle, inside its fill", rectangle, {20, -170}},
        {"circle, 2 px outside its rim", circle, {222, -170}},
        {"ellipse, 2 px outside its end", ellipse, {-118, 20}},
        {"arc, 2 px outside its curve", arc, {-180 + 52 * std::cos(M_PI / 4), 150 - 52 * std::sin(M_PI / 4)}},
        {"point, 2 px beside it", point, {152, 150}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        click(QPointF(300, 220)); // empty paper: nothing selected
        ASSERT_TRUE(view->selectedIds.empty());
        click(c.at);
        EXPECT_EQ(view->selectedIds.size(), 1);
        EXPECT_TRUE(view->selectedIds.contains(c.object->id()));
    }
    click(QPointF(0, 100)); // 20 px and more from every outline
    EXPECT_TRUE(view->selectedIds.empty());
}

} // namespace
