#include "io/export/sheets/TitleBlockPrintScope.h"

#include "scene/data/Document.h"
#include "scene/data/TitleBlockInstance.h"

namespace Vorn {

TitleBlockPrintScope::TitleBlockPrintScope(Document *document, const QString &fileName)
    : m_document(document), m_fileName(fileName)
{
    if (!document)
        return;
    m_wasModified = document->isModified();
    for (const std::unique_ptr<DocumentObject> &object : document->objects()) {
        auto *block = qobject_cast<TitleBlockInstance *>(object.get());
        if (!block)
            continue;
        m_saved.append({block, block->renderModeAttribute().get()});
        block->renderModeAttribute().set(1);
        block->rebuild(document, fileName);
    }
}

TitleBlockPrintScope::~TitleBlockPrintScope()
{
    for (const auto &[block, mode] : std::as_const(m_saved)) {
        if (!block)
            continue;
        block->renderModeAttribute().set(mode);
        block->rebuild(m_document, m_fileName);
    }
    if (m_document)
        m_document->setModified(m_wasModified);
}

} // namespace Vorn
