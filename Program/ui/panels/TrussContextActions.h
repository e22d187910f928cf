#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace Vorn {

class Document;

// TrussContextActions: the small floating "Select Connected" bar shown on the
// 2D canvas while the selection holds a truss or pipe joined to another
// member. It only decides whether it has something to offer and asks; the
// main window shows, places and answers it.
class TrussContextActions : public QWidget
{
    Q_OBJECT

public:
    explicit TrussContextActions(QWidget *parent);

    void setDocument(Vorn::Document *document);
    // Recomputes hasConnectedMembers from the selection.
    void setSelection(const QList<QObject *> &selection);
    // A selected rig member has an end joined to another member.
    bool hasConnectedMembers() const { return connectedMembers; }

Q_SIGNALS:
    void selectConnectedRequested();

public Q_SLOTS:
    void applyTheme();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onClicked();

    QPointer<Document> document;
    QList<QPointer<QObject>> selection;
    bool connectedMembers = false;
};

} // namespace Vorn
