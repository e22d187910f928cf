#include "scene/data/AttributeCapacityScope.h"

namespace Vorn {

namespace {

thread_local std::size_t attributeCapacityScopeCount = 0;

} // namespace

AttributeCapacityScope::AttributeCapacityScope(std::size_t count)
    : m_previous(attributeCapacityScopeCount)
{
    attributeCapacityScopeCount = count;
}

AttributeCapacityScope::~AttributeCapacityScope()
{
    attributeCapacityScopeCount = m_previous;
}

std::size_t AttributeCapacityScope::take()
{
    const std::size_t count = attributeCapacityScopeCount;
    attributeCapacityScopeCount = 0;
    return count;
}

} // namespace Vorn
