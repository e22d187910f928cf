#include "library/LibraryPickerDialog.h"

#include "library/AssetKindRegistry.h"
#include "library/LibraryItemDelegate.h"
#include "library/LibraryItemRoles.h"
#include "library/LibrarySearch.h"
#include "library/LibrarySource.h"
#include "library/LibraryTypeFilter.h"
#include "ui/kit/ThemeManager.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Vorn {

namespace {

// Thumbnails loaded per idle pass of the event loop, and their largest side
// (the delegate's default tile picture).
constexpr int kLibraryPickerThumbnailBatch = 8;
constexpr int kLibraryPickerThumbnailSide = 76;

bool libraryPickerKindPasses(const QString &filter, const QString &kind)
{
    if (filter.isEmpty())
        return true;
    if (filter == QLatin1String("asset"))
        return kind != QLatin1String("texture");
    return kind == filter;
}

} // namespace

LibraryPickerDialog::LibraryPickerDialog(const QList<LibrarySource *> &sources, const QString &kindFilter,
                                         const QString &title, QWidget *parent)
    : ThemedDialog(parent)
    , m_sources(sources)
    , m_kindFilter(kindFilter)
{
    setModal(true);
    setWindowTitle(title);
    resize(520, 380);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("Search\u2026"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search, 0);

    m_listRow = new QHBoxLayout;
    m_listRow->setContentsMargins(0, 0, 0, 0);
    m_listRow->setSpacing(6);
    m_list = new QListWidget(this);
    m_list->setViewMode(QListView::IconMode);
    m_list->setGridSize(QSize(104, 122));
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setUniformItemSizes(true);
    m_list->setWordWrap(true);
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: %1; border: 1px solid %2; outline: none; }")
                              .arg(ThemeManager::cssRgba(p.windowBackground), ThemeManager::cssRgba(p.borderColor)));
    m_list->setItemDelegate(new LibraryItemDelegate(m_list));
    m_listRow->addWidget(m_list, 1);
    layout->addLayout(m_listRow, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons, 0);

    m_thumbnailTimer = new QTimer(this);
    m_thumbnailTimer->setInterval(0);

    connect(buttons, &QDialogButtonBox::accepted, this, &LibraryPickerDialog::onAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LibraryPickerDialog::reject);
    connect(m_thumbnailTimer, &QTimer::timeout, this, &LibraryPickerDialog::loadThumbnailBatch);
    connect(m_search, &QLineEdit::textChanged, this, &LibraryPickerDialog::populate);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &LibraryPickerDialog::onActivated);
    connect(m_list, &QListWidget::itemActivated, this, &LibraryPickerDialog::onActivated);

    reload();
    populate();
    m_search->setFocus(Qt::OtherFocusReason);
}

LibraryPickerDialog::~LibraryPickerDialog() = default;

void LibraryPickerDialog::setExcludedItemId(const QString &id)
{
    m_excludedItemId = id;
    reload();
    populate();
}

void LibraryPickerDialog::reload()
{
    m_thumbnailTimer->stop();
    m_thumbnailCursor = 0;
    m_entries.clear();
    for (LibrarySource *source : std::as_const(m_sources)) {
        if (!source)
            continue;
        QStringList folders = source->folders();
        folders.prepend(QString());
        for (const QString &folder : std::as_const(folders)) {
            for (const LibraryItem &item : source->items(folder)) {
                if (!libraryPickerKindPasses(m_kindFilter, item.kind))
                    continue;
                if (!m_excludedItemId.isEmpty() && item.id == m_excludedItemId)
                    continue;
                m_entries.append({source, item, QPixmap(), false});
            }
        }
    }
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        return a.item.name.compare(b.item.name, Qt::CaseInsensitive) < 0;
    });
}

void LibraryPickerDialog::populate()
{
    m_list->clear();
    m_rowOfEntry.clear();
    const LibrarySearchQuery query = parseLibrarySearch(m_search->text().trimmed());
    const AssetKindRegistry &kinds = AssetKindRegistry::instance();
    bool lacksThumbnail = false;
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries[i];
        const LibraryItem &item = entry.item;
        if (m_typeFilter && !m_typeFilter->accepts(item))
            continue;
        const AssetKind *kind = kinds.find(item.kind);
        if (!query.terms.isEmpty() && !query.matches(item, kind ? kind->caption : QString()))
            continue;
        auto *row = new QListWidgetItem(item.name, m_list);
        row->setToolTip(item.name);
        row->setData(ItemIdRole, item.id);
        row->setData(SourceIdRole, item.sourceId);
        row->setData(KindRole, item.kind);
        row->setData(ColourRole, item.colour.isValid() ? item.colour : (kind ? kind->colour : QColor()));
        row->setData(KindIconRole, kind ? kind->icon : QIcon());
        if (entry.thumbnailLoaded && !entry.thumbnail.isNull())
            row->setData(Qt::DecorationRole, entry.thumbnail);
        else
            lacksThumbnail = true;
        m_rowOfEntry.insert(i, row);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    if (lacksThumbnail && !m_thumbnailTimer->isActive())
        m_thumbnailTimer->start();
}

void LibraryPickerDialog::onActivated(QListWidgetItem *item)
{
    if (!item)
        return;
    m_selectedSourceId = item->data(SourceIdRole).toString();
    m_selectedItemId = item->data(ItemIdRole).toString();
    accept();
}

void LibraryPickerDialog::onAccept()
{
    onActivated(m_list->currentItem());
}

void LibraryPickerDialog::loadThumbnailBatch()
{
    int loads = 0;
    while (m_thumbnailCursor < m_entries.size()) {
        Entry &entry = m_entries[m_thumbnailCursor];
        if (!entry.thumbnailLoaded && entry.source) {
            entry.thumbnail = entry.source->thumbnail(entry.item.id, kLibraryPickerThumbnailSide);
            entry.thumbnailLoaded = true;
            ++loads;
            QListWidgetItem *row = m_rowOfEntry.value(m_thumbnailCursor);
            if (!entry.thumbnail.isNull() && row && row->data(Qt::DecorationRole).isNull())
                row->setData(Qt::DecorationRole, entry.thumbnail);
        }
        ++m_thumbnailCursor;
        if (m_thumbnailCursor >= m_entries.size())
            break;
        if (loads == kLibraryPickerThumbnailBatch)
            return;
    }
    m_thumbnailTimer->stop();
}

void LibraryPickerDialog::showTypeFilter(const QString &initialKind)
{
    if (!m_typeFilter) {
        m_typeFilter = new LibraryTypeFilter(this);
        m_typeFilter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        m_listRow->insertWidget(0, m_typeFilter, 0);
        connect(m_typeFilter, &LibraryTypeFilter::changed, this, &LibraryPickerDialog::populate);
        resize(std::max(width(), 680), height());
    }
    QStringList kinds;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!kinds.contains(entry.item.kind))
            kinds.append(entry.item.kind);
    }
    if (!initialKind.isEmpty() && !kinds.contains(initialKind))
        kinds.append(initialKind);
    m_typeFilter->setAvailableKinds(kinds);
    if (!initialKind.isEmpty())
        m_typeFilter->showOnly(initialKind);
    else
        populate();
}

} // namespace Vorn
