#pragma once

#include <QList>

namespace Vorn {

class Asset;
class DataTagInstance;
class Document;
class DocumentObject;

// The questions the data tag operations ask of styles and tags.

// isDataTagStyle: the asset's "IsDataTagStyle"; false for null.
bool isDataTagStyle(const Asset *asset);

// tagStyleAppliesTo: whether the style's "TagAppliesTo" (trimmed) accepts the
// object: empty accepts everything; otherwise the object must be a scene object
// whose object type's path contains the text, or whose type's "Label" equals it,
// ignoring case.
bool tagStyleAppliesTo(const Asset *style, DocumentObject *object);

// findDataTags: the data tags whose "TargetObject" is the object and, when a
// style is given, whose "StyleLink" is that style; found through the link index.
QList<DataTagInstance *> findDataTags(Document *document, DocumentObject *object, const Asset *style);

// migrateDataTagStyle: turns a style of the old single-field format (0) into a
// token style: its first single-field tag child becomes a text whose label reads
// "{object.<field>}", the leader takes that tag's leader flag and colour, and the
// format becomes 1. Needs an open transaction; false when nothing was converted.
bool migrateDataTagStyle(Document *document, Asset *style);

} // namespace Vorn
