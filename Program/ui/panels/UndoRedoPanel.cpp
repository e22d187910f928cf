#include "ui/panels/UndoRedoPanel.h"

#include "scene/data/Document.h"
#include "ui/kit/ConnectionList.h"

#include <QListWidget>
#include <QPalette>

namespace Vorn {

UndoRedoPanel::UndoRedoPanel(QWidget *parent)
    : PanelBase(tr("Undo / Redo Stack"), parent)
{
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("undo-redo-list"));
    setWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (!m_document)
            return;
        const int undoSteps = int(m_document->undoTexts().size());
        const int row = m_list->row(item);
        if (row < undoSteps) {
            for (int i = undoSteps - 1; i >= row && m_document->canUndo(); --i)
                m_document->undo();
        } else {
            for (int i = undoSteps; i <= row && m_document->canRedo(); ++i)
                m_document->redo();
        }
    });
}

void UndoRedoPanel::setDocument(Document *document)
{
    disconnectAll(m_connections);
    m_document = document;
    if (document) {
        m_connections.append(connect(document, &Document::transactionCommitted, this, &UndoRedoPanel::refresh));
        m_connections.append(connect(document, &Document::undone, this, &UndoRedoPanel::refresh));
        m_connections.append(connect(document, &Document::redone, this, &UndoRedoPanel::refresh));
    }
    refresh();
}

void UndoRedoPanel::refresh()
{
    m_list->clear();
    if (!m_document)
        return;
    for (const QString &text : m_document->undoTexts())
        m_list->addItem(text);
    const QColor greyed = m_list->palette().color(QPalette::Disabled, QPalette::Text);
    // The redo stack's top (the next redo) comes right after the undo steps.
    const QStringList redo = m_document->redoTexts();
    for (auto it = redo.crbegin(); it != redo.crend(); ++it) {
        auto *item = new QListWidgetItem(*it, m_list);
        item->setForeground(greyed);
    }
}

} // namespace Vorn
