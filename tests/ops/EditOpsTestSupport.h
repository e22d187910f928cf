#pragma once

// Shared pieces of the edit-operation tests: the object factory filled with the
// program's classes plus two rig test classes, builders for placed shapes, and
// an undo/redo round-trip check over the whole document state.

#include "scene/data/CompositeObject.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/Connection.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneObject2D.h"

#include "../scene/data/DocumentState.h"

#include <gtest/gtest.h>

#include <QRectF>

#include <ostream>
#include <string>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace Vorn::Testing {

inline const QString kOpsTrussType = QStringLiteral("OpsTestTruss");
inline const QString kOpsDeviceType = QStringLiteral("OpsTestDevice");

// A rig member: a group of the rig that devices hang on.
class OpsTestTruss : public CompositeObject, public RigConnectable
{
public:
    QString typeName() const override { return kOpsTrussType; }
    std::vector<RigConnectionPoint> connectionPoints() const override { return {}; }
    void attachEnd(int, const RigDropTarget &, bool) override {}
};

// A device that follows its host and names it in its "position" link.
class OpsTestDevice : public SceneObject2D, public RigConnectable
{
public:
    OpsTestDevice()
    {
        AttributeDefinition position;
        position.key = QStringLiteral("position");
        position.label = QStringLiteral("Position");
        position.valueType = AttributeDefinition::Reference;
        applySchema({position});
    }
    QString typeName() const override { return kOpsDeviceType; }
    std::vector<RigConnectionPoint> connectionPoints() const override { return {}; }
    void attachEnd(int, const RigDropTarget &, bool) override {}
};

inline void registerOpsTestTypes()
{
    registerDocumentObjectTypes();
    DocumentObjectFactory::registerClass<OpsTestTruss>(kOpsTrussType);
    DocumentObjectFactory::registerClass<OpsTestDevice>(kOpsDeviceType);
}

// A rectangle with the local corners of `local`, placed at `location`; made
// outside any transaction, so it is part of the starting state.
inline RectangleObject *addRectangle(Document &doc, const QRectF &local, const glm::dvec3 &location = {})
{
    auto *rect = doc.createObject<RectangleObject>();
    rect->corner1Attribute().set(local.left(), local.top(), 0.0);
    rect->corner2Attribute().set(local.right(), local.bottom(), 0.0);
    rect->locationAttribute().set(location);
    return rect;
}

// A truss at (0, 0, 5000) with a device hung on it 300 to its right: one
// "hanging" connection, the truss as the device's attach parent and "position".
struct HungDevice
{
    OpsTestTruss *truss = nullptr;
    OpsTestDevice *device = nullptr;
};

inline HungDevice addHungDevice(Document &doc)
{
    HungDevice rig;
    rig.truss = doc.createObject<OpsTestTruss>();
    rig.truss->locationAttribute().set(0, 0, 5000);
    rig.device = doc.createObject<OpsTestDevice>();
    rig.device->locationAttribute().set(300, 0, 5000);
    RigDropTarget target;
    target.hostId = rig.truss->id();
    setRiggingAttachment(&doc, rig.device, target, {}, false, {});
    return rig;
}

inline int connectionCount(const Document &doc)
{
    int n = 0;
    for (const auto &o : doc.objects())
        n += qobject_cast<Connection *>(o.get()) ? 1 : 0;
    return n;
}

inline std::string opsText(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Runs `edit` as one step and checks that it left exactly one new undo entry
// named `undoText`, that undo brings back every attribute of the state before
// and redo every attribute of the state after.
template <typename Edit>
void expectUndoRoundTrip(Document &doc, const QString &undoText, Edit edit)
{
    const DocState before = capture(doc);
    const int steps = int(doc.undoTexts().size());
    edit();
    const DocState after = capture(doc);
    ASSERT_EQ(int(doc.undoTexts().size()), steps + 1);
    EXPECT_EQ(doc.undoText(), undoText);
    doc.undo();
    EXPECT_TRUE(differences(before, capture(doc)).isEmpty()) << opsText(differences(before, capture(doc)));
    doc.redo();
    EXPECT_TRUE(differences(after, capture(doc)).isEmpty()) << opsText(differences(after, capture(doc)));
}

} // namespace Vorn::Testing
