#pragma once

#include <QList>

namespace Vorn {

class Asset;
class DataTagInstance;
class Document;

// The data tags whose "StyleLink" names the style, in document order; empty
// for missing arguments.
QList<DataTagInstance *> dataTagInstancesOfStyle(Document *document, const Asset *style);

// refreshDataTagFromStyle: rebuilds the tag's drawn children from its style
// when the style revision it last applied differs; true when it changed.
// Needs an open transaction.
bool refreshDataTagFromStyle(Document *document, DataTagInstance *tag);

// propagateDataTagStyle: inside an open transaction, raises the style's
// "TagStyleRevision" by one and refreshes every tag of the style; how many
// tags changed (0 without a transaction or style).
int propagateDataTagStyle(Document *document, Asset *style);

} // namespace Vorn
