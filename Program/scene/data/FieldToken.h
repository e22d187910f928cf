#pragma once

#include <QString>
#include <QtGlobal>

namespace Vorn {

enum class FieldCase : qint32 { None = 0, Upper = 1, Lower = 2, Title = 3 };

// What a field shows when its value is empty: nothing, an em dash, its whole
// paragraph removed, or the tag's shape hidden.
enum class FieldEmpty : qint32 { Nothing = 0, Dash = 1, Line = 2, Shape = 3 };

// FieldToken: the parsed inner text of one field token such as
// "object.weight|dp=1|units=1": the key and its display modifiers.
struct FieldToken
{
    QString key;
    qint32 dp = -1; // decimals; negative means not given
    bool units = false;
    qint32 pad = 0; // minimum count of leading digits; 0 or less means none
    FieldCase textCase = FieldCase::None;
    FieldEmpty emptyMode = FieldEmpty::Nothing;
};

// parseFieldToken: splits at "|"; the first part (trimmed) is the key, later
// "name=value" parts are modifiers. Unknown names, malformed parts and values
// that do not read are ignored, never reported: a token always renders.
FieldToken parseFieldToken(const QString &inner);

// formatFieldValue: the display text of a field value under the token's
// modifiers. `quantity` is the field definition's quantity: lengths (1) arrive
// in scene units and show in the current display unit, angles (2) arrive in
// radians and show in degrees. Text that does not read as a number keeps its
// text; an empty value stays empty.
QString formatFieldValue(const QString &value, const FieldToken &token, int quantity);

} // namespace Vorn
