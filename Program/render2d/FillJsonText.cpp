#include "render2d/FillJsonText.h"

namespace Vorn {

namespace {

// Explicit digit check: QString::toUInt would also take signs and spaces.
bool colourTextIsHex(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool digit = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!digit)
            return false;
    }
    return true;
}

int colourTextByte(QStringView text, int at)
{
    return text.mid(at, 2).toInt(nullptr, 16);
}

} // namespace

QString fillColourText(const QColor &colour)
{
    const auto hex = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')); };
    return QStringLiteral("#%1%2%3%4")
        .arg(hex(colour.red()), hex(colour.green()), hex(colour.blue()), hex(colour.alpha()));
}

QColor fillColourFromText(const QString &text, bool *ok)
{
    QStringView digits(text);
    if (digits.startsWith(QLatin1Char('#')))
        digits = digits.mid(1);
    const bool valid = (digits.size() == 6 || digits.size() == 8) && colourTextIsHex(digits);
    if (ok)
        *ok = valid;
    if (!valid)
        return QColor();
    const int alpha = digits.size() == 8 ? colourTextByte(digits, 6) : 255;
    return QColor(colourTextByte(digits, 0), colourTextByte(digits, 2), colourTextByte(digits, 4), alpha);
}

QJsonDocument fillJsonDocument(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonDocument() : QJsonDocument::fromJson(trimmed.toUtf8());
}

} // namespace Vorn
