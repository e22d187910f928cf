#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "io/mvr/roundtrip/MvrRoundTrip.h"

namespace Vorn {

class DocumentObject;

// The small readers and text routines every step of the MVR export shares.

// formatCount: the number with digits grouped by commas (English, United
// Kingdom), whatever the user's locale.
[[nodiscard]] QString formatCount(qint64 value);
// joinNames: the names joined by ", "; beyond three, the first three and
// ", and N more".
[[nodiscard]] QString joinNames(const QStringList &names);
// appendPrefixed: "prefix: item" for every item, appended in order.
void appendPrefixed(QStringList &out, const QString &prefix, const QStringList &items);
// displayNameOf: the "Label", trimmed, else the type name; empty for null.
[[nodiscard]] QString displayNameOf(const DocumentObject *object);
// appendLimited: appends while the list holds fewer than 200 names, the
// bound of every name list of a warning.
void appendLimited(QStringList &list, const QString &name);

// linkTarget: the target of the object's link attribute of that name, or null.
[[nodiscard]] DocumentObject *linkTarget(const DocumentObject *object, const QString &name);
// isBlankValue: invalid, false, a zero number (not a NaN) or blank text.
[[nodiscard]] bool isBlankValue(const QVariant &value);
// effectiveAttribute: the object's own value, or when that is blank and the
// object is a computed-geometry object, the value on its generated 2D part.
[[nodiscard]] QVariant effectiveAttribute(const DocumentObject *object, const QString &name);
[[nodiscard]] QString effectiveAttributeText(const DocumentObject *object, const QString &name);

} // namespace Vorn
