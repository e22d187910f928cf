#pragma once

namespace Vorn {

class DocumentStore;

// publishedDocumentStore: the document store of the view that is creating
// providers right now, or null. Provider constructors copy it, so a factory
// need not pass the store through every constructor. GUI thread only.
DocumentStore *publishedDocumentStore();

// DocumentStorePublication: publishes a store for the lifetime of the scope
// (one factory call) and puts the previous value back afterwards.
class DocumentStorePublication
{
public:
    explicit DocumentStorePublication(DocumentStore *store);
    ~DocumentStorePublication();
    DocumentStorePublication(const DocumentStorePublication &) = delete;
    DocumentStorePublication &operator=(const DocumentStorePublication &) = delete;

private:
    DocumentStore *m_previous;
};

} // namespace Vorn
