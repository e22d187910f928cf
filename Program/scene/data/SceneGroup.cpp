#include "scene/data/SceneGroup.h"

namespace Vorn {

SceneGroup::SceneGroup()
{
    registerAttribute(&m_children, QStringLiteral("Children"));
}

SceneGroup::~SceneGroup() = default;

QString SceneGroup::typeName() const
{
    return QStringLiteral("SceneGroup");
}

} // namespace Vorn
