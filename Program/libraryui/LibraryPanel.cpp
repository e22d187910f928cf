// LibraryPanel: construction, the sources it makes, the rows and body, the
// deferred rebuild after source changes, theme, view mode, tile size,
// floating and the keys the grid's filter intercepts.

#include "libraryui/LibraryPanel.h"

#include "diagnostics/Lifecycle.h"
#include "library/AssetKindRegistry.h"
#include "library/CloudCatalogSource.h"
#include "library/DocumentSource.h"
#include "library/GlobalLibrarySource.h"
#include "library/LibraryItemDelegate.h"
#include "library/LibraryItemRoles.h"
#include "library/LibraryTypeFilter.h"
#include "library/VornFolderSource.h"
#include "libraryui/LibraryGridWidget.h"
#include "ui/kit/ThemeManager.h"

#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

namespace Vorn {

namespace {

// The catalog is only made when a real key was configured.
bool libraryPanelCatalogConfigured()
{
    const QString key =
        QSettings().value(QStringLiteral("Library/catalogKey"), QStringLiteral("PASTE_CATALOG_KEY_HERE")).toString();
    return !key.startsWith(QLatin1String("PASTE_"));
}

QString libraryPanelCss(int role)
{
    return ThemeManager::cssRgba(ThemeManager::instance()->palette.*UiTheme::Palette::kRoles[role - 1]);
}

bool libraryPanelPerfSwitch()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("VORN_PERF_APPLYDOC", &ok);
    return ok && value != 0;
}

} // namespace

LibraryPanel::LibraryPanel(QWidget *parent)
    : PanelBase(tr("Library"), parent)
{
    setObjectName(QStringLiteral("dock-library"));
    AssetKindRegistry::instance().ensureBuilt();

    m_documentSource = new DocumentSource(this);
    m_sources.append(m_documentSource);
    if (libraryPanelCatalogConfigured()) {
        m_catalogSource = new CloudCatalogSource(this);
        m_sources.append(m_catalogSource);
        connect(m_catalogSource, &LibrarySource::itemChanged, this, &LibraryPanel::onSourceStructureChanged);
    }
    m_sources.append(new VornFolderSource(this));
    for (const QString &path : QSettings().value(QStringLiteral("Library/mountedDirs")).toStringList())
        mountFolder(path, false);
    const QString workgroup = QSettings().value(QStringLiteral("Library/workgroupDir")).toString().trimmed();
    if (!workgroup.isEmpty()) {
        m_workgroupSource = new VornFolderSource(workgroup, QStringLiteral("workgroup"), tr("Workgroup Library"), this);
        m_sources.append(m_workgroupSource);
    }

    auto *firstRow = new QHBoxLayout;
    firstRow->setContentsMargins(0, 0, 0, 0);
    firstRow->setSpacing(4);
    m_backButton = new QToolButton(this);
    m_backButton->setText(QStringLiteral("\u2039"));
    m_backButton->setAutoRaise(true);
    m_backButton->setToolTip(tr("Back (mouse back button)"));
    m_backButton->setEnabled(false);
    connect(m_backButton, &QToolButton::clicked, this, [this] { navigateHistory(-1); });
    m_forwardButton = new QToolButton(this);
    m_forwardButton->setText(QStringLiteral("\u203a"));
    m_forwardButton->setAutoRaise(true);
    m_forwardButton->setToolTip(tr("Forward (mouse forward button)"));
    m_forwardButton->setEnabled(false);
    connect(m_forwardButton, &QToolButton::clicked, this, [this] { navigateHistory(1); });
    m_breadcrumb = new QWidget(this);
    m_breadcrumbLayout = new QHBoxLayout(m_breadcrumb);
    m_breadcrumbLayout->setContentsMargins(0, 0, 0, 0);
    m_breadcrumbLayout->setSpacing(0);
    m_searchField = new QLineEdit(this);
    m_searchField->setPlaceholderText(tr("Search\u2026  (type: tag: folder: -not \"phrase\")"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setMaximumWidth(280);
    m_scopeBox = new QComboBox(this);
    m_scopeBox->addItem(tr("This Folder"), int(ThisFolder));
    m_scopeBox->addItem(tr("This Source"), int(ThisSource));
    m_scopeBox->addItem(tr("All Sources"), int(AllSources));
    m_scopeBox->setCurrentIndex(1);
    m_scopeBox->setToolTip(tr("Where a search looks"));
    m_sortBox = new QComboBox(this);
    m_sortBox->addItem(tr("Name (A\u2013Z)"), int(ByName));
    m_sortBox->addItem(tr("Last Modified"), int(ByModified));
    m_sortBox->addItem(tr("Quantity in Document"), int(ByUseCount));
    m_sortBox->setToolTip(tr("Sort assets"));
    m_savedSearchesButton = new QToolButton(this);
    m_savedSearchesButton->setText(QStringLiteral("\u2605"));
    m_savedSearchesButton->setAutoRaise(true);
    m_savedSearchesButton->setToolTip(tr("Saved searches"));
    m_savedSearchesButton->setPopupMode(QToolButton::InstantPopup);
    m_savedSearchesButton->setMenu(new QMenu(m_savedSearchesButton));
    firstRow->addWidget(m_backButton);
    firstRow->addWidget(m_forwardButton);
    firstRow->addWidget(m_breadcrumb, 1);
    firstRow->addWidget(m_searchField);
    firstRow->addWidget(m_scopeBox);
    firstRow->addWidget(m_sortBox);
    firstRow->addWidget(m_savedSearchesButton);

    m_progressBar = new QProgressBar(m_breadcrumb);
    m_progressBar->setTextVisible(false);
    m_progressBar->setStyleSheet(QStringLiteral("QProgressBar{border:none;background:transparent;margin:0;padding:0;}"
                                                "QProgressBar::chunk{background:rgba(63,185,80,120);}"));
    m_progressBar->hide();
    m_progressBar->lower();

    if (m_catalogSource) {
        const auto showBar = [this] {
            m_progressBar->setGeometry(m_breadcrumb->rect());
            m_progressBar->show();
            m_progressBar->lower();
        };
        const auto hideBar = [this] {
            m_progressBar->hide();
            m_progressBar->setRange(0, 100);
            m_progressBar->setValue(0);
        };
        connect(m_catalogSource, &CloudCatalogSource::bulkProgress, this, [this, showBar, hideBar](int done, int total) {
            if (std::max(done, 0) < total) {
                m_bulkDownloadActive = true;
                m_progressBar->setRange(0, total);
                m_progressBar->setValue(done);
                showBar();
            } else {
                m_bulkDownloadActive = false;
                hideBar();
            }
        });
        connect(m_catalogSource, &CloudCatalogSource::downloadProgress, this,
                [this, showBar](const QString &, qint64 received, qint64 total) {
                    if (m_bulkDownloadActive)
                        return;
                    if (total <= 0) {
                        m_progressBar->setRange(0, 0);
                    } else {
                        m_progressBar->setRange(0, int(std::min<qint64>(total, INT_MAX)));
                        m_progressBar->setValue(int(std::min<qint64>(received, INT_MAX)));
                    }
                    showBar();
                });
        connect(m_catalogSource, &CloudCatalogSource::downloadFinished, this,
                [this, hideBar](const QString &itemId, bool ok) {
                    hideBar();
                    completeCatalogDrag(itemId, ok);
                    if (ok)
                        m_documentSource->refresh();
                    Q_EMIT itemDownloadFinished(m_catalogSource->id(), itemId, ok);
                });
        auto *developer = new QToolButton(this);
        developer->setText(QStringLiteral("Vorn\u2699"));
        developer->setToolTip(tr("Vorn Library (developer)"));
        developer->setAutoRaise(true);
        developer->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(developer);
        connect(menu->addAction(tr("Download whole library")), &QAction::triggered, m_catalogSource,
                &CloudCatalogSource::downloadAll);
        QAction *editLocal = menu->addAction(tr("Edit Vorn Library (local)"));
        editLocal->setCheckable(true);
        connect(editLocal, &QAction::toggled, this, [this, editLocal](bool on) {
            if (on && !m_catalogSource->isFullyDownloaded()) {
                QMessageBox::information(this, tr("Download first"),
                                         tr("Download the whole library before editing, so edits don't drop assets "
                                            "you haven't downloaded yet."));
                const QSignalBlocker blocker(editLocal);
                editLocal->setChecked(false);
                return;
            }
            m_catalogSource->setLocalEditing(on);
        });
        menu->addSeparator();
        connect(menu->addAction(tr("Delete local copy\u2026")), &QAction::triggered, this, [this] {
            if (QMessageBox::question(this, tr("Delete local Vorn Library copy"),
                                      tr("Remove all downloaded Vorn Library bundles and thumbnails from this machine?")
                                          + QLatin1Char('\n') + tr("They will re-download on demand."),
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
                == QMessageBox::Yes)
                m_catalogSource->deleteLocalCopy();
        });
        developer->setMenu(menu);
        firstRow->addWidget(developer);
    }
    bodyLayout()->addLayout(firstRow);

    auto *secondRow = new QHBoxLayout;
    secondRow->setContentsMargins(0, 0, 0, 0);
    secondRow->setSpacing(4);
    m_inUseButton = new QToolButton(this);
    m_inUseButton->setText(tr("In Use"));
    m_inUseButton->setCheckable(true);
    m_inUseButton->setAutoRaise(true);
    m_inUseButton->setToolTip(tr("Only assets placed in the document"));
    connect(m_inUseButton, &QToolButton::toggled, this, &LibraryPanel::populateGrid);
    m_unusedButton = new QToolButton(this);
    m_unusedButton->setText(tr("Unused"));
    m_unusedButton->setCheckable(true);
    m_unusedButton->setAutoRaise(true);
    m_unusedButton->setToolTip(tr("Only assets with no placed instances"));
    connect(m_unusedButton, &QToolButton::toggled, this, &LibraryPanel::populateGrid);
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("vorn-small-label"));
    m_viewModeBox = new QComboBox(this);
    m_viewModeBox->addItems({tr("Tiles"), tr("List")});
    m_viewModeBox->setToolTip(tr("View mode"));
    m_thumbSlider = new QSlider(Qt::Horizontal, this);
    m_thumbSlider->setRange(48, 160);
    m_thumbSlider->setValue(76);
    m_thumbSlider->setFixedWidth(90);
    m_thumbSlider->setToolTip(tr("Thumbnail size"));
    secondRow->addWidget(m_inUseButton);
    secondRow->addWidget(m_unusedButton);
    secondRow->addStretch(1);
    secondRow->addWidget(m_countLabel);
    secondRow->addWidget(m_viewModeBox);
    secondRow->addWidget(m_thumbSlider);
    bodyLayout()->addLayout(secondRow);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setHandleWidth(1);
    auto *tree = new LibraryTreeWidget(m_splitter);
    m_tree = tree;
    m_tree->setAcceptDrops(true);
    m_tree->setDropIndicatorShown(false);
    m_tree->setHeaderHidden(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_typeFilter = new LibraryTypeFilter(m_splitter);
    m_typeFilter->settingsKey = QStringLiteral("Library/typePillsHidden");
    connect(m_typeFilter, &LibraryTypeFilter::changed, this, &LibraryPanel::populateGrid);
    refreshTypeFilter();
    m_grid = new LibraryGridWidget(m_splitter);
    m_grid->setDragDropMode(QAbstractItemView::DropOnly);
    m_grid->setAcceptDrops(true);
    m_grid->setDropIndicatorShown(false);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_typeFilter);
    m_splitter->addWidget(m_grid);
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setStretchFactor(2, 5);
    m_splitter->setCollapsible(1, false);
    bodyLayout()->addWidget(m_splitter, 1);
    bindGridCallbacks();

    m_thumbnailTimer = new QTimer(this);
    m_thumbnailTimer->setSingleShot(true);
    m_thumbnailTimer->setInterval(0);
    connect(m_thumbnailTimer, &QTimer::timeout, this, &LibraryPanel::loadThumbnailBatch);

    m_grid->setViewMode(QListView::IconMode);
    m_grid->setGridSize(QSize(104, 122));
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setUniformItemSizes(true);
    m_grid->setWordWrap(true);
    m_grid->setMouseTracking(true);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_delegate = new LibraryItemDelegate(m_grid);
    m_grid->setItemDelegate(m_delegate);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_thumbnailTimer->isActive())
            m_thumbnailTimer->start();
    });

    connect(m_searchField, &QLineEdit::textChanged, this, &LibraryPanel::populateGrid);
    connect(m_searchField, &QLineEdit::returnPressed, this, &LibraryPanel::recordRecentSearch);
    connect(m_scopeBox, &QComboBox::currentIndexChanged, this, &LibraryPanel::populateGrid);
    connect(m_sortBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_sortMode = SortMode(m_sortBox->itemData(index).toInt());
        populateGrid();
    });
    connect(m_viewModeBox, &QComboBox::currentIndexChanged, this, &LibraryPanel::setViewMode);
    connect(m_thumbSlider, &QSlider::valueChanged, this, &LibraryPanel::setThumbnailSize);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &LibraryPanel::onTreeSelectionChanged);
    connect(m_grid, &QListWidget::itemSelectionChanged, this, &LibraryPanel::updateCountLabel);
    connect(m_grid, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_quickPreview) {
            m_quickPreview->close();
            m_quickPreview = nullptr;
            toggleQuickPreview();
        }
    });
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &LibraryPanel::showTreeContextMenu);
    connect(m_grid, &QListWidget::customContextMenuRequested, this, &LibraryPanel::showItemContextMenu);
    connect(this, &QDockWidget::topLevelChanged, this, &LibraryPanel::onTopLevelChanged);
    connect(m_grid, &QListWidget::itemActivated, this, &LibraryPanel::onItemActivated);
    connect(m_grid, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item && item->data(RequestTileRole).toBool())
            sendAssetRequest(item);
    });

    for (LibrarySource *source : std::as_const(m_sources))
        connectSource(source);
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, &LibraryPanel::applyTheme);
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && m_rebuildPending && !m_rebuildScheduled)
            scheduleRebuild();
    });

    QSettings settings;
    m_recentSearches = settings.value(QStringLiteral("Library/recentSearches")).toStringList();
    if (!m_recentSearches.isEmpty())
        m_searchField->setCompleter(new QCompleter(m_recentSearches, m_searchField));
    const int mode = settings.value(QStringLiteral("Library/viewMode"), 0).toInt();
    const int size = settings.value(QStringLiteral("Library/thumbPx"), 76).toInt();
    if (size == m_thumbSlider->value())
        m_delegate->setTileSize(size);
    else
        m_thumbSlider->setValue(size);
    if (mode != m_viewModeBox->currentIndex())
        m_viewModeBox->setCurrentIndex(mode);

    rebuildSavedSearchesMenu();
    applyTheme();
    rebuildTree();
    rebuildBreadcrumb();
}

LibraryPanel::~LibraryPanel()
{
    if (m_quickPreview)
        delete m_quickPreview.data();
    delete m_dragGhost;
}

QTreeWidget *LibraryPanel::tree() const
{
    return m_tree;
}

QListWidget *LibraryPanel::grid() const
{
    return m_grid;
}

void LibraryPanel::connectSource(LibrarySource *source)
{
    connect(source, &LibrarySource::structureChanged, this, &LibraryPanel::onSourceStructureChanged,
            Qt::UniqueConnection);
}

void LibraryPanel::setDocument(Document *document)
{
    m_document = document;
    m_documentSource->setDocument(document);
}

void LibraryPanel::setAssetStore(DocumentAssetStore *store)
{
    m_assetStore = store;
    m_documentSource->setAssetStore(store);
    if (m_userLibrarySource)
        m_userLibrarySource->assetStore = store;
    if (m_catalogSource)
        m_catalogSource->setAssetStore(store);
}

void LibraryPanel::setOrganisation(LibraryOrganisation *organisation)
{
    m_organisation = organisation;
    m_documentSource->setOrganisation(organisation);
}

void LibraryPanel::setUserLibraryStore(UserLibraryStore *store)
{
    if (!m_userLibrarySource) {
        m_userLibrarySource = new GlobalLibrarySource(this);
        m_sources.append(m_userLibrarySource);
        connectSource(m_userLibrarySource);
    }
    m_userLibrarySource->setStore(store);
    m_userLibrarySource->assetStore = m_assetStore;
    rebuildTree();
}

void LibraryPanel::refreshDocumentSource()
{
    m_documentSource->refresh();
}

void LibraryPanel::invalidateUserLibraryCache()
{
    if (m_userLibrarySource)
        m_userLibrarySource->invalidateCache();
}

void LibraryPanel::focusSearch()
{
    m_searchField->setFocus(Qt::ShortcutFocusReason);
    m_searchField->selectAll();
}

QString LibraryPanel::helpText() const
{
    return tr("Browse and place library assets. The folder tree on the left organizes your assets and textures; the "
              "grid shows each with a colour-coded type bar (2D / 3D / 2D3D Object, or a specific object type). "
              "Double-click an asset to place it on the canvas, or drag a texture onto a shape to fill it. Use the "
              "Filters column to show/hide asset types. Right-click an asset to move it to a folder, set its object "
              "type, or tag it.");
}

void LibraryPanel::onSourceStructureChanged()
{
    ++m_thumbnailGeneration;
    m_rebuildPending = true;
    if (!m_rebuildScheduled && isVisible())
        scheduleRebuild();
}

void LibraryPanel::scheduleRebuild()
{
    m_rebuildScheduled = true;
    QTimer::singleShot(0, this, &LibraryPanel::runDeferredRebuild);
}

void LibraryPanel::runDeferredRebuild()
{
    m_rebuildScheduled = false;
    if (!m_rebuildPending || !isVisible())
        return;
    LifecycleScope scope(QStringLiteral("post-open:library-panel"), QString());
    QElapsedTimer timer;
    const bool measure = libraryPanelPerfSwitch();
    if (measure)
        timer.start();
    rebuildTree();
    refreshTypeFilter();
    populateGrid();
    m_rebuildPending = false;
    ++m_rebuildCount;
    if (measure) {
        std::printf("  deferred LibraryPanel rebuild %lld ms\n", static_cast<long long>(timer.elapsed()));
        std::fflush(stdout);
    }
}

void LibraryPanel::refreshTypeFilter()
{
    if (!m_typeFilter)
        return;
    QStringList kinds = {QStringLiteral("2d-object"), QStringLiteral("texture")};
    for (LibrarySource *source : std::as_const(m_sources)) {
        for (const QString &kind : source->availableKinds()) {
            if (!kinds.contains(kind))
                kinds.append(kind);
        }
    }
    m_typeFilter->setAvailableKinds(kinds);
}

bool LibraryPanel::passesFilters(const LibraryItem &item) const
{
    if (m_typeFilter && !m_typeFilter->accepts(item))
        return false;
    if (m_inUseButton && m_inUseButton->isChecked() && item.useCount == 0)
        return false;
    if (m_unusedButton && m_unusedButton->isChecked())
        return item.useCount == 0;
    return true;
}

void LibraryPanel::applyTheme()
{
    m_tree->setStyleSheet(QStringLiteral("QTreeWidget { background: %1; border: none; color: %2; }"
                                         "QTreeWidget::item:selected { background: %3; color: %4; }"
                                         "QTreeWidget::item:hover:!selected { background: %5; }")
                              .arg(libraryPanelCss(1), libraryPanelCss(5), libraryPanelCss(21), libraryPanelCss(6),
                                   libraryPanelCss(7)));
    m_grid->setStyleSheet(QStringLiteral("QListWidget { background: %1; border: none; outline: none; }").arg(libraryPanelCss(1)));
    m_searchField->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                                "border-radius: 6px; padding: 4px 8px; }"
                                                "QLineEdit:focus { border: 1px solid %4; }")
                                     .arg(libraryPanelCss(10), libraryPanelCss(4), libraryPanelCss(3), libraryPanelCss(22)));
    m_typeFilter->applyTheme();
    const QString toggles = QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 9px; padding: 1px 8px; "
                                           "color: %2; background: transparent; font-weight: bold; }"
                                           "QToolButton:checked { background: %3; color: %4; border-color: %5; }"
                                           "QToolButton:hover { background: %6; }")
                                .arg(libraryPanelCss(3), libraryPanelCss(5), libraryPanelCss(21), libraryPanelCss(6),
                                     libraryPanelCss(22), libraryPanelCss(7));
    m_inUseButton->setStyleSheet(toggles);
    m_unusedButton->setStyleSheet(toggles);
    AssetKindRegistry::instance().refreshIcons();
    if (m_tree->topLevelItemCount() > 0)
        populateGrid();
    m_grid->viewport()->update();
}

void LibraryPanel::setViewMode(int mode)
{
    if (!m_delegate)
        return;
    if (mode == 1) {
        m_delegate->setViewMode(LibraryItemDelegate::List);
        m_grid->setViewMode(QListView::ListMode);
        m_grid->setGridSize(QSize());
        m_grid->setWrapping(false);
        m_grid->setSpacing(0);
    } else {
        m_delegate->setViewMode(LibraryItemDelegate::Grid);
        m_grid->setViewMode(QListView::IconMode);
        m_grid->setWrapping(true);
        m_grid->setGridSize(QSize(m_delegate->tileSize() + 28, m_delegate->tileSize() + 46));
    }
    m_thumbSlider->setEnabled(mode == 0);
    QSettings().setValue(QStringLiteral("Library/viewMode"), mode);
    populateGrid();
}

void LibraryPanel::setThumbnailSize(int size)
{
    if (!m_delegate)
        return;
    m_delegate->setTileSize(size);
    if (m_delegate->viewMode() != LibraryItemDelegate::List)
        m_grid->setGridSize(QSize(m_delegate->tileSize() + 28, m_delegate->tileSize() + 46));
    QSettings().setValue(QStringLiteral("Library/thumbPx"), size);
    populateGrid();
}

void LibraryPanel::resizeEvent(QResizeEvent *event)
{
    PanelBase::resizeEvent(event);
    if (!isFloating() && height() > 0)
        m_dockedHeight = height();
}

void LibraryPanel::onTopLevelChanged(bool topLevel)
{
    if (!topLevel || m_dockedHeight <= 0)
        return;
    QTimer::singleShot(0, this, [guarded = QPointer<LibraryPanel>(this)] {
        if (!guarded || !guarded->isFloating())
            return;
        QWidget *window = guarded->window();
        if (window == guarded || guarded->m_dockedHeight <= guarded->height())
            return;
        int height = guarded->m_dockedHeight + (window->height() - guarded->height());
        if (QScreen *screen = window->screen())
            height = std::min(height, screen->availableGeometry().height());
        window->resize(window->width(), height);
    });
}

bool LibraryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::BackButton) {
            navigateHistory(-1);
            return true;
        }
        if (mouse->button() == Qt::ForwardButton) {
            navigateHistory(1);
            return true;
        }
        if (m_quickPreview) {
            m_quickPreview->close();
            m_quickPreview = nullptr;
        }
    }
    if (m_grid && watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F2) {
            const QList<QListWidgetItem *> selected = selectedItems();
            if (selected.size() == 1) {
                renameGridItem(selected.first());
                return true;
            }
        } else if (key->key() == Qt::Key_Delete) {
            deleteSelected();
            return true;
        } else if (key->key() == Qt::Key_D && key->modifiers().testFlag(Qt::ControlModifier)) {
            duplicateSelected();
            return true;
        } else if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            toggleQuickPreview();
            return true;
        } else if (key->key() == Qt::Key_Escape && m_quickPreview) {
            m_quickPreview->close();
            m_quickPreview = nullptr;
            return true;
        }
    }
    return PanelBase::eventFilter(watched, event);
}

} // namespace Vorn
