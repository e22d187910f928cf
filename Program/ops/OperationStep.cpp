#include "ops/OperationStep.h"

#include "scene/data/Document.h"

namespace Vorn::Ops {

OperationStep::OperationStep(Document &document, const QString &undoText)
    : m_document(document)
{
    if (!m_document.hasOpenTransaction()) {
        m_document.openTransaction(undoText);
        m_owned = true;
    }
}

OperationStep::~OperationStep()
{
    if (m_owned && !m_done)
        m_document.abortTransaction();
}

void OperationStep::commit()
{
    if (m_owned && !m_done)
        m_document.commitTransaction();
    m_done = true;
}

} // namespace Vorn::Ops
