#include "io/mvr/MvrIdentifiers.h"

#include <cmath>

namespace Vorn {

QString normalizeMvrUuid(const QString &text)
{
    QString digits;
    digits.reserve(32);
    for (const QChar ch : text) {
        if (ch.isSpace() || ch == u'{' || ch == u'}' || ch == u'-')
            continue;
        const bool hex = (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
        if (!hex || digits.size() == 32)
            return {};
        digits.append(ch.toUpper());
    }
    if (digits.size() < 32 || digits.count(u'0') == 32)
        return {};
    return digits.left(8) + u'-' + digits.mid(8, 4) + u'-' + digits.mid(12, 4) + u'-' + digits.mid(16, 4) + u'-'
        + digits.mid(20);
}

QString mvrUuidText(const QUuid &id)
{
    if (id.isNull())
        return {};
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString newMvrUuid()
{
    return mvrUuidText(QUuid::createUuid());
}

QString mvrDerivedUuid(const QString &scope, const QString &key)
{
    static const QUuid ns(QStringLiteral("{8f3b2c61-5d7e-4a90-b1c4-2e6d9f0a7b35}"));
    return mvrUuidText(QUuid::createUuidV5(ns, (scope + QChar(0x1F) + key).toUtf8()));
}

QString mvrUuidAttributeText(const QString &text)
{
    const QString normal = normalizeMvrUuid(text);
    return normal.isEmpty() ? text.toUpper() : normal;
}

QString mvrNumberText(double x)
{
    if (!std::isfinite(x) || std::abs(x) < 1e-12)
        return QStringLiteral("0");
    return QString::number(x, 'g', 12);
}

} // namespace Vorn
