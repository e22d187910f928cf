#include "library/PickerPopupBase.h"

#include "library/LibrarySource.h"
#include "library/PickerRowDelegates.h"
#include "library/PickerSearch.h"
#include "ui/kit/SearchPopupChrome.h"
#include "ui/kit/ThemeManager.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Vorn {

namespace {

// Thumbnails fetched per pass of the event loop, and their largest side.
constexpr int kPickerPopupThumbnailBatch = 8;
constexpr int kPickerPopupThumbnailSide = 32;

} // namespace

PickerPopupBase::PickerPopupBase(const QString &title, const QString &placeholder, RowLayout rowLayout,
                                 QWidget *parent)
    : ThemedDialog(parent)
{
    setUpSearchPopupWindow(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    auto *header = new QLabel(title, this);
    header->setObjectName(QStringLiteral("vorn-section-header"));
    layout->addWidget(header);

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(placeholder);
    m_search->setClearButtonEnabled(true);
    m_search->installEventFilter(this);
    layout->addWidget(m_search);

    m_list = new QListWidget(this);
    if (rowLayout == RowLayout::TwoLines)
        m_list->setItemDelegate(new CatalogEntryDelegate(m_list));
    else
        m_list->setItemDelegate(new FixtureDelegate(m_list));
    setUpSearchPopupList(m_list);
    layout->addWidget(m_list);

    // The link keeps the accent of the theme it was made in.
    m_link = new QLabel(QStringLiteral("<a href=\"#\" style=\"color: %1;\">%2</a>")
                            .arg(ThemeManager::cssRgba(ThemeManager::instance()->palette.accent),
                                 tr("Browse in Library")),
                        this);
    m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_link->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_link, 0, Qt::AlignRight);
    connect(m_link, &QLabel::linkActivated, this, [this] {
        hide();
        Q_EMIT browseInLibraryRequested();
    });

    setMinimumWidth(52 * fontMetrics().averageCharWidth());

    m_thumbnailTimer = new QTimer(this);
    m_thumbnailTimer->setInterval(0);
    connect(m_thumbnailTimer, &QTimer::timeout, this, &PickerPopupBase::loadThumbnailBatch);

    connect(m_search, &QLineEdit::textChanged, this, &PickerPopupBase::refilter);
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { chooseRow(m_list->row(item)); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { chooseRow(m_list->row(item)); });
    connect(m_list, &QListWidget::entered, this, [this](const QModelIndex &index) {
        if (index.isValid())
            m_list->setCurrentRow(index.row());
    });
    applyStyle();
}

void PickerPopupBase::applyStyle()
{
    styleSearchPopup(m_search, m_list);
}

void PickerPopupBase::applyTheme()
{
    applyStyle();
    refilter();
}

void PickerPopupBase::showRows(const QList<Row> &rows, const QList<LibrarySource *> &sources, ItemChanges changes,
                               QWidget *anchor)
{
    m_sourcesById.clear();
    m_thumbnailTimer->stop();
    for (const QMetaObject::Connection &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    for (LibrarySource *source : sources) {
        if (!source || !source->requiresImport())
            continue;
        const QString sourceId = source->id();
        m_sourcesById.insert(sourceId, source);
        if (changes == ItemChanges::Follow) {
            m_sourceConnections.append(connect(source, &LibrarySource::itemChanged, this,
                                               [this, sourceId](const QString &id) { onSourceItemChanged(sourceId, id); }));
        }
    }
    m_rows = rows;
    m_search->clear();
    refilter();
    int rowHeight = m_list->sizeHintForRow(0);
    if (rowHeight < 1)
        rowHeight = m_list->fontMetrics().height() + 34;
    m_list->setFixedHeight(rowHeight * std::clamp(int(m_rows.size()), 1, 10) + 2 * m_list->frameWidth());
    adjustSize();
    placeSearchPopup(this, anchor);
    show();
    raise();
    activateWindow();
    m_search->setFocus(Qt::OtherFocusReason);
    m_nextThumbnail = 0;
    m_thumbnailTimer->start();
}

void PickerPopupBase::refilter()
{
    const QString query = m_search->text().trimmed();
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    const QStringList tokens = query.toLower().split(whitespace, Qt::SkipEmptyParts);
    QList<QPair<int, int>> kept; // score, entry index
    for (int i = 0; i < m_rows.size(); ++i) {
        const int score = pickerSearchScore(tokens, m_rows[i].name, m_rows[i].folder);
        if (score >= 0)
            kept.append({score, i});
    }
    if (kept.isEmpty() && !query.isEmpty()) {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (const std::optional<int> score = pickerFallbackScore(query, m_rows[i].name, m_rows[i].folder))
                kept.append({*score, i});
        }
    }
    std::sort(kept.begin(), kept.end(), [this](const QPair<int, int> &a, const QPair<int, int> &b) {
        if (a.first != b.first)
            return a.first > b.first;
        return QString::localeAwareCompare(m_rows[a.second].name, m_rows[b.second].name) < 0;
    });
    m_list->clear();
    m_rowByEntry.clear();
    for (const QPair<int, int> &pair : std::as_const(kept)) {
        const Row &row = m_rows[pair.second];
        auto *item = new QListWidgetItem(row.name, m_list);
        item->setData(kPickerEntryRole, pair.second);
        item->setData(kPickerFolderRole, row.folder);
        if (!row.folder.isEmpty())
            item->setToolTip(row.folder);
        if (row.thumbnailLoaded && !row.thumbnail.isNull())
            item->setData(Qt::DecorationRole, row.thumbnail);
        m_rowByEntry.insert(pair.second, item);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void PickerPopupBase::chooseRow(int row)
{
    QListWidgetItem *item = m_list->item(row);
    if (!item)
        return;
    const int entry = item->data(kPickerEntryRole).toInt();
    if (entry < 0 || entry >= m_rows.size())
        return;
    accept();
    rowChosen(entry);
}

void PickerPopupBase::moveSelection(int step)
{
    const int rows = m_list->count();
    if (rows == 0)
        return;
    m_list->setCurrentRow(std::clamp(std::max(m_list->currentRow(), 0) + step, 0, rows - 1));
}

bool PickerPopupBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_search || event->type() != QEvent::KeyPress)
        return ThemedDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: chooseRow(m_list->currentRow()); return true;
    case Qt::Key_Up: moveSelection(-1); return true;
    case Qt::Key_Down: moveSelection(1); return true;
    case Qt::Key_PageUp: moveSelection(-10); return true;
    case Qt::Key_PageDown: moveSelection(10); return true;
    default: return ThemedDialog::eventFilter(watched, event);
    }
}

void PickerPopupBase::paintEvent(QPaintEvent *)
{
    paintSearchPopupPanel(this);
}

void PickerPopupBase::showEvent(QShowEvent *event)
{
    ThemedDialog::showEvent(event);
    m_search->setFocus(Qt::OtherFocusReason);
    m_search->selectAll();
}

void PickerPopupBase::hideEvent(QHideEvent *event)
{
    m_thumbnailTimer->stop();
    ThemedDialog::hideEvent(event);
}

void PickerPopupBase::loadThumbnailBatch()
{
    int loads = 0;
    while (m_nextThumbnail < m_rows.size()) {
        Row &row = m_rows[m_nextThumbnail];
        LibrarySource *source = m_sourcesById.value(row.sourceId);
        if (!row.thumbnailLoaded && source) {
            row.thumbnail = source->thumbnail(row.itemId, kPickerPopupThumbnailSide);
            row.thumbnailLoaded = true;
            ++loads;
            QListWidgetItem *item = m_rowByEntry.value(m_nextThumbnail);
            if (!row.thumbnail.isNull() && item && item->data(Qt::DecorationRole).isNull())
                item->setData(Qt::DecorationRole, row.thumbnail);
        }
        ++m_nextThumbnail;
        if (loads == kPickerPopupThumbnailBatch)
            break;
    }
    if (m_nextThumbnail >= m_rows.size())
        m_thumbnailTimer->stop();
}

void PickerPopupBase::onSourceItemChanged(const QString &sourceId, const QString &itemId)
{
    LibrarySource *source = m_sourcesById.value(sourceId);
    if (!source)
        return;
    for (int i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        if (row.sourceId != sourceId || row.itemId != itemId)
            continue;
        const QPixmap thumbnail = source->thumbnail(itemId, kPickerPopupThumbnailSide);
        if (thumbnail.isNull())
            continue;
        row.thumbnail = thumbnail;
        row.thumbnailLoaded = true;
        if (QListWidgetItem *item = m_rowByEntry.value(i))
            item->setData(Qt::DecorationRole, thumbnail);
    }
}

} // namespace Vorn
