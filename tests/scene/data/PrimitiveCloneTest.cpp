// Invariants checked here, for every 2D primitive:
// - A clone is a new object of the same type with a fresh id in the document,
//   with every value of the original except its own sort key, and the same local
//   geometry; under a turned, mirrored and unevenly scaled placement its box is
//   the hand-computed one.
// - The clone of a member of a turned and scaled group stands alone (no group)
//   with the same scene geometry as the original, and undo takes the clone away.

#include "scene/data/DesignLayer.h"
#include "scene/data/SceneGroup.h"

#include "PrimitiveChecks.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Vorn {
namespace {

using namespace Testing;

struct PrimitiveCloneCase
{
    const char *typeName;
    QVariantMap fill;
    const char *box; // under the placement of primitiveClonePlaced
};

// Location (1000, 500), a quarter turn, mirrored and doubled in x: the local
// point (x, y) lands on (1000 - y, 500 - 2x).
QVariantMap primitiveClonePlaced(const QVariantMap &fill)
{
    return withPlacement(fill, 1000, 500, std::numbers::pi / 2, -2, 1);
}

std::vector<PrimitiveCloneCase> primitiveCloneCases()
{
    const auto vectors = [](std::initializer_list<QVariantList> points) {
        QVariantList list;
        for (const QVariantList &p : points)
            list.append(QVariant(p));
        return list;
    };
    return {
        {"LineObject", {{"StartPoint", xyz(0, 0)}, {"EndPoint", xyz(100, 50)}}, "[950 300 50 200]"},
        {"ConstructionLineObject", {{"Direction", xyz(1, 1)}}, "[1000 500 0 0]"},
        {"PointObject", {{"MarkerSize", 10.0}}, "[995 495 10 10]"},
        {"RectangleObject", {{"Corner1", xyz(0, 0)}, {"Corner2", xyz(100, 40)}}, "[960 300 40 200]"},
        {"CircleObject", {{"Radius", 30.0}}, "[970 440 60 120]"},
        {"SphereObject", {{"Radius", 30.0}}, "[970 440 60 120]"},
        {"EllipseObject", {{"Semi-Major", 40.0}, {"Semi-Minor", 20.0}}, "[980 420 40 160]"},
        {"ArcObject", {{"Radius", 30.0}, {"StartAngle", 0.0}, {"EndAngle", 1.0}}, "[970 440 60 120]"},
        // A semicircle from (0, 0) to (100, 0) turning counter-clockwise with y up
        // dips to y = -50.
        {"PolylineObject", {{"Points", vectors({xyz(0, 0), xyz(100, 0)})}, {"Bulges", QVariantList{1.0}}},
         "[1000 300 50 200]"},
        {"SplineObject", {{"FitPts", vectors({xyz(0, 0), xyz(100, 0), xyz(100, 100)})}}, "[900 300 100 200]"},
        {"TextObject", {{"TopLeft", xyz(0, 0)}, {"Width", 100.0}, {"Height", 40.0}}, "[960 300 40 200]"},
        {"HatchObject", {{"Points", vectors({xyz(0, 0), xyz(40, 0), xyz(40, 20)})}, {"LoopSizes", QVariantList{3}}},
         "[980 420 20 80]"},
        {"PdfObject", {{"Width", 100.0}, {"Height", 40.0}}, "[980 400 40 200]"},
    };
}

// The values that a clone shares with its original.
QString primitiveCloneValues(const DocumentObject &object)
{
    QVariantMap values = object.values();
    values.remove(QStringLiteral("SortKey"));
    values.remove(QStringLiteral("ModifiedAt"));
    return canonical(values);
}

// Box, key points and outline in scene coordinates.
QString primitiveCloneSceneGeometry(const SceneObject2D &object)
{
    QList<QPointF> outline;
    for (const QPointF &p : object.outlinePoints(24))
        outline.append(object.mapToScene(p));
    return QStringLiteral("box %1 | keys %2 | outline %3")
        .arg(roundedText(object.boundingRect()), roundedText(object.keyPoints()), roundedText(outline));
}

SceneObject2D *primitiveCloneAdd(Document &doc, const PrimitiveCloneCase &row)
{
    std::unique_ptr<SceneObject2D> made = makePrimitive(QString::fromLatin1(row.typeName), primitiveClonePlaced(row.fill));
    if (!made)
        return nullptr;
    auto *object = static_cast<SceneObject2D *>(doc.addObject(std::move(made)));
    object->designLayerLink().set(doc.addDesignLayer(QStringLiteral("Layer")));
    object->ensureSortKey();
    return object;
}

TEST(PrimitiveCloneTest, PlacedCloneKeepsEveryValueAndTheHandComputedBox)
{
    for (const PrimitiveCloneCase &row : primitiveCloneCases()) {
        SCOPED_TRACE(row.typeName);
        Document doc;
        SceneObject2D *original = primitiveCloneAdd(doc, row);
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(primText(roundedText(original->boundingRect())), row.box);

        doc.openTransaction(QStringLiteral("Duplicate"));
        auto *copy = qobject_cast<SceneObject2D *>(original->clone(&doc));
        doc.commitTransaction();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->typeName(), original->typeName());
        EXPECT_NE(copy->id(), original->id());
        EXPECT_EQ(doc.findObject(copy->id()), copy);
        EXPECT_FALSE(copy->sortKey().isEmpty());
        EXPECT_NE(copy->sortKey(), original->sortKey());
        EXPECT_EQ(primText(primitiveCloneValues(*copy)), primText(primitiveCloneValues(*original)));
        EXPECT_EQ(primText(geometrySignature(*copy)), primText(geometrySignature(*original)));
    }
}

TEST(PrimitiveCloneTest, CloneOfAGroupMemberStandsAloneWithTheSameSceneGeometry)
{
    for (const PrimitiveCloneCase &row : primitiveCloneCases()) {
        SCOPED_TRACE(row.typeName);
        Document doc;
        auto *group = static_cast<SceneGroup *>(doc.addObject(std::make_unique<SceneGroup>()));
        group->locationAttribute().set(-300.0, 200.0, 0.0);
        group->rotationAttribute().set(0.0, 0.0, 0.4);
        group->scaleAttribute().set(1.5, 1.5, 1.0);
        SceneObject2D *original = primitiveCloneAdd(doc, row);
        ASSERT_NE(original, nullptr);
        group->appendChild(original);
        ASSERT_EQ(original->placementParent(), group);

        doc.openTransaction(QStringLiteral("Duplicate"));
        auto *copy = qobject_cast<SceneObject2D *>(original->clone(&doc));
        doc.commitTransaction();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->placementParent(), nullptr);
        EXPECT_EQ(copy->parentGroupLink().targetId(), UniqueId());
        EXPECT_EQ(group->childrenLinks().size(), 1);
        EXPECT_EQ(primText(primitiveCloneSceneGeometry(*copy)), primText(primitiveCloneSceneGeometry(*original)));

        const UniqueId copyId = copy->id();
        doc.undo();
        EXPECT_EQ(doc.findObject(copyId), nullptr);
    }
}

} // namespace
} // namespace Vorn
