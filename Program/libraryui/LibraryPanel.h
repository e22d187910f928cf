#pragma once

#include "library/LibraryItem.h"
#include "scene/data/Asset.h"
#include "scene/data/SceneGroup.h"
#include "ui/panels/PanelBase.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QComboBox;
class QDrag;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMimeData;
class QProgressBar;
class QSlider;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Vorn {

class CloudCatalogSource;
class Document;
class DocumentAssetStore;
class DocumentSource;
class GlobalLibrarySource;
class LibraryGridWidget;
class LibraryItemDelegate;
class LibraryOrganisation;
class LibrarySource;
class LibraryTypeFilter;
class UserLibraryStore;
class VornFolderSource;

// LibraryPanel: the library dock. It makes and owns the library sources (the
// document's, the cloud catalog when configured, the default and mounted
// folders of project files, the workgroup folder; the user library when the
// window hands its store over), shows them as a tree with a row of kind
// pills and a grid of items, and is the road from an item to the document:
// drags, activation, placing at a point, and the item menus. It learns of
// changes only through the sources' signals and rebuilds once per turn of the
// event loop, never while hidden. Every document edit goes through a
// source's import or an undoable asset operation. GUI thread only.
class LibraryPanel : public PanelBase
{
    Q_OBJECT

public:
    enum SortMode : int { ByName = 0, ByModified = 1, ByUseCount = 2 };
    enum SearchScope : int { ThisFolder = 0, ThisSource = 1, AllSources = 2 };
    enum TreeRole : int {
        TreeFolderPathRole = Qt::UserRole + 1,
        TreeSourceIdRole = Qt::UserRole + 2,
        TreeFavoriteRole = Qt::UserRole + 3,
        TreeCollectionRole = Qt::UserRole + 4,
        TreeHeaderKindRole = Qt::UserRole + 5,
    };

    // The folder of the document's library the user looks at, and what the
    // library held then, taken before new content is added to the document.
    struct DocumentSelection
    {
        QPointer<Document> document;
        QString folder;
        QSet<QString> ids;
    };

    explicit LibraryPanel(QWidget *parent = nullptr);
    ~LibraryPanel() override;

    void setDocument(Document *document);
    void setAssetStore(DocumentAssetStore *store);
    void setOrganisation(LibraryOrganisation *organisation);
    void setUserLibraryStore(UserLibraryStore *store);
    void refreshDocumentSource();
    void invalidateUserLibraryCache();
    void focusSearch();
    QString helpText() const override;

    // The centre of the visible drawing, where activated items are put.
    std::function<QPointF()> placementPointProvider;

    // Sources, in tree order.
    QList<LibrarySource *> sources() const { return m_sources; }
    LibrarySource *sourceById(const QString &id) const;
    DocumentSource *documentSource() const { return m_documentSource; }
    GlobalLibrarySource *userLibrarySource() const { return m_userLibrarySource; }
    LibrarySource *currentSource() const;
    QString currentFolder() const;
    QList<LibraryItem> allItemsOf(LibrarySource *source) const;
    QList<LibraryItem> collectItems() const;
    bool passesFilters(const LibraryItem &item) const;

    // Placing and importing.
    void placeItemAt(const QString &sourceId, const QString &itemId, QPointF point);
    void importItems(LibrarySource *source, const QStringList &itemIds);
    QObject *ensureImported(LibrarySource *source, const QString &itemId);
    QObject *documentObjectForItem(const QString &sourceId, const QString &itemId);
    // Whether the item must be downloaded before it can be placed: a catalog
    // item without a local copy.
    bool needsDownload(const QString &sourceId, const QString &itemId) const;
    // Starts fetching a catalog item; itemDownloadFinished tells the end.
    void startDownload(const QString &itemId);

    // Tree and navigation.
    QTreeWidgetItem *findTreeFolder(const QString &sourceId, const QString &folder) const;
    void selectTreeFolder(const QString &sourceId, const QString &folder);
    void navigateHistory(int delta);
    // Opens the folder of the item and selects its tile; false when the
    // source or the item is not there, or the tile is filtered out.
    bool revealItem(const QString &sourceId, const QString &itemId);
    void mountFolder(const QString &path, bool connectSource);
    // The ids of the document's assets, title block layouts and stored files.
    QSet<QString> documentLibraryIds() const;
    // Empty unless the dock shows a folder of the document's library.
    DocumentSelection captureDocumentSelection() const;
    // Puts what the document gained since the capture, and that has no folder
    // yet, into the captured folder.
    void restoreDocumentSelection(const DocumentSelection &selection);
    void removeLibraryFolder(const QString &sourceId);

    // Searches.
    void recordRecentSearch();
    void rebuildSavedSearchesMenu();
    void saveCurrentSearch();
    void deleteSavedSearch(const QString &entry);
    void applySearchText(const QString &text);
    QStringList recentSearches() const { return m_recentSearches; }

    // Favorites and collections (stored in the settings).
    QStringList favorites() const;
    void addFavorite(const QString &sourceId, const QString &folder);
    QStringList collectionNames() const;
    QStringList collectionMembers(const QString &name) const;
    void addToCollection(const QString &name, const QString &sourceId, const QStringList &itemIds);
    // Asks for a new name and moves the collection's members under it.
    void renameCollection(const QString &oldName);
    // Takes the items out of the collection; an emptied collection stays.
    void removeFromCollection(const QString &name, const QString &sourceId, const QStringList &itemIds);

    // Item actions.
    QList<QListWidgetItem *> selectedItems() const;
    void renameGridItem(QListWidgetItem *item);
    void duplicateSelected();
    void deleteSelected();
    void deleteAssetWithDialog(const QString &itemId);
    // Points every instance of the document asset at another asset of the
    // document, picked in a dialog that leaves the asset itself out.
    void replaceInstances(const QString &itemId);
    // Replaces the drawn objects of the document asset by those of the
    // library item it was taken from; a source that cannot be read says so.
    void refreshFromSource(const QString &itemId);
    // Copies user-library rows into the local copy of the catalog.
    void addToCatalog(const QStringList &itemIds);
    // Adds the document assets of the ids to a project file the user names.
    void exportAssetsToVornFile(const QStringList &itemIds);
    // Writes the pictures of the document items as PNG files: one file the
    // user names, or one file per item into a folder.
    void extractImages(const QList<QListWidgetItem *> &items);
    void purgeUnused();
    // Opens the mail program with a request for what the request tile's
    // search did not find; a second call within a double-click is dropped.
    void sendAssetRequest(QListWidgetItem *item);
    void editTags(const QString &sourceId, const QStringList &itemIds, const QStringList &current);
    QString promptCreateFolder(LibrarySource *source, const QString &parentFolder);

    // Thumbnails.
    QPixmap cachedThumbnail(LibrarySource *source, const QString &sourceId, const QString &itemId, int size) const;
    std::uint64_t thumbnailGeneration() const { return m_thumbnailGeneration; }
    int thumbnailRequests() const { return m_thumbnailRequests; }
    int rebuildCount() const { return m_rebuildCount; }
    // A drag of items out of the grid: the folder under the pointer is
    // marked while it runs, and the items move there when it ends on one.
    void beginDragHover(const QString &sourceId);
    void updateDragHover();
    void endDragHover();
    void dropOnHoverTarget(const QString &sourceId, const QStringList &itemIds);
    // Queues the move for when the event loop is idle; false when the source
    // is missing or cannot be edited.
    bool moveItemsToFolder(const QString &sourceId, const QStringList &itemIds, const QString &folder);
    // The picture that follows the pointer while a catalog item downloads.
    QLabel *dragGhost() const { return m_dragGhost; }
    // The preview payload of a dragged item; empty when there is none.
    QByteArray draggedItemPreview(const QString &sourceId, const QString &itemId) const;

    // The widgets, for the window's commands and for checks.
    QLineEdit *searchField() const { return m_searchField; }
    QComboBox *scopeBox() const { return m_scopeBox; }
    QComboBox *sortBox() const { return m_sortBox; }
    QComboBox *viewModeBox() const { return m_viewModeBox; }
    QToolButton *savedSearchesButton() const { return m_savedSearchesButton; }
    QToolButton *inUseButton() const { return m_inUseButton; }
    QToolButton *unusedButton() const { return m_unusedButton; }
    QLabel *countLabel() const { return m_countLabel; }
    QTreeWidget *tree() const;
    QListWidget *grid() const;
    LibraryTypeFilter *typeFilter() const { return m_typeFilter; }
    LibraryItemDelegate *delegate() const { return m_delegate; }

    static QStringList childFolders(LibrarySource *source, const QString &parentFolder);

Q_SIGNALS:
    void actorDoubleClicked(Vorn::Asset *asset);
    void titleBlockLayoutActivated(QString layoutId);
    void titleBlockLayoutExportRequested(QString layoutId);
    void actorEditRequested(Vorn::Asset *asset);
    void actorExportToLibraryRequested(Vorn::Asset *asset);
    void groupsCreatedFromActors(QList<Vorn::SceneGroup *> groups);
    void placementFailed(QString message);
    void itemDownloadFinished(QString sourceId, QString itemId, bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private Q_SLOTS:
    void onSourceStructureChanged();
    void rebuildTree();
    void populateGrid();
    void applyTheme();
    void onTopLevelChanged(bool topLevel);

private:
    struct HistoryEntry
    {
        QString sourceId;
        QString folder;
    };

    void connectSource(LibrarySource *source);
    void scheduleRebuild();
    void runDeferredRebuild();
    void refreshTypeFilter();
    void setViewMode(int mode);
    void setThumbnailSize(int size);
    void onTreeSelectionChanged();
    void rebuildBreadcrumb();
    void recordHistory();
    void showTreeContextMenu(const QPoint &position);
    void showItemContextMenu(const QPoint &position);
    void fillGrid();
    void addFolderTiles(LibrarySource *source, const QString &folder, int tileSize);
    QListWidgetItem *addItemTile(const LibraryItem &item, LibrarySource *source);
    void updateCountLabel();
    void loadThumbnailBatch();
    void onItemActivated(QListWidgetItem *item);
    void toggleQuickPreview();
    void bindGridCallbacks();
    void ensureDragHoverTimer();
    void clearHoveredFolderTile();
    void clearHoveredTreeNode();
    void showDragGhost(const QPixmap &pixmap);
    void beginCatalogDrag(QDrag *drag, const QString &sourceId, const QString &itemId, const QPixmap &pixmap);
    void completeCatalogDrag(const QString &itemId, bool ok);

    QLineEdit *m_searchField = nullptr;
    QComboBox *m_scopeBox = nullptr;
    QComboBox *m_sortBox = nullptr;
    QToolButton *m_savedSearchesButton = nullptr;
    QToolButton *m_backButton = nullptr;
    QToolButton *m_forwardButton = nullptr;
    QWidget *m_breadcrumb = nullptr;
    QHBoxLayout *m_breadcrumbLayout = nullptr;
    QLabel *m_countLabel = nullptr;
    LibraryTypeFilter *m_typeFilter = nullptr;
    QToolButton *m_inUseButton = nullptr;
    QToolButton *m_unusedButton = nullptr;
    QComboBox *m_viewModeBox = nullptr;
    QSlider *m_thumbSlider = nullptr;
    LibraryItemDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_quickPreview;
    DocumentSource *m_documentSource = nullptr;
    GlobalLibrarySource *m_userLibrarySource = nullptr;
    CloudCatalogSource *m_catalogSource = nullptr;
    VornFolderSource *m_workgroupSource = nullptr;
    QProgressBar *m_progressBar = nullptr;
    bool m_bulkDownloadActive = false;
    QList<LibrarySource *> m_sources;
    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_tree = nullptr;
    LibraryGridWidget *m_grid = nullptr;
    QTimer *m_thumbnailTimer = nullptr;
    std::uint64_t m_thumbnailGeneration = 0;
    QStringList m_recentSearches;
    int m_dockedHeight = 0;
    Document *m_document = nullptr;
    DocumentAssetStore *m_assetStore = nullptr;
    LibraryOrganisation *m_organisation = nullptr;
    bool m_rebuildScheduled = false;
    bool m_rebuildPending = false;
    int m_rebuildCount = 0;
    SortMode m_sortMode = ByName;
    QList<HistoryEntry> m_history;
    int m_historyIndex = -1;
    bool m_navigating = false;
    QListWidgetItem *m_lastActivated = nullptr;
    QElapsedTimer m_activationTimer;
    QElapsedTimer m_requestTimer;
    mutable int m_thumbnailRequests = 0;
    // Drag state.
    QTimer *m_hoverTimer = nullptr;
    QString m_draggedSourceId;
    QTreeWidgetItem *m_hoveredTreeNode = nullptr;
    QListWidgetItem *m_hoveredFolderTile = nullptr;
    QPointer<QDrag> m_catalogDrag;
    QString m_catalogDragSourceId;
    QString m_catalogDragItemId;
    QLabel *m_dragGhost = nullptr; // a window of its own, deleted with the panel
    // Raised by every fill of the grid: a batch of thumbnails stops when a
    // source's answer let the grid be filled anew under it.
    quint64 m_populations = 0;
};

} // namespace Vorn
