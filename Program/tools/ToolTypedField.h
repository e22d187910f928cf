#pragma once

#include <QString>

namespace Vorn {

// ToolTypedField: one field of a drawing tool's typed entry as the readout
// shows it: its label, whether it is a length (the readout then shows the
// display unit when there is no suffix) and the suffix after the value.
struct ToolTypedField
{
    QString label;
    bool isLength = true;
    QString suffix;
};

} // namespace Vorn
