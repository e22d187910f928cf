#include "render2d/CategoryFilter.h"

#include "render2d/CategoryFilterSettings.h"

#include "scene/data/CompositeObject.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneObject.h"

#include <QCoreApplication>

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
double categoryModeFactor(int mode, const DocumentObject *own, const DocumentObject *active)
{
    if (mode == CategoryFilterSettings::AllVisible || !own || !active || own == active)
        return 1.0;
    return mode == CategoryFilterSettings::ActiveOnly ? 0.0 : 1.0 / 6.0;
}

// The subject's item of each category next to the document's active one.
struct CategoryFilterItems
{
    const DocumentObject *own[3] = {nullptr, nullptr, nullptr};
    const DocumentObject *active[3] = {nullptr, nullptr, nullptr};
};

bool categoryFilterItems(const DocumentObject *object, CategoryFilterItems *items)
{
    const auto *subject = qobject_cast<const SceneObject *>(categoryFilterSubject(object));
    const Document *document = subject ? subject->document() : nullptr;
    if (!document)
        return false;
    items->own[0] = subject->designLayerLink().target();
    items->own[1] = subject->objectTypeLink().target();
    items->own[2] = subject->departmentLink().target();
    items->active[0] = document->activeDesignLayer();
    items->active[1] = document->activeObjectType();
    items->active[2] = document->activeDepartment();
    return true;
}

bool categoryOffActive(const CategoryFilterItems &items, int category)
{
    return items.own[category] && items.active[category] && items.own[category] != items.active[category];
}

QString categoryItemLabel(const DocumentObject *item)
{
    if (const auto *type = qobject_cast<const ObjectType *>(item))
        return type->path();
    if (const auto *layer = qobject_cast<const DesignLayer *>(item))
        return layer->name();
    if (const auto *department = qobject_cast<const Department *>(item))
        return department->name();
    return QString();
}

} // namespace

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
        const CategoryFilterSettings *settings = CategoryFilterSettings::instance();
        layerFactor = std::min(layerFactor, categoryModeFactor(settings->mode(0), subject->designLayerLink().target(),
                                                               document->activeDesignLayer()));
        typeFactor = std::min(typeFactor, categoryModeFactor(settings->mode(1), subject->objectTypeLink().target(),
                                                             document->activeObjectType()));
        departmentFactor = std::min(departmentFactor,
                                    categoryModeFactor(settings->mode(2), subject->departmentLink().target(),
                                                       document->activeDepartment()));
    }
    return layerFactor * typeFactor * departmentFactor;
}

bool isBlockedByViewMode(const DocumentObject *object)
{
    CategoryFilterItems items;
    if (!categoryFilterItems(object, &items))
        return false;
    for (int category = 0; category < 3; ++category) {
        if (categoryOffActive(items, category)
            && CategoryFilterSettings::instance()->mode(category) == CategoryFilterSettings::ActiveAndTranslucentOthers)
            return true;
    }
    return false;
}

QString objectTypeFilterMessage(const DocumentObject *object)
{
    const int mode = CategoryFilterSettings::instance()->mode(CategoryFilterSettings::ObjectType);
    CategoryFilterItems items;
    if (mode == CategoryFilterSettings::AllVisible || !categoryFilterItems(object, &items)
        || !categoryOffActive(items, CategoryFilterSettings::ObjectType))
        return QString();
    const QString path = categoryItemLabel(items.own[CategoryFilterSettings::ObjectType]);
    if (mode == CategoryFilterSettings::ActiveOnly)
        return QCoreApplication::translate("Vorn::CategoryFilter",
                                           "New object is on object type \"%1\", which is hidden by the \"Active "
                                           "Only\" object type view mode.")
            .arg(path);
    return QCoreApplication::translate("Vorn::CategoryFilter",
                                       "New object is on object type \"%1\", which is faded out by the \"Active & "
                                       "Translucent Others\" object type view mode.")
        .arg(path);
}

QString selectionBlockedMessage(const DocumentObject *object)
{
    static const char *const categoryNames[3] = {"design layer", "object type", "department"};
    CategoryFilterItems items;
    if (!categoryFilterItems(object, &items))
        return QString();
    for (int category = 0; category < 3; ++category) {
        if (!categoryOffActive(items, category)
            || CategoryFilterSettings::instance()->mode(category) != CategoryFilterSettings::ActiveAndTranslucentOthers)
            continue;
        return QCoreApplication::translate("Vorn::CategoryFilter",
                                           "Not selectable: %1 \"%2\" is faded out by the \"Active & Translucent "
                                           "Others\" view mode. Right-click it and choose Force Select to make that "
                                           "organization active and select it.")
            .arg(QCoreApplication::translate("Vorn::CategoryFilter", categoryNames[category]),
                 categoryItemLabel(items.own[category]));
    }
    return QString();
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
