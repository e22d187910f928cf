#pragma once

#include "scene/data/AttributeDefinition.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace Vorn {

class DocumentObject;

// Field access by key: one set of rules for reading any field of an object as
// display text and for setting it from typed text, shared by data tags, title
// blocks, schedules, the inspector and scripts. A key is an attribute name or a
// pseudo-field ("@name", "@type", "@layer"); reads match leniently (underscores
// and letter case ignored), writes only exactly.

// effectiveFieldObject: the object whose fields stand for `object`: the object
// itself when it carries an instance schema; else the 2D child of a computed-
// geometry object, or the first child of a group, that carries one; else the
// object itself. Idempotent.
DocumentObject *effectiveFieldObject(DocumentObject *object);
const DocumentObject *effectiveFieldObject(const DocumentObject *object);

// findDefinition: the first leaf (depth first) whose key equals `key` exactly;
// groups are searched, never returned.
const AttributeDefinition *findDefinition(const std::vector<AttributeDefinition> &definitions, const QString &key);

// fieldDisplayText: the text of a field of the effective field object; null for
// a null object or an empty key, empty for a key that names nothing. `quantity`
// (optional) receives the field definition's quantity so callers can convert the
// stored number (lengths are scene units, angles radians); 0 when unknown.
QString fieldDisplayText(const DocumentObject *object, const QString &key, int *quantity = nullptr);

// fieldEditKind: 1 when the field can be set from text (an exactly named text,
// int, float or bool attribute whose definition is not read-only), else 0.
int fieldEditKind(const DocumentObject *object, const QString &key);

// setFieldFromText: validates `text` for the field's kind and writes it through
// the recording setter, into whatever transaction the caller holds open. On
// refusal nothing changes and `error` (optional) receives a fixed message.
[[nodiscard]] bool setFieldFromText(DocumentObject *object, const QString &key, const QString &text,
                                    QString *error = nullptr);

// Field revisions: a per-pointer change counter that tells caches of rendered
// field texts to rebuild. Entries are never removed; never bumped reads 0.
quint64 fieldRevision(const void *pointer);
void bumpFieldRevision(const void *pointer);

} // namespace Vorn
