#include "scene/data/FieldToken.h"

#include "scene/data/SceneUnits.h"

#include <QStringList>

#include <cmath>
#include <numbers>

namespace Vorn {
namespace {

// A whole number in base 10 that fits 32 bits, or nothing.
bool fieldTokenReadInt(const QString &text, qint32 *out)
{
    bool ok = false;
    const qint32 value = text.toInt(&ok, 10);
    if (ok)
        *out = value;
    return ok;
}

QString fieldTokenPadded(const QString &text, int pad)
{
    int start = 0;
    if (!text.isEmpty() && (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+')))
        start = 1;
    int digits = 0;
    while (start + digits < text.size() && text.at(start + digits).isDigit())
        ++digits;
    if (digits == 0 || digits >= pad)
        return text;
    QString out = text;
    out.insert(start, QString(pad - digits, QLatin1Char('0')));
    return out;
}

QString fieldTokenTitleCase(const QString &text)
{
    QString out = text.toLower();
    bool previousIsLetter = false;
    for (QChar &c : out) {
        const bool letter = c.isLetter();
        if (letter && !previousIsLetter)
            c = c.toUpper();
        previousIsLetter = letter;
    }
    return out;
}

} // namespace

FieldToken parseFieldToken(const QString &inner)
{
    FieldToken token;
    const QStringList parts = inner.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    token.key = parts.value(0).trimmed();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = part.left(equals).trimmed();
        const QString value = part.mid(equals + 1).trimmed();
        if (name == QLatin1String("dp")) {
            fieldTokenReadInt(value, &token.dp);
        } else if (name == QLatin1String("pad")) {
            fieldTokenReadInt(value, &token.pad);
        } else if (name == QLatin1String("units")) {
            token.units = value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else if (name == QLatin1String("case")) {
            if (value == QLatin1String("upper"))
                token.textCase = FieldCase::Upper;
            else if (value == QLatin1String("lower"))
                token.textCase = FieldCase::Lower;
            else if (value == QLatin1String("title"))
                token.textCase = FieldCase::Title;
        } else if (name == QLatin1String("empty")) {
            if (value == QLatin1String("dash"))
                token.emptyMode = FieldEmpty::Dash;
            else if (value == QLatin1String("line"))
                token.emptyMode = FieldEmpty::Line;
            else if (value == QLatin1String("shape"))
                token.emptyMode = FieldEmpty::Shape;
        }
    }
    return token;
}

QString formatFieldValue(const QString &value, const FieldToken &token, int quantity)
{
    if (value.isEmpty())
        return value;

    bool readable = false;
    const double x = value.toDouble(&readable);
    // "inf" and "nan" read as numbers but are names here (a gobo called "Nan").
    readable = readable && std::isfinite(x);

    QString out = value;
    if (readable) {
        if (quantity == 1) {
            const SceneUnits &units = SceneUnits::instance();
            const int decimals = token.dp >= 0 ? token.dp : SceneUnits::defaultDecimals(units.unit());
            out = token.units ? units.formatWithDecimals(x, decimals)
                              : QString::number(units.toDisplay(x), 'f', decimals);
        } else if (quantity == 2) {
            const int decimals = token.dp >= 0 ? token.dp : 1;
            out = QString::number(x * 180.0 / std::numbers::pi, 'f', decimals);
            if (token.units)
                out += QChar(0x00B0);
        } else if (token.dp >= 0) {
            out = QString::number(x, 'f', token.dp);
        }
    }

    if (token.pad > 0)
        out = fieldTokenPadded(out, token.pad);

    switch (token.textCase) {
    case FieldCase::Upper: out = out.toUpper(); break;
    case FieldCase::Lower: out = out.toLower(); break;
    case FieldCase::Title: out = fieldTokenTitleCase(out); break;
    case FieldCase::None: break;
    }
    return out;
}

} // namespace Vorn
