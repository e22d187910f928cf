#pragma once

#include "library/LibraryItem.h"
#include "ui/kit/ThemedDialog.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>

class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;

namespace Vorn {

class LibrarySource;
class LibraryTypeFilter;

// LibraryPickerDialog: the modal dialog in which the user picks one library
// item of the given sources: a search field, a grid of tiles with thumbnails,
// optionally the kind pills, and OK and Cancel. It edits nothing; the caller
// reads the chosen ids after an accepted exec(). The sources are borrowed and
// must outlive the dialog; changes to them while it is open are not followed.
class LibraryPickerDialog : public ThemedDialog
{
    Q_OBJECT

public:
    struct Entry
    {
        LibrarySource *source = nullptr;
        LibraryItem item;
        QPixmap thumbnail;
        bool thumbnailLoaded = false;
    };

    // kindFilter: empty lists every item; "asset" every item but textures;
    // anything else exactly that kind.
    LibraryPickerDialog(const QList<LibrarySource *> &sources, const QString &kindFilter, const QString &title,
                        QWidget *parent = nullptr);
    ~LibraryPickerDialog() override;

    // Leaves that id out of every source's list (before exec()).
    void setExcludedItemId(const QString &id);
    // Shows the kind pills with that kind alone checked (before exec()).
    void showTypeFilter(const QString &initialKind);

    const QString &selectedSourceId() const { return m_selectedSourceId; }
    const QString &selectedItemId() const { return m_selectedItemId; }

    // Collects the entries from the sources, sorted by name.
    void reload();

    QLineEdit *searchField() const { return m_search; }
    QListWidget *itemList() const { return m_list; }
    LibraryTypeFilter *typeFilter() const { return m_typeFilter; }
    const QList<Entry> &entries() const { return m_entries; }

public Q_SLOTS:
    void populate();
    void onActivated(QListWidgetItem *item);
    void onAccept();
    void loadThumbnailBatch();

private:
    QList<LibrarySource *> m_sources;
    QString m_kindFilter;
    QString m_excludedItemId;
    QString m_selectedSourceId;
    QString m_selectedItemId;
    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
    QHBoxLayout *m_listRow = nullptr;
    LibraryTypeFilter *m_typeFilter = nullptr;
    QList<Entry> m_entries;
    QHash<int, QListWidgetItem *> m_rowOfEntry;
    QTimer *m_thumbnailTimer = nullptr;
    int m_thumbnailCursor = 0;
};

} // namespace Vorn
