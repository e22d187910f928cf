// The ghost of a library item dragged over the real 3D window. Invariants:
// a symbol's shapes are drawn flat where the pointer meets the ground, in
// their own colours and faint, and follow every move; leaving the view or
// dropping takes the ghost away; nothing of it enters the document or the
// undo history. A fixture asset is drawn from its models placed by its
// geometry tree and shaded, without edges; past 4 MiB of distinct models each
// model is drawn as its box. An id that names nothing draws nothing.

#include "Viewport3DTestSupport.h"

#include "io/gdtf/GdtfFixture.h"
#include "render2d/canvas/CanvasCommandServices.h"
#include "store/DocumentStore.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

// A GLB holding one tetrahedron with corners at the origin and one unit
// along each axis, its binary chunk padded so that the file is `size` bytes
// long when that is larger.
QByteArray tetrahedronGlb(qsizetype size = 0)
{
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const quint32 indices[] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    QByteArray bin(reinterpret_cast<const char *>(positions), sizeof(positions));
    bin.append(reinterpret_cast<const char *>(indices), sizeof(indices));
    const auto makeJson = [&](qsizetype binLength) {
        QJsonObject primitive{{"attributes", QJsonObject{{"POSITION", 0}}}, {"indices", 1}};
        QJsonObject json{
            {"asset", QJsonObject{{"version", "2.0"}}},
            {"scene", 0},
            {"scenes", QJsonArray{QJsonObject{{"nodes", QJsonArray{0}}}}},
            {"nodes", QJsonArray{QJsonObject{{"mesh", 0}}}},
            {"meshes", QJsonArray{QJsonObject{{"primitives", QJsonArray{primitive}}}}},
            {"buffers", QJsonArray{QJsonObject{{"byteLength", qint64(binLength)}}}},
            {"bufferViews", QJsonArray{QJsonObject{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 48}},
                                       QJsonObject{{"buffer", 0}, {"byteOffset", 48}, {"byteLength", 48}}}},
            {"accessors", QJsonArray{QJsonObject{{"bufferView", 0}, {"componentType", 5126}, {"count", 4},
                                                 {"type", "VEC3"}, {"min", QJsonArray{0, 0, 0}},
                                                 {"max", QJsonArray{1, 1, 1}}},
                                     QJsonObject{{"bufferView", 1}, {"componentType", 5125}, {"count", 12},
                                                 {"type", "SCALAR"}}}}};
        QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Compact);
        while (text.size() % 4)
            text.append(' ');
        return text;
    };
    QByteArray json = makeJson(bin.size());
    const qsizetype plain = 12 + 8 + json.size() + 8 + bin.size();
    if (size > plain) {
        bin.append(QByteArray(size - plain, '\0'));
        json = makeJson(bin.size());
        // The longer number may have taken room of its own.
        const qsizetype over = 12 + 8 + json.size() + 8 + bin.size() - size;
        bin.chop(over);
        json = makeJson(bin.size());
    }
    QByteArray out;
    const auto u32 = [&out](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char *>(&le), 4);
    };
    u32(0x46546C67);
    u32(2);
    u32(quint32(12 + 8 + json.size() + 8 + bin.size()));
    u32(quint32(json.size()));
    u32(0x4E4F534A);
    out.append(json);
    u32(quint32(bin.size()));
    u32(0x004E4942);
    out.append(bin);
    return out;
}

// A geometry node placed by a translation in metres.
GdtfImporter::GeometryNode ghostNode(const QString &model, int parent, double x, double y, double z,
                                     const QByteArray &glb)
{
    GdtfImporter::GeometryNode node;
    node.name = model;
    node.model = model;
    node.parent = parent;
    node.transform = {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z};
    node.modelFile = model + QStringLiteral(".glb");
    node.meshBytes = glb;
    node.meshFormat = QStringLiteral("glb");
    return node;
}

class DragGhost : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped())
            return;
        rebuild();
        camera = setCamera(0.0, -89.99, 120000.0, {0, 0, 0}, true);
        VORN_ASSERT_SOON(!grab().isNull());
    }
    void TearDown() override
    {
        canvasCommandServices().loadFixtureGeometry = nullptr;
        if (viewport)
            viewport->setDocumentStore(nullptr);
        Viewport3DFixture::TearDown();
    }

    SceneGeometry3D *geometry(const char *name) const
    {
        return viewport->sceneRoot()->findChild<SceneGeometry3D *>(QLatin1String(name));
    }
    // The world points of a ghost geometry's vertices.
    std::vector<glm::dvec3> vertices(const char *name) const
    {
        std::vector<glm::dvec3> out;
        SceneGeometry3D *g = geometry(name);
        if (!g || !g->hasData())
            return out;
        const QByteArray bytes = g->vertexBytes();
        const auto *f = reinterpret_cast<const float *>(bytes.constData());
        for (qsizetype i = 0; i + 10 <= bytes.size() / qsizetype(sizeof(float)); i += 10)
            out.push_back(viewport->toWorld(QVector3D(f[i], f[i + 1], f[i + 2])));
        return out;
    }
    int triangleCount(const char *name) const
    {
        SceneGeometry3D *g = geometry(name);
        return g && g->hasData() ? int(g->indexBytes().size() / 12) : 0;
    }

    void dragOver(const glm::dvec3 &at, const QString &id, bool enter)
    {
        data.setData(QStringLiteral("application/x-vorn-symbol-id"), id.toUtf8());
        const QPoint pixel = camera.project(at).toPoint();
        if (enter) {
            QDragEnterEvent event(pixel, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport->quickViewWindow(), &event);
        }
        QDragMoveEvent move(pixel, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport->quickViewWindow(), &move);
    }
    void leave()
    {
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(viewport->quickViewWindow(), &event);
    }
    void dropAt(const glm::dvec3 &at)
    {
        QDropEvent event(camera.project(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport->quickViewWindow(), &event);
    }

    Asset *symbol()
    {
        document->openTransaction(QStringLiteral("Symbol"));
        auto *asset = document->createObject<Asset>();
        auto *square = document->createObject<RectangleObject>();
        square->corner1Attribute().set(-5000, -5000, 0);
        square->corner2Attribute().set(5000, 5000, 0);
        square->strokeFill().fillColor.set(qint32(0xff20b040));
        square->strokeFill().fillOpacity.set(1.0);
        square->strokeFill().isClosed.set(true);
        square->strokeFill().strokeColor.set(qint32(0xff000000));
        asset->childObjectsAttribute().append(square);
        square->parentAssetLink().set(asset);
        document->commitTransaction();
        return asset;
    }

    Asset *fixtureAsset(std::shared_ptr<GdtfImporter::GdtfFixture> fixture)
    {
        document->openTransaction(QStringLiteral("Fixture"));
        auto *asset = document->createObject<Asset>();
        asset->gdtfArchiveIdAttribute().set(QStringLiteral("archive-1"));
        document->commitTransaction();
        canvasCommandServices().loadFixtureGeometry = [fixture, this](Asset *, DocumentAssetStore *) {
            ++fixtureReads;
            return std::shared_ptr<const GdtfImporter::GdtfFixture>(fixture);
        };
        return asset;
    }

    static bool changed(const QColor &a, const QColor &b)
    {
        return !colourNear(a, b, 12);
    }

    CameraProjection camera;
    QMimeData data;
    int fixtureReads = 0;
};

TEST_F(DragGhost, ASymbolGhostFollowsThePointerAndGoesAtTheEnd)
{
    Asset *asset = symbol();
    const int stepsBefore = int(document->undoTexts().size());
    const qsizetype objectsBefore = document->objects().size();
    const glm::dvec3 a(-20000, 10000, 0), b(25000, -15000, 0);
    const QImage before = grab();
    const QPointF pa = camera.project(a), pb = camera.project(b);

    dragOver(a, asset->id().toString(), true);
    ASSERT_TRUE(viewport->dragGhostState().active);
    // The square's fill at the pointer, flat on the ground, its outline too.
    std::vector<glm::dvec3> fill = vertices("geomDragGhostFill");
    ASSERT_FALSE(fill.empty());
    const double pixel = 0.828 * camera.dist / camera.height;
    for (const glm::dvec3 &v : fill) {
        EXPECT_NEAR(std::abs(v.x - a.x), 5000.0, 2 * pixel);
        EXPECT_NEAR(std::abs(v.y - a.y), 5000.0, 2 * pixel);
        EXPECT_NEAR(v.z, 0.0, 1e-3);
    }
    EXPECT_FALSE(vertices("geomDragGhost").empty()) << "the stroke is drawn as lines";
    VORN_EXPECT_SOON(changed(grab().pixelColor(pa.toPoint()), before.pixelColor(pa.toPoint())));
    const QColor tint = grab().pixelColor(pa.toPoint());
    EXPECT_GT(tint.green() - tint.red(), 15) << "a faint green";

    // A move carries it along; the asset is not looked up again.
    dragOver(b, asset->id().toString(), false);
    fill = vertices("geomDragGhostFill");
    ASSERT_FALSE(fill.empty());
    EXPECT_NEAR(fill.front().x - b.x, fill.front().x > b.x ? 5000.0 : -5000.0, 2 * pixel);
    VORN_EXPECT_SOON(changed(grab().pixelColor(pb.toPoint()), before.pixelColor(pb.toPoint()))
                     && !changed(grab().pixelColor(pa.toPoint()), before.pixelColor(pa.toPoint())));
    EXPECT_EQ(int(document->undoTexts().size()), stepsBefore);
    EXPECT_EQ(document->objects().size(), objectsBefore);

    // Leaving the view takes the ghost away.
    leave();
    EXPECT_FALSE(viewport->dragGhostState().active);
    EXPECT_FALSE(geometry("geomDragGhostFill")->hasData());
    EXPECT_FALSE(geometry("geomDragGhost")->hasData());
    VORN_EXPECT_SOON(!changed(grab().pixelColor(pb.toPoint()), before.pixelColor(pb.toPoint())));

    // A drop places the symbol and the ghost goes with it.
    dragOver(b, asset->id().toString(), true);
    ASSERT_TRUE(geometry("geomDragGhostFill")->hasData());
    dropAt(b);
    EXPECT_FALSE(geometry("geomDragGhostFill")->hasData());
    EXPECT_EQ(document->undoText(), QStringLiteral("Place Asset"));
}

TEST_F(DragGhost, AFixtureGhostIsItsShadedModelsPlacedByItsTree)
{
    QTemporaryDir folder;
    DocumentStore store;
    ASSERT_TRUE(store.open(folder.filePath(QStringLiteral("ghost.VORN"))));
    viewport->setDocumentStore(&store);

    const QByteArray glb = tetrahedronGlb();
    auto fixture = std::make_shared<GdtfImporter::GdtfFixture>();
    fixture->ok = true;
    // A base half a metre up, a head one metre along x on it, and a part
    // whose parent comes later in the list (placed by itself alone).
    fixture->geometries = {ghostNode(QStringLiteral("Body"), -1, 0, 0, 0.5, glb),
                           ghostNode(QStringLiteral("Body"), 0, 1, 0, 0, glb),
                           ghostNode(QStringLiteral("Body"), 3, 0, 2, 0, glb),
                           ghostNode(QStringLiteral("Lens"), -1, 0, 0, 0, QByteArray())};
    fixture->geometries[3].modelFile.clear();
    Asset *asset = fixtureAsset(fixture);
    const glm::dvec3 at(10000, 10000, 0);
    const QImage before = grab();
    dragOver(at, asset->id().toString(), true);
    dragOver(at + glm::dvec3(5000, 0, 0), asset->id().toString(), false);
    EXPECT_EQ(fixtureReads, 1) << "read once per dragged item";
    EXPECT_EQ(triangleCount("geomDragGhostFill"), 3 * 4);
    EXPECT_FALSE(geometry("geomDragGhost")->hasData()) << "a fixture ghost draws no edges";

    glm::dvec3 lo(1e300), hi(-1e300);
    for (const glm::dvec3 &v : vertices("geomDragGhostFill")) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    const glm::dvec3 drop = viewport->dragGhostState().position;
    EXPECT_NEAR(drop.x, 15000.0, 300.0);
    // Model Y (up) is the fixture's Z: the base spans 0.5 to 1.5 m up; the
    // head ends 2 m along x; the orphan stands 2 m along y on the ground.
    EXPECT_NEAR(lo.x - drop.x, 0.0, 1.0);
    EXPECT_NEAR(hi.x - drop.x, 20000.0, 1.0);
    EXPECT_NEAR(lo.y - drop.y, 0.0, 1.0);
    EXPECT_NEAR(hi.y - drop.y, 30000.0, 1.0);
    EXPECT_NEAR(lo.z - drop.z, 0.0, 1.0);
    EXPECT_NEAR(hi.z - drop.z, 15000.0, 1.0);
    const QPointF seen = camera.project(drop + glm::dvec3(2000, 2000, 5000));
    VORN_EXPECT_SOON(changed(grab().pixelColor(seen.toPoint()), before.pixelColor(seen.toPoint())));
    leave();
    EXPECT_FALSE(geometry("geomDragGhostFill")->hasData());
}

TEST_F(DragGhost, PastTheBudgetModelsAreBoxesAndUnknownIdsDrawNothing)
{
    QTemporaryDir folder;
    DocumentStore store;
    ASSERT_TRUE(store.open(folder.filePath(QStringLiteral("budget.VORN"))));
    viewport->setDocumentStore(&store);

    // The same model on two nodes counts once against the budget.
    struct Case
    {
        qsizetype bytes;
        int triangles;
    };
    for (const Case &c : {Case{4 * 1024 * 1024, 2 * 4}, Case{4 * 1024 * 1024 + 4, 2 * 12}}) {
        const QByteArray glb = tetrahedronGlb(c.bytes);
        ASSERT_EQ(glb.size(), c.bytes);
        auto fixture = std::make_shared<GdtfImporter::GdtfFixture>();
        fixture->ok = true;
        fixture->geometries = {ghostNode(QStringLiteral("Body"), -1, 0, 0, 0, glb),
                               ghostNode(QStringLiteral("Body"), 0, 1, 0, 0, glb)};
        Asset *asset = fixtureAsset(fixture);
        dragOver({0, 0, 0}, asset->id().toString(), true);
        EXPECT_EQ(triangleCount("geomDragGhostFill"), c.triangles) << c.bytes;
        leave();
    }

    // An id that names nothing: a ghost without anything to draw, and no
    // second look-up on the next move.
    dragOver({0, 0, 0}, QStringLiteral("stored-model-7"), true);
    EXPECT_TRUE(viewport->dragGhostState().active);
    EXPECT_FALSE(geometry("geomDragGhostFill")->hasData());
    EXPECT_FALSE(geometry("geomDragGhost")->hasData());
    // An empty id clears it.
    dragOver({0, 0, 0}, QString(), false);
    EXPECT_FALSE(viewport->dragGhostState().active);
}

} // namespace
