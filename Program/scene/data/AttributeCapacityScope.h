#pragma once

#include <cstddef>

namespace Vorn {

// AttributeCapacityScope: the next document object that registers attributes on
// this thread while the scope lives reserves room for `count` of them instead of
// the room every built-in class fits in. A maker that knows the class's count (a
// load that made an object of the same class before) saves the unused slots of
// each object: memory a load of many objects would otherwise touch for nothing.
// A count of 0 keeps the usual room; a list that outgrows the count still grows.
class AttributeCapacityScope
{
public:
    explicit AttributeCapacityScope(std::size_t count);
    ~AttributeCapacityScope();
    AttributeCapacityScope(const AttributeCapacityScope &) = delete;
    AttributeCapacityScope &operator=(const AttributeCapacityScope &) = delete;

    // The count set on this thread, taken once: objects the first one makes in
    // its constructor reserve the usual room.
    static std::size_t take();

private:
    std::size_t m_previous;
};

} // namespace Vorn
