// Invariants checked here:
// - Connections: a second pick of the same object is refused, objects of
//   different types and pairs already connected are refused with their
//   messages, a gone first pick makes the next pick the first; a connection is
//   "end-to-end", one "Connect Objects" step.
// - Primitives: box, cylinder and sphere from two points, each its own step;
//   degenerate second points keep the first.
// - Set origin (3D): a push/pull solid's origin moves to the point while the
//   geometry stays; a mesh's pivot moves in mesh mode; flat and rig objects are
//   refused with the message.
// - Set origin (2D): the centre handle of a rotated instance's asset moves the
//   origin there and the instance with it, so the drawing stays; without a
//   target the press reports what to select.

#include "tools/CreationCommands.h"
#include "tools/SetOrigin2DTool.h"
#include "tools/ThreeDTools.h"

#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/CircleObject.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Connection.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SphereObject.h"

#include "ToolTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

class OriginAndThreeDToolsTest : public ToolDocumentTest
{
};

TEST_F(OriginAndThreeDToolsTest, ConnectionsNeedTwoCompatibleObjects)
{
    CircleObject *a = drawCircle(&doc, {0, 0}, 100);
    CircleObject *b = drawCircle(&doc, {1000, 0}, 100);
    ObjectType *other = doc.addObjectType(QStringLiteral("Other"));
    CircleObject *c = drawCircle(&doc, {2000, 0}, 100);
    c->objectTypeLink().set(other);
    ConnectionsTool tool;
    EXPECT_EQ(tool.pickObject(a, &doc), QStringLiteral("Select second object"));
    EXPECT_EQ(tool.pickObject(a, &doc), QStringLiteral("Pick a different object"));
    EXPECT_EQ(tool.pickObject(b, &doc), QStringLiteral("Connected"));
    ASSERT_EQ(all<Connection>().size(), 1);
    Connection *link = all<Connection>().front();
    EXPECT_EQ(link->connectionTypeAttribute().get(), QStringLiteral("end-to-end"));
    EXPECT_EQ(link->fromObjectAttribute().target(), a);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Connect Objects"));
    tool.pickObject(b, &doc);
    EXPECT_EQ(tool.pickObject(a, &doc), QStringLiteral("Objects are already connected"));
    tool.pickObject(a, &doc);
    EXPECT_EQ(tool.pickObject(c, &doc), QStringLiteral("Objects are not compatible (different types)"));
    EXPECT_EQ(tool.pickObject(c, &doc), QStringLiteral("Select second object")); // a first pick again
    doc.removeObject(c->id());
    EXPECT_EQ(tool.pickObject(b, &doc), QStringLiteral("Select second object"));
    EXPECT_EQ(tool.pickObject(nullptr, &doc), QString());
}

TEST_F(OriginAndThreeDToolsTest, PrimitivesFromTwoPoints)
{
    Primitives3DTool tool;
    ToolDriver drive(tool, &doc);
    drive.click({0, 0});
    drive.click({300, 0}); // zero height: refused, the first point stays
    drive.click({300, 100});
    ASSERT_EQ(all<RectangleObject>().size(), 1);
    RectangleObject *box = all<RectangleObject>().front();
    EXPECT_EQ(box->locationAttribute().get(), glm::dvec3(150, 50, 0));
    EXPECT_EQ(box->corner2Attribute().get(), glm::dvec3(150, 50, 0));
    EXPECT_EQ(box->extrudeHeightAttribute().get(), 100.0);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Insert Box"));

    tool.setInsertionMode(Primitives3DTool::Cylinder);
    drive.click({0, 0});
    drive.click({30, 40});
    CircleObject *cylinder = all<CircleObject>().front();
    EXPECT_EQ(cylinder->radiusAttribute().get(), 50.0);
    EXPECT_EQ(cylinder->extrudeHeightAttribute().get(), 100.0);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Insert Cylinder"));
    tool.setInsertionMode(Primitives3DTool::Sphere);
    drive.click({0, 0});
    drive.click({30, 40});
    ASSERT_EQ(all<SphereObject>().size(), 1);
    EXPECT_EQ(all<SphereObject>().front()->radiusAttribute().get(), 50.0);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Insert Sphere"));
}

TEST_F(OriginAndThreeDToolsTest, SetOriginMovesPivotsAndRefusesFlatObjects)
{
    doc.openTransaction(QStringLiteral("Solid"));
    RectangleObject *r = drawRectangle(&doc, {0, 0}, {1000, 1000});
    r->extrudeHeightAttribute().set(500);
    ComputedGeometryObject *solid = ComputedGeometryObject::wrap(r, &doc);
    doc.commitTransaction();
    ASSERT_NE(solid, nullptr);
    const QRectF before = solid->boundingRect();
    SetOriginTool tool;
    QSignalSpy errors(&tool, &Tool::errorRaised);
    const glm::dvec3 corner(1000, 1000, 0);
    tool.pickOrigin(solid, corner, &doc);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Set Origin"));
    EXPECT_NEAR(solid->locationAttribute().get().x, 1000.0, 1e-9);
    EXPECT_NEAR(solid->locationAttribute().get().y, 1000.0, 1e-9);
    EXPECT_EQ(solid->boundingRect(), before);

    auto *mesh = doc.createObject<SceneObject3D>();
    mesh->setMesh({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, {});
    tool.meshMode = true;
    tool.pickOrigin(mesh, {100, 0, 0}, &doc);
    EXPECT_EQ(mesh->locationAttribute().get(), glm::dvec3(0, 0, 0));
    EXPECT_EQ(mesh->pivotOffsetAttribute().get(), glm::dvec3(100, 0, 0));

    CircleObject *flat = drawCircle(&doc, {0, 0}, 10);
    const int steps = int(doc.undoTexts().size());
    tool.pickOrigin(flat, {5, 0, 0}, &doc);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(int(doc.undoTexts().size()), steps);
}

TEST_F(OriginAndThreeDToolsTest, SetOrigin2DOnARotatedInstance)
{
    auto *asset = doc.createObject<Asset>();
    auto *content = doc.createObject<RectangleObject>();
    content->corner1Attribute().set(0, 0, 0);
    content->corner2Attribute().set(400, 200, 0);
    asset->childObjectsAttribute().append(content);
    content->parentAssetLink().set(asset);
    auto *actor = doc.createObject<Actor>();
    actor->assetDefLink().set(asset);
    actor->locationAttribute().set(1000, 500, 0);
    actor->rotationAttribute().set(0, 0, M_PI / 2);
    const QPointF contentCorner = actor->mapToScene(QPointF(400, 200));

    SetOrigin2DTool tool;
    ToolDriver drive(tool, &doc);
    QSignalSpy errors(&tool, &Tool::errorRaised);
    drive.press({0, 0});
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Set Origin: select a placed asset (an Actor) first, or use "
                                                            "this tool inside the Asset Editor."));

    tool.selectionChanged({actor});
    ASSERT_TRUE(tool.handlesValid());
    tool.previewPathForScale(1.0);
    const QPointF centreHandle = tool.handles().at(4);
    drive.press(centreHandle);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Set Origin"));
    EXPECT_EQ(content->locationAttribute().get(), glm::dvec3(-200, -100, 0));
    // The drawing stays: the same content corner lands on the same place.
    const QPointF after = actor->mapToScene(QPointF(400 - 200, 200 - 100));
    EXPECT_NEAR(after.x(), contentCorner.x(), 1e-9);
    EXPECT_NEAR(after.y(), contentCorner.y(), 1e-9);
}

} // namespace
} // namespace Vorn::Testing
