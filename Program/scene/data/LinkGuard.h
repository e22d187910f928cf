#pragma once

#include <QtGlobal>

#include <atomic>

namespace Vorn {

class DocumentObject;

// LinkGuard: what every link to one object shares, so that a link never hands
// out an object that is gone, even where nobody cleared the link. The object
// clears its guard as it is destroyed; the guard lives on while any link still
// holds it.
//
// Every object of a drawing links to the same design layer (and mostly the same
// object type and department), and a load sets those links on every core at
// once: one shared count per link would be taken by every thread in turn. While
// a Batch lives on a thread, the links set there take their holds from a stock
// that thread counted onto the guard in one step.
class LinkGuard
{
public:
    // take: a hold on object's guard (made on first use), from the thread's
    // stock inside a Batch; null for null.
    static LinkGuard *take(DocumentObject *object);
    // The object, or null once it is destroyed.
    DocumentObject *object() const noexcept { return m_object.load(std::memory_order_acquire); }
    void hold() noexcept { holdMany(1); }
    void release() noexcept { releaseMany(1); }
    void holdMany(qint64 count) noexcept { m_holds.fetch_add(count, std::memory_order_relaxed); }
    // Drops count holds; the guard goes with the last.
    void releaseMany(qint64 count) noexcept;
    // Called by the object as it is destroyed: links read null from then on.
    void objectGone() noexcept;

    // Batch: while one lives on a thread, holds taken there come from stocks
    // counted in bulk; what is left of them goes back when the last one ends.
    // Batches nest.
    class Batch
    {
    public:
        Batch();
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
    };

    // Holds on this guard, including the object's own and unused stock (tests).
    qint64 holds() const noexcept { return m_holds.load(std::memory_order_acquire); }

private:
    explicit LinkGuard(DocumentObject *object) : m_object(object) {}

    std::atomic<DocumentObject *> m_object;
    // The object's own hold (until it is destroyed) and one per link.
    std::atomic<qint64> m_holds{1};
};

// LinkTarget: one link's hold on the object it names: the object while it
// lives, null after.
class LinkTarget
{
public:
    LinkTarget() noexcept = default;
    explicit LinkTarget(DocumentObject *object) : m_guard(LinkGuard::take(object)) {}
    LinkTarget(const LinkTarget &other) noexcept : m_guard(other.m_guard)
    {
        if (m_guard)
            m_guard->hold();
    }
    LinkTarget(LinkTarget &&other) noexcept : m_guard(other.m_guard) { other.m_guard = nullptr; }
    LinkTarget &operator=(const LinkTarget &other) noexcept
    {
        if (other.m_guard)
            other.m_guard->hold();
        reset(other.m_guard);
        return *this;
    }
    LinkTarget &operator=(LinkTarget &&other) noexcept
    {
        if (this != &other) {
            reset(other.m_guard);
            other.m_guard = nullptr;
        }
        return *this;
    }
    LinkTarget &operator=(DocumentObject *object)
    {
        reset(LinkGuard::take(object));
        return *this;
    }
    ~LinkTarget()
    {
        if (m_guard)
            m_guard->release();
    }

    DocumentObject *data() const noexcept { return m_guard ? m_guard->object() : nullptr; }
    explicit operator bool() const noexcept { return data() != nullptr; }

private:
    void reset(LinkGuard *guard) noexcept
    {
        LinkGuard *old = m_guard;
        m_guard = guard;
        if (old)
            old->release();
    }

    LinkGuard *m_guard = nullptr;
};

} // namespace Vorn
