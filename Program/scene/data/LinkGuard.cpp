#include "scene/data/LinkGuard.h"

#include "scene/data/DocumentObject.h"

#include <array>

namespace Vorn {

namespace {

// Holds a thread counts onto a guard at once: one shared count per this many
// links set.
constexpr qint64 kLinkGuardStock = 4096;

// Holds taken in advance on one guard and not yet given to a link. While any
// are left they keep the guard alive, so the pointer is safe to use; a stock
// with none left is only compared, never followed.
struct LinkGuardStock
{
    LinkGuard *guard = nullptr;
    qint64 left = 0;
};

// A few at once: a drawing's objects mostly name one layer, one object type and
// one department each.
struct LinkGuardStocks
{
    std::array<LinkGuardStock, 4> stocks;
    int batches = 0;
    int nextToEvict = 0;

    LinkGuard *takeFrom(LinkGuard *guard)
    {
        LinkGuardStock *empty = nullptr;
        for (LinkGuardStock &stock : stocks) {
            if (stock.left > 0 && stock.guard == guard) {
                --stock.left;
                return guard;
            }
            if (stock.left == 0 && !empty)
                empty = &stock;
        }
        if (!empty) {
            empty = &stocks[size_t(nextToEvict)];
            nextToEvict = (nextToEvict + 1) % int(stocks.size());
            empty->guard->releaseMany(empty->left);
        }
        guard->holdMany(kLinkGuardStock);
        empty->guard = guard;
        empty->left = kLinkGuardStock - 1;
        return guard;
    }

    void giveBack()
    {
        for (LinkGuardStock &stock : stocks) {
            if (stock.left > 0)
                stock.guard->releaseMany(stock.left);
            stock = LinkGuardStock();
        }
    }
};

thread_local LinkGuardStocks linkGuardStocks;

} // namespace

LinkGuard *LinkGuard::take(DocumentObject *object)
{
    if (!object)
        return nullptr;
    LinkGuard *guard = object->m_linkGuard.load(std::memory_order_acquire);
    if (!guard) {
        auto *made = new LinkGuard(object);
        if (object->m_linkGuard.compare_exchange_strong(guard, made, std::memory_order_acq_rel,
                                                        std::memory_order_acquire))
            guard = made;
        else
            delete made;
    }
    if (linkGuardStocks.batches > 0)
        return linkGuardStocks.takeFrom(guard);
    guard->hold();
    return guard;
}

void LinkGuard::releaseMany(qint64 count) noexcept
{
    if (count > 0 && m_holds.fetch_sub(count, std::memory_order_acq_rel) == count)
        delete this;
}

void LinkGuard::objectGone() noexcept
{
    m_object.store(nullptr, std::memory_order_release);
    release();
}

LinkGuard::Batch::Batch()
{
    ++linkGuardStocks.batches;
}

LinkGuard::Batch::~Batch()
{
    if (--linkGuardStocks.batches == 0)
        linkGuardStocks.giveBack();
}

} // namespace Vorn
