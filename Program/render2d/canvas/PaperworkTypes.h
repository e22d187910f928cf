#pragma once

#include <QString>

namespace Vorn {

// isPaperworkTypeName: one of the paperwork object types (viewports, title
// blocks, data tags, annotations, leaders, dimensions, scale bars) that tools
// aiming at model objects never take as a target.
[[nodiscard]] bool isPaperworkTypeName(const QString &typeName);

} // namespace Vorn
