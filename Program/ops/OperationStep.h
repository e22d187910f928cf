#pragma once

#include <QString>

namespace Vorn {
class Document;
}

namespace Vorn::Ops {

// rollBackOpenTransaction: undoes everything the open transaction did so far
// and closes it: the objects it created are removed (the document's abort
// only puts attribute values back) before the abort. Nothing without an open
// transaction.
void rollBackOpenTransaction(Document &document);

// OperationStep: the undo step of one edit operation. Joins the transaction
// that the caller holds open (and then never commits or rolls it back), or
// opens one under the operation's undo text. A step it opened itself is rolled
// back on destruction unless commit() ran (rollBackOpenTransaction), so an
// early return never leaves half an edit behind. Construct it only once there is something to do: operations
// with nothing to do must open no transaction.
class OperationStep
{
public:
    OperationStep(Document &document, const QString &undoText);
    ~OperationStep();
    OperationStep(const OperationStep &) = delete;
    OperationStep &operator=(const OperationStep &) = delete;

    // Commits the step when this object opened it; otherwise does nothing.
    void commit();
    bool ownsTransaction() const { return m_owned; }

private:
    Document &m_document;
    bool m_owned = false;
    bool m_done = false;
};

} // namespace Vorn::Ops
