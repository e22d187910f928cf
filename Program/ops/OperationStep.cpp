#include "ops/OperationStep.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentTransaction.h"

#include <QList>

namespace Vorn::Ops {

OperationStep::OperationStep(Document &document, const QString &undoText)
    : m_document(document)
{
    if (!m_document.hasOpenTransaction()) {
        m_document.openTransaction(undoText);
        m_owned = true;
    }
}

void rollBackOpenTransaction(Document &document)
{
    const DocumentTransaction *open = document.openTransactionRecord();
    if (!open)
        return;
    QList<UniqueId> created;
    for (const DocumentTransaction::CreationRecord &record : open->creations())
        created.append(record.objectId);
    if (!created.isEmpty())
        document.removeObjects(created);
    document.abortTransaction();
}

OperationStep::~OperationStep()
{
    if (m_owned && !m_done)
        rollBackOpenTransaction(m_document);
}

void OperationStep::commit()
{
    if (m_owned && !m_done)
        m_document.commitTransaction();
    m_done = true;
}

} // namespace Vorn::Ops
