#pragma once

#include "ui/panels/PanelBase.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

class QListWidget;

namespace Vorn {

class Document;

// UndoRedoPanel: the "Undo / Redo Stack" panel: the names of the document's
// undo steps, oldest first, then its redo steps (greyed). Double-clicking a
// step undoes or redoes up to and including it, each one a plain undo or redo
// of the document.
class UndoRedoPanel : public PanelBase
{
    Q_OBJECT

public:
    explicit UndoRedoPanel(QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }

public Q_SLOTS:
    void setDocument(Vorn::Document *document);
    void refresh();

private:
    QPointer<Document> m_document;
    QList<QMetaObject::Connection> m_connections;
    QListWidget *m_list = nullptr;
};

} // namespace Vorn
