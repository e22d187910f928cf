#pragma once

// Helpers of the rigging tool tests: a document with a model canvas and an
// active design layer (as the application gives one), a paper sheet to use as
// the active container, truss and pipe members made the way the model makes
// them, and typed queries over the document.

#include "ToolTestSupport.h"

#include "scene/data/DesignLayer.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/RigMemberObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vorn::Testing {

class RiggingToolTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }

    void SetUp() override
    {
        auto owned = std::make_unique<GeneralSceneDescription>();
        model = owned.get();
        doc.addObject(std::move(owned));
        doc.setActiveContainer(model);
        layer = doc.addDesignLayer(QStringLiteral("Plan"));
        doc.setActiveDesignLayer(layer);
    }

    // A paper sheet's contents container, made the active container.
    GeneralSceneDescription *useSheet()
    {
        auto *paper = qobject_cast<PaperProperties *>(doc.addObject(std::make_unique<PaperProperties>()));
        auto owned = std::make_unique<GeneralSceneDescription>();
        GeneralSceneDescription *sheet = owned.get();
        doc.addObject(std::move(owned));
        sheet->paperSetupAttribute().set(paper);
        doc.setActiveContainer(sheet);
        return sheet;
    }

    // A member of the type centred at `centre`, heading in radians, in its own step.
    RigMemberObject *member(const glm::dvec3 &centre, double heading, double length,
                            const QString &type = QStringLiteral("Straight Truss"))
    {
        doc.openTransaction(QStringLiteral("Add Member"));
        ObjectType *t = ensureObjectType(&doc, type);
        auto *equipment = doc.createObject<EquipmentObject>(nullptr, t);
        applyTypeSchema(equipment, t);
        equipment->setNumberParameter(QStringLiteral("length"), length);
        RigMemberObject *m = RigMemberObject::createStraightTruss(&doc, equipment, centre, heading);
        doc.commitTransaction();
        return m;
    }

    template <typename T>
    QList<T *> all() const
    {
        return objectsOf<T>(doc);
    }
    int steps() const { return int(doc.undoTexts().size()); }
    static QPointF plan(const glm::dvec3 &v) { return QPointF(v.x, v.y); }

    Document doc;
    GeneralSceneDescription *model = nullptr;
    DesignLayer *layer = nullptr;
};

} // namespace Vorn::Testing
