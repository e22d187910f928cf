#pragma once

#include "ui/kit/ThemedDialog.h"

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;

namespace Vorn {

// PickerPopupBase: the searchable popup the library pickers share: a header,
// a search field that keeps the keyboard focus, a ranked list of entries
// (name, folder) and a "Browse in Library" link. Typing re-ranks at once; the
// arrow and page keys move the highlight; Enter or a click chooses and hides
// the popup, Esc or a click outside closes it. A subclass fills the entries
// and says what a choice means (rowChosen).
class PickerPopupBase : public ThemedDialog
{
    Q_OBJECT

public:
    QLineEdit *searchField() const { return m_search; }
    QListWidget *resultList() const { return m_list; }

Q_SIGNALS:
    // After the popup hid itself for the link.
    void browseInLibraryRequested();

protected:
    struct Row
    {
        QString name;
        QString folder;
    };

    PickerPopupBase(const QString &title, const QString &placeholder, QWidget *parent);

    // Replaces the entries, clears the search and shows the popup centred over
    // the anchor (the parent when null), an eighth of its height down.
    void showRows(const QList<Row> &rows, QWidget *anchor);
    // The entry (an index into the rows last shown) was chosen; the popup has
    // already hidden itself.
    virtual void rowChosen(int entry) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void applyTheme() override;

private:
    void applyStyle();
    void refilter();
    void chooseRow(int row);
    void moveSelection(int step);

    QLabel *m_link = nullptr;
    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
    QList<Row> m_rows;
};

} // namespace Vorn
