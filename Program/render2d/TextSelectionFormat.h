#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

namespace Vorn {

// TextSelectionFormat: the character format of the selection of an in-place
// text edit, as the inline editor reports it to whoever shows format controls.
// A flag is set when some fragment of the range has it; `fontFamily` is
// "Multiple" for mixed families; `pointSize` is the document size, 0 when the
// sizes differ. Providers pass it on unchanged.
struct TextSelectionFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString fontFamily;
    double pointSize = 0.0;
    QColor color;
};

} // namespace Vorn

Q_DECLARE_METATYPE(Vorn::TextSelectionFormat)
