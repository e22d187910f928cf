#pragma once

#include <QString>

namespace Vorn {

// ToolInsertionMode: one entry of a tool's insertion-mode strip; the mode's
// index in the tool's list is what the tool stores.
struct ToolInsertionMode
{
    QString name;
    QString iconPath; // may be empty: the tool's own icon then
};

// ToolNumericOption: a numeric setting a tool offers in the options bar. The
// key identifies it in the tool and in the remembered settings.
struct ToolNumericOption
{
    QString key;
    QString label;
    double defaultValue = 0.0;
    bool isLength = false; // scene units, shown and typed in the display unit
    QString toolTip;
};

// ToolBoolOption: an on/off setting a tool offers as a toggle button.
struct ToolBoolOption
{
    QString key;
    QString label;
    bool defaultValue = false;
    QString toolTip;
};

} // namespace Vorn
