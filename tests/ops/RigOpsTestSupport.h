#pragma once

// Builders for the rigging operation tests: truss and pipe members made the way
// the document makes them (equipment with its type's schema, then the member),
// outside any transaction so that they belong to the starting state.

#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigMemberObject.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

namespace Vorn::Testing {

inline const QString kRigTrussTypeName = QStringLiteral("Straight Truss");
inline const QString kRigPipeTypeName = QStringLiteral("Lighting Position (Pipe)");

// A member of `typeName` with its centre at `centre`, heading `heading` and the
// given length; trusses take width and height `section`, pipes it as diameter.
inline RigMemberObject *addRigMember(Document &doc, const glm::dvec3 &centre, double heading, double length,
                                     const QString &typeName = kRigTrussTypeName, double section = 2900.0)
{
    ObjectType *type = ensureObjectType(&doc, typeName);
    auto *equipment = doc.createObject<EquipmentObject>(nullptr, type);
    applyTypeSchema(equipment, type);
    equipment->setNumberParameter(QStringLiteral("length"), length);
    equipment->setNumberParameter(QStringLiteral("width"), section);
    equipment->setNumberParameter(QStringLiteral("height"), section);
    equipment->setNumberParameter(QStringLiteral("diameter"), section);
    return RigMemberObject::createStraightTruss(&doc, equipment, centre, heading);
}

inline void expectRigVec(const glm::dvec3 &actual, const glm::dvec3 &expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace Vorn::Testing
