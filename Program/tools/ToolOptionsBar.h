#pragma once

class QWidget;

namespace Vorn {

class Tool;

// buildToolOptionsBar: the strip under the tool tiles that shows a tool's
// settings: its insertion modes, its boolean options as toggles and its
// numeric options as fields, each remembered per tool in config.ini. A single
// section is returned alone; several come in a plain container; a tool with
// nothing to show (or none) gives null. Every piece is a child of the result.
QWidget *buildToolOptionsBar(Tool *tool, QWidget *parent);

} // namespace Vorn
