#include "render2d/InlineTextEditor.h"

namespace Vorn {

InlineTextEditor::~InlineTextEditor() = default;

} // namespace Vorn
