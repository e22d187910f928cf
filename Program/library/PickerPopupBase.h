#pragma once

#include "ui/kit/ThemedDialog.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;

namespace Vorn {

class LibrarySource;

// PickerPopupBase: the searchable popup the library pickers share: a header,
// a search field that keeps the keyboard focus, a ranked list of entries
// (thumbnail, name, folder) and a "Browse in Library" link. Typing re-ranks at
// once; the arrow and page keys move the highlight; Enter or a click chooses
// and hides the popup, Esc or a click outside closes it. The popup opens with
// text-only rows and fetches thumbnails a few at a time while the event loop
// is idle, so a large library neither delays it nor stalls typing. A subclass
// fills the entries and says what a choice means (rowChosen).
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
        QString sourceId;
        QString itemId;
        QString name;
        QString folder;
        QPixmap thumbnail;
        bool thumbnailLoaded = false;
    };

    enum class RowLayout { OneLine, TwoLines };
    enum class ItemChanges { Ignore, Follow };

    PickerPopupBase(const QString &title, const QString &placeholder, RowLayout layout, QWidget *parent);

    // Replaces the entries, clears the search and shows the popup centred over
    // the anchor (the parent when null), an eighth of its height down, then
    // starts fetching thumbnails from the sources (those whose items live
    // outside the document, by id). With ItemChanges::Follow a changed item
    // of those sources gets its new thumbnail, also while the popup is hidden.
    void showRows(const QList<Row> &rows, const QList<LibrarySource *> &sources, ItemChanges changes,
                  QWidget *anchor);
    // The entry (an index into the rows last shown) was chosen; the popup has
    // already hidden itself.
    virtual void rowChosen(int entry) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void applyTheme() override;

private:
    void applyStyle();
    void refilter();
    void chooseRow(int row);
    void moveSelection(int step);
    void loadThumbnailBatch();
    void onSourceItemChanged(const QString &sourceId, const QString &itemId);

    QLabel *m_link = nullptr;
    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
    QList<Row> m_rows;
    QTimer *m_thumbnailTimer = nullptr;
    int m_nextThumbnail = 0;
    QHash<int, QListWidgetItem *> m_rowByEntry;
    // Borrowed: a source destroyed while listed just stops giving thumbnails.
    QHash<QString, QPointer<LibrarySource>> m_sourcesById;
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace Vorn
