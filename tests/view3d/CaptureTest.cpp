// Rendering without a window: the offscreen capture of a camera agrees with
// the window's grab of the same camera (at most 1 % of the pixels differ by
// more than 40 levels in a channel: antialiasing of edges); a view that
// never baked gives no image; sheet viewports of source kind "3d" get their
// picture, their hidden-line art and their completed scope from a hidden
// view, which leaves out what their category tables hide.

#include "Viewport3DTestSupport.h"

#include "scene/data/Viewport.h"
#include "view3d/host/Viewport3DSource.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

// capturePixelsApart: the share of pixels whose channels differ by more than
// the tolerance.
double capturePixelsApart(const QImage &a, const QImage &b, int tolerance)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return 1.0;
    qint64 apart = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            if (!colourNear(x.pixelColor(col, row), y.pixelColor(col, row), tolerance))
                ++apart;
        }
    }
    return double(apart) / double(x.width() * x.height());
}

class Capture : public Viewport3DFixture
{
protected:
    void scene()
    {
        filledRectangle(QRectF(-40000, -10000, 20000, 20000), 0xffe02020);
        box = boxSolid({20000, 0, 5000}, {16000, 16000, 10000}, 0xff20c020);
        trussRun({-30000, -30000, 6000}, 2, 20000, 1);
    }
    SceneObject3D *box = nullptr;
};

TEST_F(Capture, OffscreenImageAgreesWithTheWindow)
{
    scene();
    rebuild();
    const CameraProjection camera = setCamera(30.0, -40.0, 160000.0, {0, 0, 0}, false);
    const QImage window = grab();
    CaptureCamera same;
    same.yaw = camera.yaw;
    same.pitch = camera.pitch;
    same.dist = camera.dist;
    same.target = QVector3D(float(camera.target.x), float(camera.target.y), float(camera.target.z));
    same.ortho = camera.ortho;
    const QImage offscreen = viewport->grabHeadless(window.size() / window.devicePixelRatio(), &same);
    ASSERT_FALSE(offscreen.isNull());
    EXPECT_EQ(offscreen.size(), window.size());
    EXPECT_LT(capturePixelsApart(window, offscreen, 40), 0.01);
    // Without a camera the capture takes the live view's.
    const QImage live = viewport->grabHeadless(window.size(), nullptr);
    EXPECT_LT(capturePixelsApart(window, live, 40), 0.01);
}

TEST_F(Capture, NoImageBeforeAnyBake)
{
    scene();
    EXPECT_TRUE(viewport->grabHeadless(QSize(320, 240), nullptr).isNull());
}

class SheetSource : public Capture
{
protected:
    Viewport *sheetViewport()
    {
        document->openTransaction(QStringLiteral("Viewport"));
        auto *v = document->createObject<Viewport>();
        v->sourceKindAttribute().set(QStringLiteral("3d"));
        v->widthAttribute().set(4000.0);
        v->heightAttribute().set(3000.0);
        v->projectionAttribute().set(QStringLiteral("orthographic"));
        v->cameraTargetAttribute().set(0.0, 0.0, 0.0);
        v->cameraYawAttribute().set(0.0);
        v->cameraPitchAttribute().set(-89.99);
        v->cameraDistanceAttribute().set(140000.0);
        document->commitTransaction();
        return v;
    }
};

TEST_F(SheetSource, PictureLineArtAndScopeFromAHiddenView)
{
    scene();
    Viewport3DSource source;
    source.setCanvasView(canvas.get());
    source.setDocument(document.get());
    Viewport *v = sheetViewport();

    const QImage picture = source.renderImage(v, QSize(400, 300));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(400, 300));
    EXPECT_EQ(picture.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(picture.pixelColor(2, 2).alpha(), 0) << "the paper shows through around the model";
    // The viewport's camera puts world (x, y) at the picture centre plus
    // (x, y) / (0.828 * distance / height).
    const double k = 0.828 * 140000.0 / 300.0;
    const QColor red = picture.pixelColor(QPoint(200 + int(-30000 / k), 150));
    EXPECT_TRUE(colourNear(red, QColor(0xe0, 0x20, 0x20), 40) && red.alpha() == 255);
    const QColor green = picture.pixelColor(QPoint(200 + int(20000 / k), 150));
    EXPECT_TRUE(colourNear(green, QColor(0x20, 0xc0, 0x20), 40));
    EXPECT_FALSE(source.hiddenView()->captureMode()) << "capture mode ends with the render";
    EXPECT_FALSE(source.hiddenView()->excludedObjectIds);

    const ViewportLineArt art = source.computeLineArt(v);
    ASSERT_TRUE(art.ok) << art.message.toStdString();
    // The box's top outline lands on the paper where the camera puts it
    // (paper units: the frame's 3000 units span the view's height).
    const double s = 3000.0 / (0.828 * 140000.0);
    const QPointF corner(12000 * s, -8000 * s);
    bool found = false;
    for (const QLineF &segment : art.segments) {
        found = found || QLineF(segment.p1(), corner).length() < 1.0 || QLineF(segment.p2(), corner).length() < 1.0;
    }
    EXPECT_TRUE(found) << "a segment ends at the box's corner";

    const ViewportScopeSnapshot snapshot = source.computeScopeSnapshot(v);
    EXPECT_EQ(snapshot.version, 3);
    EXPECT_EQ(snapshot.sourceKind, QStringLiteral("3d"));
    QList<UniqueId> ids;
    for (const ViewportScopeRecord &record : snapshot.records)
        ids.append(record.objectId);
    EXPECT_TRUE(ids.contains(box->id()));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    writeScopeSnapshot(v, snapshot);
    const QJsonArray visible = QJsonDocument::fromJson(v->visibleObjectIdsAttribute().get().toUtf8()).array();
    EXPECT_EQ(visible.size(), ids.size());
    EXPECT_TRUE(v->visibleIndexContains(box->id()));
}

TEST_F(SheetSource, CategoryTablesHideObjectsForOneRender)
{
    scene();
    DesignLayer *hidden = document->addDesignLayer(QStringLiteral("Hidden"));
    document->openTransaction(QStringLiteral("Layer"));
    box->designLayerLink().set(hidden);
    document->commitTransaction();
    Viewport3DSource source;
    source.setCanvasView(canvas.get());
    source.setDocument(document.get());
    Viewport *v = sheetViewport();
    document->openTransaction(QStringLiteral("Table"));
    v->designLayerVisibilityAttribute().set(QStringLiteral("{\"%1\": 0}").arg(hidden->id().toString()));
    document->commitTransaction();
    // The sheet viewport itself was drawn on the active layer, the hidden one.
    EXPECT_EQ(source.hiddenObjectIds(v), (QSet<UniqueId>{box->id(), v->id()}));
    const QImage picture = source.renderImage(v, QSize(400, 300));
    const double k = 0.828 * 140000.0 / 300.0;
    EXPECT_EQ(picture.pixelColor(QPoint(200 + int(20000 / k), 150)).alpha(), 0) << "the box's layer is hidden";
    EXPECT_TRUE(colourNear(picture.pixelColor(QPoint(200 + int(-30000 / k), 150)), QColor(0xe0, 0x20, 0x20), 40));
    // Broken or non-object tables hide nothing.
    for (const char *text : {"[1, 2]", "{broken", "{\"x\": true}"})
        EXPECT_TRUE(parseVisibilityFactors(QString::fromLatin1(text)).value(QStringLiteral("x"), 1.0) > 0.0);
}

} // namespace
