#pragma once

#include "scene/data/Document.h"
#include "store/DocumentStore.h"

#include <QString>

#include <memory>

namespace Vorn {

// DocumentSession: one document tab. While the session is active the window
// holds its document and store (both null here); while parked it holds them
// itself. A session with a file path has a store opened on that path; an
// untitled one is autosaved to its untitled path.
struct DocumentSession
{
    std::unique_ptr<Document> document;
    std::unique_ptr<DocumentStore> store;
    QString filePath;
    QString title;
    QString untitledPath;
    // The post-open steps (link index, undo stacks, ...) have not run yet.
    bool postOpenPending = false;
};

} // namespace Vorn
