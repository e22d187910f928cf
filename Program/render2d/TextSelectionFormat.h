#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

namespace Vorn {

// TextSelectionFormat: the character and paragraph format at the selection of
// an in-place text edit, as the inline editor reports it to whoever shows
// format controls. Providers pass it on unchanged.
struct TextSelectionFormat
{
    QString fontFamily;
    double fontSize = 0.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    QColor color;
    int alignment = 0;
};

} // namespace Vorn

Q_DECLARE_METATYPE(Vorn::TextSelectionFormat)
