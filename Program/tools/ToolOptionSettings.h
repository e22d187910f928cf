#pragma once

#include <QString>

namespace Vorn {

class Tool;

// Where the remembered tool settings live: "config.ini" in the application
// configuration folder (created when missing), opened anew for every read and
// write. Numeric options under "ToolOptions", boolean ones under
// "ToolBoolOptions" and insertion modes under "ToolModes", each keyed by the
// tool's action text, a slash and the option key (the mode by the text alone).
QString toolOptionsSettingsPath();
QString toolOptionSettingsKey(const Tool *tool, const QString &key);

// The remembered values; a missing or damaged value (not a number, not a
// flag) gives the default.
double loadToolNumericOption(const QString &key, double fallback);
void saveToolNumericOption(const QString &key, double value);
bool loadToolBoolOption(const QString &key, bool fallback);
void saveToolBoolOption(const QString &key, bool value);
int loadToolMode(const Tool *tool, int modeCount);
void saveToolMode(const Tool *tool, int mode);

} // namespace Vorn
