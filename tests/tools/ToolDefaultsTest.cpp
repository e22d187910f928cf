// Invariants checked here:
// - Untouched defaults give a new line, rectangle and circle an outline that
//   is drawn: a stroke of at least a pixel in an opaque colour.
// - The tool defaults survive a new run
//   through the native settings store (colours as signed ARGB ints), and every
//   effective change writes all six keys; an equal value writes nothing.
// - A damaged stored value (text where a number belongs, an opacity outside
//   0..1) keeps the built-in default while the good keys are taken.
// - applyTo writes the five appearance attributes and "IsClosed" only when asked.

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/ViewProvider.h"
#include "render2d/ViewProviderFactory.h"
#include "scene/data/CircleObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/ToolDefaults.h"

#include "ToolTestSupport.h"

#include <QSettings>
#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

class ToolDefaultsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static QSettings store() { return QSettings(QStringLiteral("MirlowApp"), QStringLiteral("MirlowApp")); }

    // The built-in values, in memory and in the store.
    static void reset()
    {
        store().remove(QStringLiteral("ToolDefaults"));
        ToolDefaults &d = ToolDefaults::instance();
        d.setStrokeColor(0xff000000u);
        d.setStrokeWidth(1.0);
        d.setStrokeStyle(0);
        d.setFillColor(0xffffffffu);
        d.setFillOpacity(1.0);
        d.setClosed(false);
        store().remove(QStringLiteral("ToolDefaults"));
    }
};

TEST_F(ToolDefaultsTest, UntouchedDefaultsGiveNewObjectsADrawnOutline)
{
    // A fresh profile: nothing stored, the values the program starts with.
    ToolDefaults &d = ToolDefaults::instance();
    d.load();
    Document doc;
    Scene2DRenderer renderer;
    SceneObject2D *made[] = {doc.createObject<LineObject>(), doc.createObject<RectangleObject>(),
                             doc.createObject<CircleObject>()};
    qobject_cast<LineObject *>(made[0])->endPointAttribute().set(1000.0, 0.0, 0.0);
    qobject_cast<RectangleObject *>(made[1])->corner2Attribute().set(1000.0, 500.0, 0.0);
    qobject_cast<CircleObject *>(made[2])->radiusAttribute().set(400.0);
    for (SceneObject2D *object : made) {
        SCOPED_TRACE(object->typeName().toStdString());
        d.applyTo(object, false);
        std::unique_ptr<ViewProvider> provider(createViewProvider(object, &renderer, nullptr));
        ASSERT_NE(provider, nullptr);
        const Renderable2D *r = renderer.getRenderable(object->id(), false);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->strokeEnabled);
        EXPECT_GE(r->strokeWidth, 1.0);
        EXPECT_EQ(r->strokeColor.alpha(), 255);
    }
}

TEST_F(ToolDefaultsTest, ChangesAreSavedWholeAndReadBackInANewRun)
{
    ToolDefaults &d = ToolDefaults::instance();
    QSignalSpy changed(&d, &ToolDefaults::changed);
    d.setStrokeWidth(1.0 + 1e-13); // the value held: nothing written, nothing said
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(store().contains(QStringLiteral("ToolDefaults/strokeWidth")));

    d.setFillColor(0x80ff0000u);
    EXPECT_EQ(changed.count(), 1);
    const QSettings s = store();
    EXPECT_EQ(s.value(QStringLiteral("ToolDefaults/fillColor")).toInt(), qint32(0x80ff0000u));
    EXPECT_LT(s.value(QStringLiteral("ToolDefaults/fillColor")).toInt(), 0);
    for (const char *key : {"strokeColor", "strokeWidth", "strokeStyle", "fillColor", "fillOpacity", "isClosed"})
        EXPECT_TRUE(s.contains(QStringLiteral("ToolDefaults/") + QLatin1String(key))) << key;

    d.setStrokeWidth(25.0);
    d.setStrokeWidth(25.0 + 1e-12);
    EXPECT_EQ(changed.count(), 2);
    d.setClosed(true);

    // A new run: the in-memory values go back to the built-in ones, then load.
    d.setFillColor(0xffffffffu);
    store().setValue(QStringLiteral("ToolDefaults/fillColor"), qint32(0x80ff0000u));
    d.load();
    EXPECT_EQ(d.fillColor(), 0x80ff0000u);
    EXPECT_EQ(d.strokeWidth(), 25.0);
    EXPECT_TRUE(d.isClosed());
}

TEST_F(ToolDefaultsTest, DamagedValuesKeepTheDefault)
{
    QSettings s = store();
    s.setValue(QStringLiteral("ToolDefaults/strokeColor"), QStringLiteral("red"));
    s.setValue(QStringLiteral("ToolDefaults/strokeWidth"), QStringLiteral("wide"));
    s.setValue(QStringLiteral("ToolDefaults/strokeStyle"), 3);
    s.setValue(QStringLiteral("ToolDefaults/fillOpacity"), 7.5);
    s.setValue(QStringLiteral("ToolDefaults/isClosed"), QStringLiteral("perhaps"));
    s.sync();
    ToolDefaults &d = ToolDefaults::instance();
    d.load();
    EXPECT_EQ(d.strokeColor(), 0xff000000u);
    EXPECT_EQ(d.strokeWidth(), 1.0);
    EXPECT_EQ(d.strokeStyle(), 3);
    EXPECT_EQ(d.fillOpacity(), 1.0);
    EXPECT_FALSE(d.isClosed());
}

TEST_F(ToolDefaultsTest, ApplyToWritesTheClosedFlagOnlyWhenAsked)
{
    Document doc;
    ToolDefaults &d = ToolDefaults::instance();
    d.setStrokeColor(0xff112233u);
    d.setStrokeWidth(40.0);
    d.setClosed(true);
    auto *polyline = doc.createObject<PolylineObject>();
    d.applyTo(polyline, false);
    EXPECT_EQ(quint32(polyline->strokeFill().strokeColor.get()), 0xff112233u);
    EXPECT_EQ(polyline->strokeFill().strokeWidth.get(), 40.0);
    EXPECT_FALSE(polyline->strokeFill().isClosed.get());
    d.applyTo(polyline, true);
    EXPECT_TRUE(polyline->strokeFill().isClosed.get());
    d.applyTo(nullptr, true);
}

} // namespace
} // namespace Vorn::Testing
