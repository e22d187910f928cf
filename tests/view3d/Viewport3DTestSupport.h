#pragma once

// Viewport3DTestSupport: a real 3D viewport in a real window over a document
// with one model canvas: the canvas view that feeds it (never shown, as the
// hidden views of the program are), builders of the objects the checks draw
// (a box solid, a filled rectangle, a text, truss runs with hung fixtures,
// placed symbols) and the camera arithmetic that says where a world point
// lands on the grab, computed here from the camera's parameters alone.

#include "WidgetTestSupport.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/TextObject.h"
#include "view3d/host/Viewport3D.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace Vorn::View3DTesting {

inline QApplication *view3DApp()
{
    if (!QCoreApplication::instance()) {
        VornTest::useTemporaryProfile();
        QCoreApplication::setOrganizationName(QStringLiteral("MirlowApp"));
        QCoreApplication::setApplicationName(QStringLiteral("MirlowApp"));
        static int argc = 1;
        static char name[] = "test_view3d";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
        registerDocumentObjectTypes();
    }
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

// The twelve triangles of an axis-aligned box from lo to hi, wound outward.
inline std::vector<glm::dvec3> boxTriangles(const glm::dvec3 &lo, const glm::dvec3 &hi)
{
    const glm::dvec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                             {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<glm::dvec3> out;
    for (const auto &f : faces) {
        out.insert(out.end(), {c[f[0]], c[f[1]], c[f[2]], c[f[0]], c[f[2]], c[f[3]]});
    }
    return out;
}

inline std::vector<glm::dvec3> boxEdges(const glm::dvec3 &lo, const glm::dvec3 &hi)
{
    const glm::dvec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                             {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    std::vector<glm::dvec3> out;
    for (const auto &p : pairs)
        out.insert(out.end(), {c[p[0]], c[p[1]]});
    return out;
}

// CameraProjection: where a world point lands on a view of width x height
// pixels for a camera given as yaw, pitch, distance, render-space target and
// projection, and the render origin: the arithmetic of the camera rig (the
// camera at target + dist * back, looking along -back; 45 degrees of
// vertical field; an orthographic view shows 0.828 * dist of height).
struct CameraProjection
{
    double yaw = 0.0;
    double pitch = -90.0;
    double dist = 100000.0;
    glm::dvec3 target{0.0};
    bool ortho = true;
    double ox = 0.0;
    double oy = 0.0;
    double width = 640.0;
    double height = 480.0;

    QPointF project(const glm::dvec3 &world) const
    {
        const double y = yaw * std::numbers::pi / 180.0, p = pitch * std::numbers::pi / 180.0;
        const glm::dvec3 r(std::cos(y), 0.0, -std::sin(y));
        const glm::dvec3 u(std::sin(y) * std::sin(p), std::cos(p), std::cos(y) * std::sin(p));
        const glm::dvec3 b(std::cos(p) * std::sin(y), -std::sin(p), std::cos(p) * std::cos(y));
        const glm::dvec3 render(world.x - ox, world.z, world.y - oy);
        const glm::dvec3 camera = target + b * dist;
        const glm::dvec3 v = render - camera;
        if (ortho) {
            const double k = 0.828 * dist / height;
            return {width / 2.0 + glm::dot(v, r) / k, height / 2.0 - glm::dot(v, u) / k};
        }
        const double depth = -glm::dot(v, b);
        const double t = std::tan(22.5 * std::numbers::pi / 180.0);
        const double nx = glm::dot(v, r) / depth / (t * width / height);
        const double ny = glm::dot(v, u) / depth / t;
        return {(nx + 1.0) * width / 2.0, (1.0 - ny) * height / 2.0};
    }

    // The world point on the horizontal plane at height z that the pixel shows.
    glm::dvec3 onPlane(const QPointF &pixel, double z) const
    {
        const double y = yaw * std::numbers::pi / 180.0, p = pitch * std::numbers::pi / 180.0;
        const glm::dvec3 r(std::cos(y), 0.0, -std::sin(y));
        const glm::dvec3 u(std::sin(y) * std::sin(p), std::cos(p), std::cos(y) * std::sin(p));
        const glm::dvec3 b(std::cos(p) * std::sin(y), -std::sin(p), std::cos(p) * std::cos(y));
        const glm::dvec3 camera = target + b * dist;
        glm::dvec3 origin = camera, direction;
        if (ortho) {
            const double k = 0.828 * dist / height;
            origin = camera + r * ((pixel.x() - width / 2.0) * k) + u * ((height / 2.0 - pixel.y()) * k);
            direction = -b;
        } else {
            const double t = std::tan(22.5 * std::numbers::pi / 180.0);
            direction = r * ((2.0 * pixel.x() / width - 1.0) * t * width / height) + u * ((1.0 - 2.0 * pixel.y() / height) * t) - b;
        }
        const double s = (z - origin.y) / direction.y;
        const glm::dvec3 hit = origin + direction * s;
        return {hit.x + ox, hit.z + oy, hit.y};
    }

    // The screen rectangle of a world box (its eight corners).
    QRectF projectBox(const glm::dvec3 &lo, const glm::dvec3 &hi) const
    {
        QRectF out;
        bool first = true;
        for (int c = 0; c < 8; ++c) {
            const glm::dvec3 w((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
            const QPointF s = project(w);
            const QRectF dot(s, QSizeF(0.0, 0.0));
            out = first ? dot : out.united(QRectF(s, QSizeF(0.001, 0.001)));
            first = false;
        }
        return out;
    }
};

// Viewport3DFixture: the viewport (640 x 480) in a shown window, fed by a
// hidden canvas view of the document's model canvas.
class Viewport3DFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(view3DApp());
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs QT_QPA_PLATFORM=xcb and a display";
        Viewport3D::setSynchronousConversion(true);
        document = std::make_unique<Document>();
        auto owned = std::make_unique<GeneralSceneDescription>();
        model = owned.get();
        document->addObject(std::move(owned));
        document->setActiveContainer(model);
        layer = document->addDesignLayer(QStringLiteral("Plan"));
        document->setActiveDesignLayer(layer);
        canvas = std::make_unique<Canvas2DView>();
        canvas->setAttribute(Qt::WA_DontShowOnScreen);
        canvas->resize(640, 480);
        canvas->setDocument(document.get());
        canvas->setCanvas(model);
        viewport = std::make_unique<Viewport3D>();
        viewport->resize(640, 480);
        viewport->setDocument(document.get());
        viewport->setCanvasView(canvas.get());
        viewport->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewport.get()));
        ASSERT_TRUE(viewport->sceneRoot()) << "the scene loads";
    }

    void TearDown() override
    {
        // A tool the test made may go before or after the view.
        if (viewport)
            viewport->setActiveTool(nullptr);
        viewport.reset();
        canvas.reset();
        document.reset();
    }

    // rebuild: the whole scene now, as the headless paths force it.
    void rebuild() { viewport->forceRebuildNow(); }

    // liveCamera: the scene's camera as it stands now.
    CameraProjection liveCamera() const
    {
        QObject *root = viewport->sceneRoot();
        CameraProjection camera;
        camera.yaw = root->property("yaw").toDouble();
        camera.pitch = root->property("pitch").toDouble();
        camera.dist = root->property("dist").toDouble();
        const QVector3D t = root->property("target").value<QVector3D>();
        camera.target = glm::dvec3(t.x(), t.y(), t.z());
        camera.ortho = root->property("ortho").toBool();
        camera.ox = viewport->renderOriginValue().x;
        camera.oy = viewport->renderOriginValue().y;
        const QSize size = viewport->quickViewWindow()->size();
        camera.width = size.width();
        camera.height = size.height();
        return camera;
    }

    // grab: a rendered frame of the live view.
    QImage grab() { return viewport->quickViewWindow()->grabWindow(); }

    // setCamera: writes the scene camera (render-space target) and returns
    // the projection the checks compute with.
    CameraProjection setCamera(double yaw, double pitch, double dist, const glm::dvec3 &worldTarget, bool ortho)
    {
        QObject *root = viewport->sceneRoot();
        root->setProperty("framedOnce", true);
        root->setProperty("ortho", ortho);
        const QVector3D t = viewport->toRender(worldTarget);
        viewport->setCameraState(yaw, pitch, dist, t);
        CameraProjection camera;
        camera.yaw = yaw;
        camera.pitch = pitch;
        camera.dist = std::clamp(dist, 500.0, 50000000.0);
        camera.target = glm::dvec3(t.x(), t.y(), t.z());
        camera.ortho = ortho;
        camera.ox = viewport->renderOriginValue().x;
        camera.oy = viewport->renderOriginValue().y;
        const QSize size = viewport->quickViewWindow()->size();
        camera.width = size.width();
        camera.height = size.height();
        return camera;
    }

    SceneObject3D *boxSolid(const glm::dvec3 &centre, const glm::dvec3 &size, QRgb colour = 0)
    {
        document->openTransaction(QStringLiteral("Add Box"));
        auto *box = document->createObject<SceneObject3D>();
        box->locationAttribute().set(centre);
        box->setMesh(boxTriangles(-size / 2.0, size / 2.0), boxEdges(-size / 2.0, size / 2.0));
        if (colour)
            box->materialColorAttribute().set(qint32(colour));
        document->commitTransaction();
        return box;
    }

    RectangleObject *filledRectangle(const QRectF &r, QRgb fill, double elevation = 0.0)
    {
        document->openTransaction(QStringLiteral("Add Rectangle"));
        auto *o = document->createObject<RectangleObject>();
        o->locationAttribute().set(r.center().x(), r.center().y(), elevation);
        o->corner1Attribute().set(-r.width() / 2.0, -r.height() / 2.0, 0.0);
        o->corner2Attribute().set(r.width() / 2.0, r.height() / 2.0, 0.0);
        o->strokeFill().fillColor.set(qint32(fill));
        o->strokeFill().fillOpacity.set(1.0);
        o->strokeFill().isClosed.set(true);
        o->strokeFill().strokeWidth.set(1.0);
        o->strokeFill().strokeColor.set(qint32(0xff000000));
        document->commitTransaction();
        return o;
    }

    TextObject *text(const QPointF &topLeft, const QString &content, double size = 2000.0)
    {
        document->openTransaction(QStringLiteral("Add Text"));
        auto *t = document->createObject<TextObject>();
        t->topLeftAttribute().set(topLeft.x(), topLeft.y(), 0.0);
        t->richTextAttribute().set(content);
        t->fontSizeAttribute().set(size);
        t->textColorAttribute().set(qint32(0xff202020));
        document->commitTransaction();
        return t;
    }

    // trussRun: `members` straight truss pieces of `length` joined end to end
    // along +x from `start` at height z, with `fixtures` fixtures hung under
    // each (a lighting device holding a blue body of 3 x 3 x 4 dm).
    std::vector<RigMemberObject *> trussRun(const glm::dvec3 &start, int members, double length, int fixtures)
    {
        document->openTransaction(QStringLiteral("Build Rig"));
        ObjectType *truss = ensureObjectType(document.get(), QStringLiteral("Straight Truss"));
        std::vector<RigMemberObject *> run;
        RigMemberObject *previous = nullptr;
        for (int i = 0; i < members; ++i) {
            auto *equipment = document->createObject<EquipmentObject>(nullptr, truss);
            applyTypeSchema(equipment, truss);
            equipment->setNumberParameter(QStringLiteral("length"), length);
            const glm::dvec3 centre = start + glm::dvec3((double(i) + 0.5) * length, 0.0, 0.0);
            RigMemberObject *member = RigMemberObject::createStraightTruss(document.get(), equipment, centre, 0.0);
            if (previous)
                RigMemberObject::connectEnds(previous, 1, member, 0);
            run.push_back(member);
            previous = member;
            for (int f = 0; f < fixtures; ++f) {
                auto *device = document->createObject<LightingDevice>();
                auto *body = document->createObject<SceneObject3D>();
                body->setMesh(boxTriangles({-1500, -1500, -4000}, {1500, 1500, 0}), boxEdges({-1500, -1500, -4000}, {1500, 1500, 0}));
                body->materialColorAttribute().set(qint32(0xff3050d0));
                device->appendChild(body);
                RigDropTarget target;
                target.hostId = member->id();
                target.localPosition = glm::dvec3(-length / 2.0 + length * (double(f) + 0.5) / double(fixtures), 0.0, -300.0);
                target.position = glm::dvec3(member->worldMatrix() * glm::dvec4(target.localPosition, 1.0));
                setRiggingAttachment(document.get(), device, target, glm::dvec3(0.0), true, {});
            }
        }
        document->commitTransaction();
        return run;
    }

    std::unique_ptr<Document> document;
    GeneralSceneDescription *model = nullptr;
    DesignLayer *layer = nullptr;
    std::unique_ptr<Canvas2DView> canvas;
    std::unique_ptr<Viewport3D> viewport;
};

// colourNear: each channel within the tolerance.
inline bool colourNear(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// colourAround: a pixel within one pixel of the point is near the colour
// (an edge may cross the very pixel).
inline bool colourAround(const QImage &image, const QPointF &at, const QColor &colour, int tolerance)
{
    const QPoint c = at.toPoint();
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p = c + QPoint(dx, dy);
            if (image.rect().contains(p) && colourNear(image.pixelColor(p), colour, tolerance))
                return true;
        }
    }
    return false;
}

// pixelsOf: the bounding box of the pixels of a grab that are near a colour
// (an empty rectangle when there are none).
inline QRect pixelsOf(const QImage &image, const QColor &colour, int tolerance)
{
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (colourNear(QColor::fromRgb(line[x]), colour, tolerance)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

} // namespace Vorn::View3DTesting
