#pragma once

#include "scene/data/AttributeDefinition.h"

#include <QString>
#include <QVariant>

namespace Vorn {

class Attribute;
class DocumentObject;

// The "mvr" attribute group: how a document object keeps its MVR identity and
// the MVR values the drawing has no field for, so that a re-import finds it
// again and an export writes it back as it came. The keys, types and text
// forms are shared by the import and the export; every call does nothing (or
// gives an empty / invalid result) for a null object.
//
// Identity: an object's MVR ID is the stored "mvrUuid" only while
// "mvrUuidOwner" still names the object's own id (ignoring case). A copy gets
// a new id, so it never inherits the ID of the object it was copied from.

// mvrAttributeGroup: the group of 23 hidden fields, built once per process.
const AttributeDefinition &mvrAttributeGroup();
// ensureMvrAttributes: gives the object the current group in its instance
// schema and all its attributes; an older, shorter group is replaced in place
// keeping its values, a second top-level group is dropped.
void ensureMvrAttributes(DocumentObject *object);
// setMvrAttribute: sets one attribute through its recorded setter, adding the
// group when the attribute is missing; an unchanged value records nothing.
void setMvrAttribute(DocumentObject *object, const QString &key, const QVariant &value);
void setMvrAttribute(DocumentObject *object, const char *key, const QVariant &value);
// assignAttributeValue: a text, int, bool or float attribute takes the value
// through its recorded setter, only when it differs; anything else (and a
// null attribute) is left alone.
void assignAttributeValue(Attribute *attribute, const QVariant &value);
// attributeValue: the attribute's value, invalid when the object has none.
QVariant attributeValue(const DocumentObject *object, const QString &name);

bool hasMvrUuid(const DocumentObject *object);
// ownedMvrUuid: the stored MVR ID in canonical form when this object owns it.
QString ownedMvrUuid(const DocumentObject *object);
// mvrUuidOf: the stored MVR ID when owned, else the object's own id as MVR
// text (upper case, no braces); never empty for a live object.
QString mvrUuidOf(const DocumentObject *object);
// setMvrUuid: stores an MVR ID; text equal to the object's own id clears a
// stored pair instead, text that is no usable UUID changes nothing.
void setMvrUuid(DocumentObject *object, const QString &text);

} // namespace Vorn
