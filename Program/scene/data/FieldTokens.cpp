#include "scene/data/FieldTokens.h"

#include "scene/data/FieldAccess.h"
#include "scene/data/FieldToken.h"

#include <functional>

namespace Vorn {
namespace {

// Stands in for a field whose whole paragraph is to be dropped. Framed by
// control characters that typed text does not contain; removed before returning.
const QString &fieldTokensLineMarker()
{
    static const QString marker = QChar(0x0001) + QStringLiteral("HIDELINE") + QChar(0x0001);
    return marker;
}

// Walks `format`: literal runs go to `literal`, token inner texts to `token`.
void fieldTokensScan(const QString &format, const std::function<void(QStringView)> &literal,
                     const std::function<void(const QString &)> &token)
{
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        if (format.at(i) == QLatin1Char('{')) {
            const qsizetype close = format.indexOf(QLatin1Char('}'), i + 1);
            if (close < 0)
                break; // no "}" anywhere later: the rest is literal
            if (i > runStart)
                literal(QStringView(format).mid(runStart, i - runStart));
            token(format.mid(i + 1, close - i - 1));
            i = close + 1;
            runStart = i;
            continue;
        }
        ++i;
    }
    if (runStart < format.size())
        literal(QStringView(format).mid(runStart));
}

QString fieldTokensDropHiddenParagraphs(const QString &text)
{
    const QString &marker = fieldTokensLineMarker();
    QString out;
    out.reserve(text.size());
    qsizetype p = 0;
    while (p < text.size()) {
        const qsizetype open = text.indexOf(QLatin1String("<p"), p, Qt::CaseInsensitive);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1String("</p>"), open, Qt::CaseInsensitive);
        if (close < 0) {
            out += QStringView(text).mid(p);
            break;
        }
        out += QStringView(text).mid(p, open - p);
        const qsizetype end = close + 4;
        const QStringView paragraph = QStringView(text).mid(open, end - open);
        if (!paragraph.contains(marker))
            out += paragraph;
        p = end;
    }
    out.remove(marker);
    return out;
}

} // namespace

RenderedFieldText renderFieldTokens(const QString &format, const FieldContext &context)
{
    RenderedFieldText result;
    if (!format.contains(QLatin1Char('{'))) {
        result.text = format;
        return result;
    }

    const QString objectPrefix = QStringLiteral("object.");
    bool anyProduced = false;
    QString out;
    out.reserve(format.size());

    const auto literal = [&out](QStringView run) { out += run; };
    const auto token = [&](const QString &inner) {
        if (context.keepTokens) {
            out += QLatin1Char('{') + inner + QLatin1Char('}');
            result.hadTokens = true;
            return;
        }
        const FieldToken parsed = parseFieldToken(inner);
        if (parsed.key.isEmpty())
            return;
        if (!result.keys.contains(parsed.key))
            result.keys.append(parsed.key);

        const bool objectField = parsed.key.startsWith(objectPrefix);
        const QString fieldKey = objectField ? parsed.key.mid(objectPrefix.size()) : parsed.key;

        QString value;
        bool hidden = false;
        if (context.overrides && context.overrides->contains(fieldKey)) {
            value = context.overrides->value(fieldKey);
            hidden = value.isEmpty();
        } else if (context.hiddenKeys && context.hiddenKeys->contains(fieldKey)) {
            hidden = true;
        } else {
            int quantity = 0;
            const QString raw = objectField ? fieldDisplayText(context.object, fieldKey, &quantity)
                                            : resolveFieldKey(parsed.key, context, true);
            value = formatFieldValue(raw, parsed, quantity);
        }

        result.hadTokens = true;
        if (!value.isEmpty()) {
            out += value.toHtmlEscaped();
            anyProduced = true;
            return;
        }
        if (!objectField || context.object || hidden || context.suppressPlaceholders != 0) {
            switch (parsed.emptyMode) {
            case FieldEmpty::Dash: out += QChar(0x2014); break;
            case FieldEmpty::Line: out += fieldTokensLineMarker(); break;
            case FieldEmpty::Shape: result.hideShape = true; break;
            case FieldEmpty::Nothing: break;
            }
            return;
        }
        out += fieldPlaceholderLabel(parsed.key, context.document).toHtmlEscaped();
        anyProduced = true;
    };
    fieldTokensScan(format, literal, token);

    result.text = out.contains(fieldTokensLineMarker()) ? fieldTokensDropHiddenParagraphs(out) : out;
    result.allEmpty = result.hadTokens && !anyProduced;
    return result;
}

QStringList parseFieldTokens(const QString &format)
{
    QStringList keys;
    fieldTokensScan(format, [](QStringView) {}, [&keys](const QString &inner) {
        const QString key = parseFieldToken(inner).key;
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    });
    return keys;
}

} // namespace Vorn
