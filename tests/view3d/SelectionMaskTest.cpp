// The selection as the 3D view's outline mask holds it: filled plan shapes
// as caps and walls, bare outlines as lines, walls without caps for an
// unfilled extrusion, a loose 3D mesh as its own triangles; the mask's
// "something is selected" flag changes only when it changes, and a hidden
// view catches up when shown. The outline drawn from the same selection is
// checked on the grab.

#include "Viewport3DTestSupport.h"

#include "view3d/scene/SceneGeometry3D.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

// MaskShape: what one geometry of the mask holds.
struct MaskShape
{
    int indices = 0;
    float lowest = 0.0f;  // render Y, the world height
    float highest = 0.0f;
};

class SelectionMask : public Viewport3DFixture
{
protected:
    MaskShape shape(const char *name) const
    {
        MaskShape out;
        auto *g = viewport->sceneRoot()->findChild<SceneGeometry3D *>(QString::fromLatin1(name));
        if (!g || !g->hasData())
            return out;
        out.indices = int(g->indexData().size() / qsizetype(sizeof(quint32)));
        const int stride = g->stride();
        const QByteArray v = g->vertexData();
        out.lowest = 1e30f;
        out.highest = -1e30f;
        for (qsizetype at = 0; at + stride <= v.size(); at += stride) {
            float y = 0.0f;
            std::memcpy(&y, v.constData() + at + 4, sizeof(float));
            out.lowest = std::min(out.lowest, y);
            out.highest = std::max(out.highest, y);
        }
        return out;
    }
    MaskShape fills() const { return shape("geomSelMaskFill"); }
    MaskShape lines() const { return shape("geomSelMaskLine"); }

    RectangleObject *outlineRectangle(const QRectF &r, double extrude)
    {
        RectangleObject *o = filledRectangle(r, 0xff40a040);
        document->openTransaction(QStringLiteral("Style"));
        o->strokeFill().isClosed.set(false);
        o->extrudeHeightAttribute().set(extrude);
        document->commitTransaction();
        return o;
    }
};

TEST_F(SelectionMask, ShapesBakeAsCapsWallsOrLines)
{
    setCamera(30.0, -40.0, 160000.0, {0, 0, 0}, false);
    RectangleObject *flat = filledRectangle(QRectF(-30000, -5000, 10000, 10000), 0xff40a040);
    RectangleObject *block = filledRectangle(QRectF(-10000, -5000, 10000, 10000), 0xff40a040);
    document->openTransaction(QStringLiteral("Extrude"));
    block->extrudeHeightAttribute().set(500.0);
    document->commitTransaction();
    RectangleObject *bare = outlineRectangle(QRectF(10000, -5000, 10000, 10000), 0.0);
    RectangleObject *fence = outlineRectangle(QRectF(30000, -5000, 10000, 10000), 800.0);
    document->openTransaction(QStringLiteral("Add Mesh"));
    auto *mesh = document->createObject<SceneObject3D>();
    std::vector<glm::dvec3> points = boxTriangles({-1000, -1000, 0}, {1000, 1000, 300});
    points.resize(7); // two whole triangles and a stray point
    mesh->meshVerticesAttribute().set(points);
    mesh->locationAttribute().set(0.0, 20000.0, 0.0);
    document->commitTransaction();
    rebuild();

    struct Case
    {
        const char *what;
        DocumentObject *object;
        int fillIndices;
        float low, high;
        int lineIndices;
    };
    const Case cases[] = {
        {"flat filled rectangle: its top", flat, 6, 0.0f, 0.0f, 0},
        {"extruded: two caps and four walls", block, 6 + 6 + 4 * 6, 0.0f, 500.0f, 0},
        {"bare outline: four segments", bare, 0, 0.0f, 0.0f, 4 * 2},
        {"unfilled extrusion: walls only", fence, 4 * 6, 0.0f, 800.0f, 0},
        {"loose mesh: whole triangles only (its bottom)", mesh, 6, 0.0f, 0.0f, 0},
    };
    for (const Case &c : cases) {
        canvas->setSelectedObjects({c.object});
        QCoreApplication::processEvents();
        const MaskShape f = fills(), l = lines();
        EXPECT_EQ(f.indices, c.fillIndices) << c.what;
        EXPECT_EQ(l.indices, c.lineIndices) << c.what;
        if (c.fillIndices > 0) {
            EXPECT_NEAR(f.lowest, c.low, 1e-3) << c.what;
            EXPECT_NEAR(f.highest, c.high, 1e-3) << c.what;
        }
    }

    // What the user sees of it: the outline rings the selected block.
    canvas->setSelectedObjects({fence});
    const QRect ring = pixelsOf(grab().convertToFormat(QImage::Format_RGB32), QColor(0x00, 0xae, 0xff), 40);
    ASSERT_FALSE(ring.isEmpty());
    EXPECT_TRUE(ring.intersects(liveCamera().projectBox({30000, -5000, 0}, {40000, 5000, 800}).toAlignedRect()));
}

TEST_F(SelectionMask, FlagChangesOnlyWithTheSelectionAndAHiddenViewCatchesUp)
{
    RectangleObject *a = filledRectangle(QRectF(-10000, -5000, 10000, 10000), 0xff40a040);
    RectangleObject *b = filledRectangle(QRectF(10000, -5000, 10000, 10000), 0xff40a040);
    rebuild();
    QSignalSpy changed(viewport.get(), &Viewport3D::selectionMaskChanged);

    canvas->setSelectedObjects({a});
    EXPECT_TRUE(viewport->hasSelectionValue());
    EXPECT_EQ(changed.count(), 1);
    canvas->setSelectedObjects({a, b});
    EXPECT_EQ(changed.count(), 1) << "still something selected";
    EXPECT_EQ(fills().indices, 12) << "both rectangles";
    canvas->setSelectedObjects({});
    EXPECT_FALSE(viewport->hasSelectionValue());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(fills().indices, 0);

    viewport->hide();
    canvas->setSelectedObjects({b});
    EXPECT_FALSE(viewport->hasSelectionValue()) << "a hidden view leaves its mask as it was";
    EXPECT_EQ(fills().indices, 0);
    viewport->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewport.get()));
    VORN_EXPECT_SOON(viewport->hasSelectionValue() && fills().indices == 6);
}

} // namespace
