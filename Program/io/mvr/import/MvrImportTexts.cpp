#include "io/mvr/import/MvrImportTexts.h"

namespace Vorn {

QString countedNoun(int n, const QString &singular, const QString &plural)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? singular : plural);
}

QString nameListText(const QStringList &names)
{
    QStringList kept;
    for (const QString &name : names) {
        if (!name.isEmpty())
            kept.append(name);
    }
    if (kept.size() > 3)
        return QStringLiteral("%1 and %2 more").arg(kept.mid(0, 3).join(QStringLiteral(", "))).arg(kept.size() - 3);
    return kept.join(QStringLiteral(", "));
}

} // namespace Vorn
