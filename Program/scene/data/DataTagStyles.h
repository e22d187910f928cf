#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Vorn {

class Asset;
class Document;

// The starter data tag styles that every document can rely on: six for
// lighting devices ("Channel", "Unit Number", "DMX Address", "Colour", "Gobo",
// "Purpose"), two for hoists ("Hoist ID", "Capacity") and one for pipes ("Trim").
// A style is an Asset marked as such, holding an optional frame shape and one
// text whose tokens ("{object.channel}") the tags resolve.

// findDataTagStyle: the first asset in document order that is marked as a data
// tag style and whose name equals `name` exactly; null when there is none.
Asset *findDataTagStyle(const Document *document, const QString &name);

// dataTagRichText: one black paragraph holding `text` (HTML-escaped) at the point
// size of a text `height` scene units tall, bold and italic as asked.
QString dataTagRichText(const QString &text, double height, bool bold, bool italic);

// defaultDataTagStyleNames: the nine starter style names in preset order.
QStringList defaultDataTagStyleNames();

// ensureDefaultDataTagStyles: builds each starter style the document lacks and
// returns the nine styles in preset order (null where one could not be found).
// Idempotent. Builds outside any container and restores the active container
// afterwards. Opens no transaction: the caller's open one records the additions.
QList<Asset *> ensureDefaultDataTagStyles(Document *document);

} // namespace Vorn
