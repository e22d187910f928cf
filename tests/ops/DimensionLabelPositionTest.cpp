// Invariants checked here:
// - For every dimension kind, the label position is the world x and y of its
//   text label (through the label's parents), and the dimension's own world x
//   and y when the label link is empty or holds something that is not text.

#include "ops/DimensionLabelPosition.h"

#include "scene/data/DimensionAlignedObject.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/DimensionRadiusObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/TextObject.h"

#include "EditOpsTestSupport.h"

#include <functional>

namespace Vorn::Testing {
namespace {

struct DimensionKind
{
    const char *name;
    std::function<DimensionObject *(Document &)> make;
    std::function<AttributeLink &(DimensionObject *)> label;
};

TEST(DimensionLabelPositionTest, LabelOrDimensionWorldPosition)
{
    registerOpsTestTypes();
    const QList<DimensionKind> kinds = {
        {"linear", [](Document &d) -> DimensionObject * { return d.createObject<DimensionLinearObject>(); },
         [](DimensionObject *o) -> AttributeLink & { return static_cast<DimensionLinearObject *>(o)->labelLink(); }},
        {"aligned", [](Document &d) -> DimensionObject * { return d.createObject<DimensionAlignedObject>(); },
         [](DimensionObject *o) -> AttributeLink & { return static_cast<DimensionLinearObject *>(o)->labelLink(); }},
        {"radius", [](Document &d) -> DimensionObject * { return d.createObject<DimensionRadiusObject>(); },
         [](DimensionObject *o) -> AttributeLink & { return static_cast<DimensionRadiusObject *>(o)->labelLink(); }},
    };
    for (const DimensionKind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        Document doc;
        DimensionObject *dimension = kind.make(doc);
        dimension->locationAttribute().set(10, 20, 30);

        EXPECT_EQ(dimensionLabelPosition(*dimension), QPointF(10, 20)) << "no label";

        auto *text = doc.createObject<TextObject>();
        text->locationAttribute().set(1200, -350, 80);
        kind.label(dimension).set(text);
        EXPECT_EQ(dimensionLabelPosition(*dimension), QPointF(1200, -350));

        auto *parent = doc.createObject<SceneGroup>();
        parent->locationAttribute().set(1000, 0, 0);
        parent->appendChild(text);
        text->locationAttribute().set(0, 50, 0);
        EXPECT_EQ(dimensionLabelPosition(*dimension), QPointF(1000, 50)) << "through the parent";

        kind.label(dimension).set(addRectangle(doc, QRectF(0, 0, 10, 10), {500, 500, 0}));
        EXPECT_EQ(dimensionLabelPosition(*dimension), QPointF(10, 20)) << "not a text label";
    }
}

} // namespace
} // namespace Vorn::Testing
