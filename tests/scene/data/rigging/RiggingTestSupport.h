#pragma once

// A document with the application's object types registered, and small builders
// of the rigging and equipment objects for the tests of this folder.

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigMemberObject.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <cmath>

namespace Vorn::Testing {

class RiggingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }

    // A new equipment object of the seed type with its schema, in `doc`.
    EquipmentObject *equipmentOf(const QString &typeName)
    {
        ObjectType *type = ensureObjectType(&doc, typeName);
        auto *equipment = doc.createObject<EquipmentObject>(nullptr, type);
        applyTypeSchema(equipment, type);
        return equipment;
    }

    // A straight truss (or, by type name, a pipe) of the given length centred at
    // `centre` with the heading; section sizes from the schema defaults.
    RigMemberObject *member(const glm::dvec3 &centre, double heading, double length,
                            const QString &typeName = QStringLiteral("Straight Truss"))
    {
        EquipmentObject *equipment = equipmentOf(typeName);
        equipment->setNumberParameter(QStringLiteral("length"), length);
        return RigMemberObject::createStraightTruss(&doc, equipment, centre, heading);
    }

    Document doc;
};

inline void expectNearVec(const glm::dvec3 &actual, const glm::dvec3 &expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline bool allFinite(const std::vector<glm::dvec3> &points)
{
    for (const glm::dvec3 &p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return true;
}

} // namespace Vorn::Testing
