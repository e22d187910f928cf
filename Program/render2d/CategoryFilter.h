#pragma once

#include <QList>

namespace Vorn {

class DocumentObject;

// CategoryViewMode: how the canvas shows objects outside the active design
// layer, object type or department.
enum class CategoryViewMode : int {
    ShowAll = 0,                    // every category by its own "Visibility"
    ActiveOnly = 1,                 // other categories are hidden
    ActiveAndTranslucentOthers = 2, // other categories at most 1/6 opaque
};

// CategoryViewModes: the canvas's category view modes, one per kind. The
// canvas view owns and changes them (process-wide, GUI thread); providers only
// read them through categoryFilterOpacity. All three start as ShowAll.
struct CategoryViewModes
{
    CategoryViewMode layers = CategoryViewMode::ShowAll;
    CategoryViewMode objectTypes = CategoryViewMode::ShowAll;
    CategoryViewMode departments = CategoryViewMode::ShowAll;
};
CategoryViewModes &categoryViewModes();

// categoryFilterSubject: the outermost CompositeObject among the object's
// "ParentGroup" ancestors (at most 64 levels), else the object itself; null for
// null. A composite's members are filtered, stacked and coloured as the composite.
DocumentObject *categoryFilterSubject(const DocumentObject *object);

// categoryFilterOpacity: 0..1, the product of the design layer, object type and
// department factors of the subject (1 where absent), each the smallest
// "Visibility" along the subject and its parent groups (object types include
// their parent types), limited by the view modes against the document's active
// categories. 1.0 for null.
double categoryFilterOpacity(const DocumentObject *object);

// categoryFilterSources: the objects whose changes can change the object's
// category-filter opacity: for the subject its design layer, its object type and
// that type's "Parent" chain (at most 64), its department; then the same for each
// "ParentGroup" ancestor of the subject (at most 64 levels). Entries may repeat.
QList<DocumentObject *> categoryFilterSources(const DocumentObject *object);

// categoryWatchList: what a provider of the object follows: the category
// filter sources and the subject's design layer, each once, in that order.
QList<DocumentObject *> categoryWatchList(const DocumentObject *object);

} // namespace Vorn
