#include "scene/data/Department.h"

namespace Vorn {

Department::Department()
    : DocumentObject(nullptr)
{
    registerAttribute(&m_name, QStringLiteral("Name"));
    registerAttribute(&m_description, QStringLiteral("Description"));
    registerAttribute(&m_visibility, QStringLiteral("Visibility"));
    registerAttribute(&m_stackOrder, QStringLiteral("StackOrder"));
    m_visibility.set(1.0);
}

} // namespace Vorn
