#include "io/mvr/import/MvrScan.h"

namespace Vorn {

void countMvrObjectsByKind(const std::vector<MvrObject> &objects, std::array<qint32, MvrObject::kindCount> &counts)
{
    for (const MvrObject &object : objects) {
        if (object.kind >= 0 && object.kind < MvrObject::kindCount)
            ++counts[size_t(object.kind)];
        countMvrObjectsByKind(object.children, counts);
    }
}

void surveyMvrObjects(const std::vector<MvrObject> &objects, const QSet<QString> &classIds,
                      const QSet<QString> &positionIds, const MvrModelScan &models, QHash<QString, int> &ids,
                      MvrSurvey &survey)
{
    for (const MvrObject &o : objects) {
        if (!o.uuid.isEmpty() && !ids.contains(o.uuid))
            ids.insert(o.uuid, int(o.kind));
        if (o.kind == MvrObject::Fixture && !o.focus.isEmpty())
            ++survey.focused;
        if (o.kind == MvrObject::Fixture && !o.gobo.isEmpty())
            ++survey.withGobo;
        if (o.kind == MvrObject::Support && !o.geometries.isEmpty())
            ++survey.hoistShapes;
        if (o.kind == MvrObject::FocusPoint && !o.geometries.isEmpty())
            ++survey.focusPointShapes;
        bool dangling = false;
        if (!o.classing.isEmpty() && !classIds.contains(o.classing)) {
            dangling = true;
        } else if (!o.position.isEmpty() && !positionIds.contains(o.position)) {
            dangling = true;
        } else {
            for (const MvrGeometryRef &ref : o.geometries) {
                if (ref.kind == 1 ? models.missingSymdefs.contains(ref.symdef)
                                  : models.resolvedNames.value(ref.fileName).isEmpty()) {
                    dangling = true;
                    break;
                }
            }
        }
        if (dangling)
            ++survey.dangling;
        surveyMvrObjects(o.children, classIds, positionIds, models, ids, survey);
    }
}

QSet<QString> mvrClassIds(const MvrScene &scene)
{
    QSet<QString> out;
    for (const MvrAuxEntry &entry : scene.classes)
        out.insert(entry.uuid);
    return out;
}

QSet<QString> mvrPositionIds(const MvrScene &scene)
{
    QSet<QString> out;
    for (const MvrAuxEntry &entry : scene.positions)
        out.insert(entry.uuid);
    return out;
}

const std::array<MvrKindLabel, MvrObject::kindCount> &mvrKindLabels()
{
    static const std::array<MvrKindLabel, MvrObject::kindCount> labels{{
        {MvrObject::Fixture, "Fixtures", "fixtures"},
        {MvrObject::Truss, "Trusses", "trusses"},
        {MvrObject::Support, "Hoists", "hoists"},
        {MvrObject::SceneObject, "Scene Objects", "scene objects"},
        {MvrObject::GroupObject, "Groups", "groups"},
        {MvrObject::FocusPoint, "Focus Points", "focus points"},
        {MvrObject::VideoScreen, "Video Screens", "video screens"},
        {MvrObject::Projector, "Projectors", "projectors"},
    }};
    return labels;
}

} // namespace Vorn
