#pragma once

#include <QList>
#include <QString>

namespace Vorn {

class DocumentObject;

// categoryFilterSubject: the outermost CompositeObject among the object's
// "ParentGroup" ancestors (at most 64 levels), else the object itself; null for
// null. A composite's members are filtered, stacked and coloured as the composite.
DocumentObject *categoryFilterSubject(const DocumentObject *object);

// The category view modes are CategoryFilterSettings's (0 Active Only,
// 1 Active & Translucent Others, 2 All Visible); a mode only matters while the
// document has an active item of that category and the subject sits on another.

// categoryFilterOpacity: 0..1, the product of the design layer, object type and
// department factors of the subject (1 where absent), each the smallest
// "Visibility" along the subject and its parent groups (object types include
// their parent types), limited by the view modes against the document's active
// categories. 1.0 for null.
double categoryFilterOpacity(const DocumentObject *object);

// isBlockedByViewMode: the subject sits on a non-active design layer, object
// type or department whose mode is 1 (faded, not selectable). Mode 0 never
// blocks: those objects are not drawn and cannot be hit.
bool isBlockedByViewMode(const DocumentObject *object);

// objectTypeFilterMessage: the notice for a new object whose object type the
// object-type mode hides or fades; empty when there is nothing to say.
QString objectTypeFilterMessage(const DocumentObject *object);

// selectionBlockedMessage: why a click on the object selected nothing (the
// first blocking category: design layer, object type, department); empty when
// nothing blocks it.
QString selectionBlockedMessage(const DocumentObject *object);

// categoryFilterSources: the objects whose changes can change the object's
// category-filter opacity: for the subject its design layer, its object type and
// that type's "Parent" chain (at most 64), its department; then the same for each
// "ParentGroup" ancestor of the subject (at most 64 levels). Entries may repeat.
QList<DocumentObject *> categoryFilterSources(const DocumentObject *object);

// categoryWatchList: what a provider of the object follows: the category
// filter sources and the subject's design layer, each once, in that order.
QList<DocumentObject *> categoryWatchList(const DocumentObject *object);

} // namespace Vorn
