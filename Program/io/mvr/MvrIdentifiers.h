#pragma once

#include <QString>
#include <QUuid>

namespace Vorn {

// MVR UUIDs are held as 36 upper-case characters without braces, so that
// they compare as plain strings; an unusable UUID is an empty text.
QString normalizeMvrUuid(const QString &text);
QString mvrUuidText(const QUuid &id);
QString newMvrUuid();
QString mvrDerivedUuid(const QString &scope, const QString &key);
QString mvrUuidAttributeText(const QString &text);
QString mvrNumberText(double x);

} // namespace Vorn
