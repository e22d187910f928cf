#pragma once

#include <QString>
#include <QStringList>

namespace Vorn {

// countedNoun: "%1 %2" with the singular noun only for exactly 1.
QString countedNoun(int n, const QString &singular, const QString &plural);
// nameListText: the non-empty names joined by ", ", shortened past three to
// the first three and "and %1 more".
QString nameListText(const QStringList &names);

} // namespace Vorn
