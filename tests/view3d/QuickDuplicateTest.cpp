// Quick duplicate and the transform previews in the real 3D window.
// Invariants: each selected object (a group once, however many of its
// members are selected; nothing on a locked layer) is copied once, diagonally
// beside itself by 15 % of the larger plan side of the largest source but at
// least 500 units, at its own height; the copies become the selection and one
// undo takes them all back. With nothing to copy the readout says how. A
// pending align or duplicate-array operation of this document shows faint
// ghosts where it would put the objects; one of another document shows none.

#include "Viewport3DTestSupport.h"

#include "render2d/canvas/AlignDistributePreview.h"
#include "render2d/canvas/DuplicateArrayPreview.h"
#include "scene/data/SceneGroup.h"
#include "view3d/scene/SceneGeometry3D.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class QuickDuplicate : public Viewport3DFixture
{
protected:
    void TearDown() override
    {
        AlignDistributePreview::instance()->clear();
        DuplicateArrayPreview::instance()->clear();
        Viewport3DFixture::TearDown();
    }
    int objectCount() const { return int(document->objects().size()); }
    SceneGeometry3D *geometry(const char *name) const
    {
        return viewport->sceneRoot()->findChild<SceneGeometry3D *>(QLatin1String(name));
    }
    // The world box and the alphas of a preview geometry's vertices.
    struct Seen
    {
        glm::dvec3 lo{1e300};
        glm::dvec3 hi{-1e300};
        QSet<int> alphaPercent;
        int count = 0;
    };
    Seen seen(const char *name) const
    {
        Seen out;
        SceneGeometry3D *g = geometry(name);
        if (!g || !g->hasData())
            return out;
        const QByteArray bytes = g->vertexBytes();
        const auto *f = reinterpret_cast<const float *>(bytes.constData());
        for (qsizetype i = 0; i + 10 <= bytes.size() / qsizetype(sizeof(float)); i += 10) {
            const glm::dvec3 w = viewport->toWorld(QVector3D(f[i], f[i + 1], f[i + 2]));
            out.lo = glm::min(out.lo, w);
            out.hi = glm::max(out.hi, w);
            out.alphaPercent.insert(qRound(f[i + 9] * 100.0f));
            ++out.count;
        }
        return out;
    }
};

TEST_F(QuickDuplicate, CopiesSitBesideTheirSourcesAsOneStep)
{
    RectangleObject *table = filledRectangle(QRectF(-10000, -5000, 20000, 10000), 0xff808080, 700.0);
    RectangleObject *left = filledRectangle(QRectF(-30000, 20000, 400, 450), 0xff808080);
    RectangleObject *right = filledRectangle(QRectF(-29000, 20000, 400, 450), 0xff808080);
    RectangleObject *locked = filledRectangle(QRectF(30000, 20000, 400, 450), 0xff808080);
    document->openTransaction(QStringLiteral("Group"));
    auto *group = document->createObject<SceneGroup>();
    group->appendChild(left);
    group->appendChild(right);
    DesignLayer *lockedLayer = document->addDesignLayer(QStringLiteral("Locked"));
    locked->designLayerLink().set(lockedLayer);
    lockedLayer->lockedAttribute().set(true);
    document->commitTransaction();
    rebuild();
    const CameraProjection camera = setCamera(0.0, -89.99, 120000.0, {0, 0, 0}, true);

    // Nothing selected: the readout tells the key.
    viewport->quickDuplicate();
    EXPECT_TRUE(viewport->readoutText().contains(QStringLiteral("Q to duplicate")));

    // The table: 3000 right and above, at its own height.
    const QImage before = grab();
    canvas->setSelectedObjects({table});
    int count = objectCount();
    viewport->quickDuplicate();
    ASSERT_EQ(objectCount(), count + 1);
    ASSERT_EQ(canvas->selectedObjects().size(), 1);
    auto *copy = qobject_cast<RectangleObject *>(canvas->selectedObjects().first());
    ASSERT_TRUE(copy);
    ASSERT_NE(copy, table);
    EXPECT_EQ(copy->locationAttribute().get(), table->locationAttribute().get() + glm::dvec3(3000, 3000, 0));
    EXPECT_EQ(document->undoText(), QStringLiteral("Duplicate"));
    // The copy's far corner shows where only the ground was.
    const QPoint farCorner = camera.project({12500, 7500, 700}).toPoint();
    VORN_EXPECT_SOON(!colourNear(grab().pixelColor(farCorner), before.pixelColor(farCorner), 20));
    document->undo();
    EXPECT_EQ(objectCount(), count);

    // Both members of the group and the locked square: the group once, by
    // the least offset; the locked square stays alone.
    canvas->setSelectedObjects({left, right, locked});
    count = objectCount();
    viewport->quickDuplicate();
    ASSERT_EQ(canvas->selectedObjects().size(), 1);
    auto *groupCopy = qobject_cast<SceneGroup *>(canvas->selectedObjects().first());
    ASSERT_TRUE(groupCopy);
    EXPECT_EQ(groupCopy->childrenLinks().targets().size(), 2u);
    EXPECT_EQ(groupCopy->locationAttribute().get(), group->locationAttribute().get() + glm::dvec3(500, 500, 0));
    document->undo();
    EXPECT_EQ(objectCount(), count);
}

TEST_F(QuickDuplicate, AlignAndArrayPreviewsDrawGhostsOfThisDocumentOnly)
{
    RectangleObject *box = filledRectangle(QRectF(-2000, -2000, 4000, 4000), 0xff2080ff, 1000.0);
    document->openTransaction(QStringLiteral("Half"));
    box->strokeFill().fillOpacity.set(0.5);
    document->commitTransaction();
    rebuild();
    setCamera(0.0, -89.99, 120000.0, {0, 0, 0}, true);

    // Align: the box would go 20 m along x and 3 m up.
    AlignDistributePreview::instance()->setPreview(document.get(), {{box->id(), glm::dvec3(20000, 0, 4000)}});
    Seen fill = seen("geomAlignPreviewFill");
    ASSERT_GT(fill.count, 0);
    EXPECT_NEAR(fill.lo.x, 18000.0, 1.0);
    EXPECT_NEAR(fill.hi.x, 22000.0, 1.0);
    EXPECT_NEAR(fill.lo.z, 4000.0, 1e-3);
    EXPECT_NEAR(fill.hi.z, 4000.0, 1e-3);
    EXPECT_EQ(fill.alphaPercent, QSet<int>({15})) << "0.3 of the fill's half opacity";
    const Seen outline = seen("geomAlignPreview");
    ASSERT_GT(outline.count, 0);
    EXPECT_EQ(outline.alphaPercent, QSet<int>({30}));

    // An array of three copies as well: every copy's ghost in the same pair.
    QList<DuplicateArrayPreview::Entry> entries;
    for (int i = 1; i <= 3; ++i)
        entries.append({box->id(), QTransform::fromTranslate(0, 10000.0 * i), 500.0 * i});
    DuplicateArrayPreview::instance()->setPreview(document.get(), entries);
    fill = seen("geomAlignPreviewFill");
    EXPECT_NEAR(fill.hi.y, 32000.0, 1.0);
    EXPECT_NEAR(fill.hi.z, 4000.0, 1e-3);
    EXPECT_NEAR(fill.lo.z, 1500.0, 1e-3);

    // Previews of another document: nothing.
    Document other;
    AlignDistributePreview::instance()->setPreview(&other, {{box->id(), glm::dvec3(20000, 0, 4000)}});
    DuplicateArrayPreview::instance()->setPreview(&other, entries);
    EXPECT_FALSE(geometry("geomAlignPreviewFill")->hasData());
    EXPECT_FALSE(geometry("geomAlignPreview")->hasData());
}

} // namespace
