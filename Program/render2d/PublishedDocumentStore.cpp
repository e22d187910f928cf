#include "render2d/PublishedDocumentStore.h"

namespace Vorn {

namespace {

DocumentStore *&publishedStoreSlot()
{
    static DocumentStore *store = nullptr;
    return store;
}

} // namespace

DocumentStore *publishedDocumentStore()
{
    return publishedStoreSlot();
}

DocumentStorePublication::DocumentStorePublication(DocumentStore *store)
    : m_previous(publishedStoreSlot())
{
    publishedStoreSlot() = store;
}

DocumentStorePublication::~DocumentStorePublication()
{
    publishedStoreSlot() = m_previous;
}

} // namespace Vorn
