#include "ops/SpeakerPlacement.h"

#include "ops/OperationStep.h"
#include "scene/data/Document.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SpeakerArrayLayout.h"
#include "scene/data/SpeakerArrayObject.h"
#include "scene/data/SpeakerObject.h"
#include "scene/data/SpeakerProfile.h"
#include "scene/data/ToolDefaults.h"

namespace Vorn::Ops {

namespace {

// Both placements: the same steps with their own step name, type and class.
template <typename Speaker, typename Input>
Speaker *speakerPlacementPlace(Document *document, const QString &stepName, const QString &typeName,
                               const Input &profile, const QPointF &point, double elevation,
                               double rotation)
{
    if (!document)
        return nullptr;
    OperationStep step(*document, stepName);
    ObjectType *type = ensureObjectType(document, typeName);
    Speaker *made = type ? Speaker::create(document, type, profile, glm::dvec3(point.x(), point.y(), elevation),
                                           rotation)
                         : nullptr;
    if (!made)
        return nullptr; // the step rolls back
    ToolDefaults::instance().applyTo(made->object2D(), false);
    step.commit();
    return made;
}

} // namespace

SpeakerObject *placeSpeaker(Document *document, const SpeakerProfile &profile, const QPointF &point,
                            double elevation, double rotation)
{
    return speakerPlacementPlace<SpeakerObject>(document, QStringLiteral("Place Speaker"), QStringLiteral("Speaker"),
                                                profile, point, elevation, rotation);
}

SpeakerArrayObject *placeSpeakerArray(Document *document, const SpeakerArrayRequest &request, const QPointF &point,
                                      double elevation, double rotation)
{
    return speakerPlacementPlace<SpeakerArrayObject>(document, QStringLiteral("Place Speaker Array"),
                                                     QStringLiteral("Speaker Array"), request, point, elevation,
                                                     rotation);
}

SpeakerArrayObject *placeSpeakerArray(Document *document, const SpeakerProfile &profile, const QPointF &point,
                                      double elevation, double rotation)
{
    SpeakerArrayRequest request;
    request.cabinet = profile;
    return placeSpeakerArray(document, request, point, elevation, rotation);
}

} // namespace Vorn::Ops
