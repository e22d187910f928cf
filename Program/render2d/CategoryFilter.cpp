#include "render2d/CategoryFilter.h"

#include "scene/data/CompositeObject.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneObject.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr int kCategoryMaxLevels = 64;

SceneObject *categoryParentGroup(const SceneObject *object)
{
    return qobject_cast<SceneObject *>(object->parentGroupLink().target());
}

double categoryClampedVisibility(double v)
{
    return v == v ? std::clamp(v, 0.0, 1.0) : 1.0;
}

// The mode's limit for a category that is set (`own` is the object's, `active`
// the document's active one of that kind).
double categoryModeFactor(CategoryViewMode mode, const DocumentObject *own, const DocumentObject *active)
{
    if (mode == CategoryViewMode::ShowAll || !own || !active || own == active)
        return 1.0;
    return mode == CategoryViewMode::ActiveOnly ? 0.0 : 1.0 / 6.0;
}

} // namespace

CategoryViewModes &categoryViewModes()
{
    static CategoryViewModes modes;
    return modes;
}

DocumentObject *categoryFilterSubject(const DocumentObject *object)
{
    if (!object)
        return nullptr;
    DocumentObject *subject = const_cast<DocumentObject *>(object);
    const auto *scene = qobject_cast<const SceneObject *>(object);
    if (!scene)
        return subject;
    const SceneObject *current = categoryParentGroup(scene);
    for (int level = 0; current && level < kCategoryMaxLevels; ++level) {
        if (qobject_cast<const CompositeObject *>(current))
            subject = const_cast<SceneObject *>(current);
        current = categoryParentGroup(current);
    }
    return subject;
}

double categoryFilterOpacity(const DocumentObject *object)
{
    const auto *subject = qobject_cast<const SceneObject *>(categoryFilterSubject(object));
    if (!subject)
        return 1.0;
    double layerFactor = 1.0;
    double typeFactor = 1.0;
    double departmentFactor = 1.0;
    const SceneObject *current = subject;
    for (int level = 0; current && level < kCategoryMaxLevels; ++level) {
        if (const auto *layer = qobject_cast<const DesignLayer *>(current->designLayerLink().target()))
            layerFactor = std::min(layerFactor, categoryClampedVisibility(layer->visibility()));
        if (const auto *type = qobject_cast<const ObjectType *>(current->objectTypeLink().target()))
            typeFactor = std::min(typeFactor, categoryClampedVisibility(type->effectiveVisibility()));
        if (const auto *department = qobject_cast<const Department *>(current->departmentLink().target()))
            departmentFactor = std::min(departmentFactor, categoryClampedVisibility(department->visibility()));
        current = categoryParentGroup(current);
    }
    if (const Document *document = subject->document()) {
        const CategoryViewModes &modes = categoryViewModes();
        layerFactor = std::min(layerFactor, categoryModeFactor(modes.layers, subject->designLayerLink().target(),
                                                               document->activeDesignLayer()));
        typeFactor = std::min(typeFactor, categoryModeFactor(modes.objectTypes, subject->objectTypeLink().target(),
                                                             document->activeObjectType()));
        departmentFactor = std::min(departmentFactor,
                                    categoryModeFactor(modes.departments, subject->departmentLink().target(),
                                                       document->activeDepartment()));
    }
    return layerFactor * typeFactor * departmentFactor;
}

QList<DocumentObject *> categoryFilterSources(const DocumentObject *object)
{
    QList<DocumentObject *> sources;
    const auto *subject = qobject_cast<const SceneObject *>(categoryFilterSubject(object));
    const SceneObject *current = subject;
    for (int level = 0; current && level < kCategoryMaxLevels; ++level) {
        if (DocumentObject *layer = current->designLayerLink().target())
            sources.append(layer);
        auto *type = qobject_cast<ObjectType *>(current->objectTypeLink().target());
        for (int step = 0; type && step < ObjectType::kMaxAncestors; ++step) {
            sources.append(type);
            type = type->parentType();
        }
        if (DocumentObject *department = current->departmentLink().target())
            sources.append(department);
        current = categoryParentGroup(current);
    }
    return sources;
}

QList<DocumentObject *> categoryWatchList(const DocumentObject *object)
{
    QList<DocumentObject *> watched;
    DocumentObject *subject = categoryFilterSubject(object);
    if (!subject)
        return watched;
    QList<DocumentObject *> sources = categoryFilterSources(object);
    if (auto *scene = qobject_cast<SceneObject *>(subject))
        if (DocumentObject *layer = scene->designLayerLink().target())
            sources.append(layer);
    for (DocumentObject *source : std::as_const(sources))
        if (source && !watched.contains(source))
            watched.append(source);
    return watched;
}

} // namespace Vorn
