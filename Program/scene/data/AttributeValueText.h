#pragma once

#include <QString>

namespace Vorn {

class DocumentObject;

// attributeValueText: the display text of one field of `object`, read by exact
// key: the pseudo-fields "@name" (label), "@type" (object type path) and "@layer"
// (design layer name), or an attribute of exactly that name. Numbers come as
// stored (no unit conversion); links show their target's label, or its path when
// the target is an object type. Empty for a null object, an empty key and a key
// the object lacks. Never changes the object.
QString attributeValueText(const DocumentObject *object, const QString &key);

} // namespace Vorn
