#include "ui/kit/ToolSearchPopup.h"

#include "ui/kit/SearchPopupChrome.h"
#include "ui/kit/ThemeManager.h"
#include "ui/kit/ThemedSvgIcon.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace Vorn {

namespace {

constexpr int kToolSearchEntryRole = Qt::UserRole;
constexpr int kToolSearchDetailRole = Qt::UserRole + 1;
constexpr int kToolSearchBadgesRole = Qt::UserRole + 2;

struct ToolSearchHooks
{
    ToolSearchPopup::ToolInfoProvider provider;
    ToolSearchPopup::ShowHelpCard showCard;
    std::function<void()> hideCard;
};

ToolSearchHooks &toolSearchHooks()
{
    static ToolSearchHooks hooks;
    return hooks;
}

void toolSearchHideCard()
{
    if (toolSearchHooks().hideCard)
        toolSearchHooks().hideCard();
}

// ToolSearchPopupResultDelegate: draws a result row (selection, icon in its
// frame, detail, mode badges, elided name).
class ToolSearchPopupResultDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const UiTheme::Palette &p = ThemeManager::instance()->palette;
        const QRect r = option.rect;
        const int x1 = r.left();
        const int y1 = r.top();
        const int x2 = r.right();
        const int y2 = r.bottom();
        const int w = r.width();
        const int h = r.height();
        const int cy = (y1 + y2) / 2;
        const bool selected = option.state & QStyle::State_Selected;
        const QFontMetrics &fm = option.fontMetrics;

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (selected) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(p.selectionBackground);
            painter->drawRoundedRect(QRect(x1 + 4, y1 + 1, w - 8, h - 2), 6, 6);
        }
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull()) {
            QColor frame = p.accent;
            frame.setAlpha(selected ? 115 : 75);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(frame, 1.3));
            painter->drawRoundedRect(QRect(x1 + 9, cy - 12, 24, 24), 5, 5);
            icon.paint(painter, QRect(x1 + 12, cy - 9, 18, 18), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
        }
        int reserved = 0;
        const QString detail = index.data(kToolSearchDetailRole).toString();
        if (!detail.isEmpty()) {
            const int d = fm.horizontalAdvance(detail);
            painter->setPen(p.panelTextMuted);
            painter->drawText(QRect(QPoint(x2 - d - 8, y1), QPoint(x2 - 9, y2)), Qt::AlignRight | Qt::AlignVCenter,
                              detail);
            reserved = d + 16;
        }
        const QVariantList badges = index.data(kToolSearchBadgesRole).toList();
        const int n = int(badges.size());
        if (n > 0) {
            int x = x2 - reserved - 17 * n - 5;
            for (const QVariant &badge : badges) {
                const QIcon badgeIcon = badge.value<QIcon>();
                if (!badgeIcon.isNull())
                    badgeIcon.paint(painter, QRect(x, cy - 7, 14, 14), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
                x += 17;
            }
            reserved += 17 * n - 3 + 16;
        }
        const QString name = fm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                           std::max(0, x2 - x1 - 52 - reserved));
        painter->setPen(selected ? p.iconColor : p.panelText);
        painter->drawText(QRect(QPoint(x1 + 44, y1), QPoint(x2, y2)), Qt::AlignLeft | Qt::AlignVCenter, name);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(0, std::max(option.fontMetrics.height(), 24) + 10);
    }
};

} // namespace

void ToolSearchPopup::setToolInfoProvider(ToolInfoProvider provider)
{
    toolSearchHooks().provider = std::move(provider);
}

void ToolSearchPopup::setHelpCardHooks(ShowHelpCard show, std::function<void()> hide)
{
    toolSearchHooks().showCard = std::move(show);
    toolSearchHooks().hideCard = std::move(hide);
}

ToolSearchPopup::ToolSearchPopup(QWidget *parent)
    : ThemedDialog(parent)
{
    setUpSearchPopupWindow(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("Search tools\u2026"));
    m_search->setClearButtonEnabled(true);
    m_search->installEventFilter(this);
    layout->addWidget(m_search);

    m_list = new QListWidget(this);
    m_list->setItemDelegate(new ToolSearchPopupResultDelegate(m_list));
    setUpSearchPopupList(m_list);
    layout->addWidget(m_list);

    setMinimumWidth(52 * fontMetrics().averageCharWidth());

    connect(m_search, &QLineEdit::textChanged, this, &ToolSearchPopup::rank);
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { chooseRow(m_list->row(item)); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { chooseRow(m_list->row(item)); });
    connect(m_list, &QListWidget::entered, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        m_list->setCurrentRow(index.row());
        showHelpCard(index.row());
    });
    applyStyle();
}

ToolSearchPopup::ToolInfo ToolSearchPopup::infoOf(Tool *tool) const
{
    if (!tool || !toolSearchHooks().provider)
        return {};
    return toolSearchHooks().provider(tool);
}

int ToolSearchPopup::score(const QString &query, const QString &candidate)
{
    if (query.isEmpty())
        return 0;
    if (candidate.isEmpty())
        return -1;
    const QString q = query.toLower();
    const QString c = candidate.toLower();
    const qsizetype at = c.indexOf(q);
    if (at >= 0)
        return at == 0 ? 3000 : int(2000 - at);
    int total = 0;
    qsizetype i = 0;
    qsizetype previous = -2;
    for (qsizetype pos = 0; pos < c.size() && i < q.size(); ++pos) {
        if (c.at(pos) != q.at(i))
            continue;
        total += 1 + (pos == previous + 1 ? 4 : 0);
        previous = pos;
        ++i;
    }
    return i == q.size() ? total : -1;
}

void ToolSearchPopup::rank()
{
    const QString query = m_search->text().trimmed();
    QList<ToolInfo> infos;
    infos.reserve(m_entries.size());
    for (const Entry &entry : std::as_const(m_entries))
        infos.append(infoOf(entry.tool));

    QList<QPair<int, int>> kept; // score, entry index
    for (int i = 0; i < m_entries.size(); ++i) {
        const int s = score(query, infos[i].text);
        if (s >= 0)
            kept.append({s, i});
    }
    std::sort(kept.begin(), kept.end(), [&infos](const QPair<int, int> &a, const QPair<int, int> &b) {
        if (a.first != b.first)
            return a.first > b.first;
        return QString::localeAwareCompare(infos[a.second].text, infos[b.second].text) < 0;
    });

    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    m_list->clear();
    for (const QPair<int, int> &pair : std::as_const(kept)) {
        const ToolInfo &info = infos[pair.second];
        auto *item = new QListWidgetItem(info.text, m_list);
        item->setData(kToolSearchEntryRole, pair.second);
        item->setData(kToolSearchDetailRole, m_entries[pair.second].detail);
        if (!info.iconPath.isEmpty())
            item->setData(Qt::DecorationRole, rowIcon(info.iconPath, p.iconColor, 32));
        const bool anyModeIcon = std::any_of(info.modeIconPaths.cbegin(), info.modeIconPaths.cend(),
                                             [](const QString &path) { return !path.isEmpty(); });
        if (info.modeIconPaths.size() > 1 && anyModeIcon) {
            QVariantList badges;
            for (const QString &path : info.modeIconPaths) {
                if (!path.isEmpty())
                    badges.append(QVariant::fromValue(rowIcon(path, p.panelTextMuted, 24)));
            }
            item->setData(kToolSearchBadgesRole, badges);
        }
    }
    toolSearchHideCard();
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    fitHeight();
}

QIcon ToolSearchPopup::rowIcon(const QString &path, const QColor &ink, int size)
{
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(path, ThemeManager::instance()->palette.name)
                            .arg(ink.rgba())
                            .arg(size);
    auto found = m_rowIcons.constFind(key);
    if (found == m_rowIcons.constEnd())
        found = m_rowIcons.insert(key, themedSvgIcon(path, ink, size));
    return *found;
}

void ToolSearchPopup::fitHeight()
{
    int rowHeight = m_list->sizeHintForRow(0);
    if (rowHeight < 1)
        rowHeight = m_list->fontMetrics().height() + 10;
    const int rows = std::clamp(m_list->count(), 1, 10);
    m_list->setFixedHeight(rowHeight * rows + 2 * m_list->frameWidth());
    adjustSize();
}

void ToolSearchPopup::popup(const QList<Entry> &entries, QWidget *anchor)
{
    m_entries = entries;
    m_search->blockSignals(true);
    m_search->clear();
    m_search->blockSignals(false);
    rank();
    placeSearchPopup(this, anchor);
    show();
    raise();
    activateWindow();
    m_search->setFocus(Qt::OtherFocusReason);
}

void ToolSearchPopup::chooseRow(int row)
{
    QListWidgetItem *item = m_list->item(row);
    if (!item)
        return;
    const int index = item->data(kToolSearchEntryRole).toInt();
    if (index < 0 || index >= m_entries.size())
        return;
    const Entry entry = m_entries[index];
    accept();
    emit toolChosen(entry.toolSet, entry.tool);
}

void ToolSearchPopup::moveTo(int row)
{
    m_list->setCurrentRow(row);
    showHelpCard(row);
}

void ToolSearchPopup::showHelpCard(int row)
{
    QListWidgetItem *item = m_list->item(row);
    const int index = item ? item->data(kToolSearchEntryRole).toInt() : -1;
    Tool *tool = index >= 0 && index < m_entries.size() ? m_entries[index].tool : nullptr;
    if (!tool) {
        toolSearchHideCard();
        return;
    }
    if (!toolSearchHooks().showCard)
        return;
    const ToolInfo info = infoOf(tool);
    const QRect rect =
        m_list->visualItemRect(item).translated(m_list->viewport()->mapToGlobal(QPoint(0, 0)));
    toolSearchHooks().showCard(window(), rect, info.iconPath, info.text, info.iconPath, info.toolTip,
                               info.modeIconPaths.size() > 1 ? info.modeIconPaths : QStringList());
}

bool ToolSearchPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int rows = m_list->count();
        const int current = std::max(m_list->currentRow(), 0);
        int target = -1;
        switch (key->key()) {
        case Qt::Key_Escape: reject(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: chooseRow(m_list->currentRow()); return true;
        case Qt::Key_Up: target = current - 1; break;
        case Qt::Key_Down: target = current + 1; break;
        case Qt::Key_PageUp: target = current - 10; break;
        case Qt::Key_PageDown: target = current + 10; break;
        default: return ThemedDialog::eventFilter(watched, event);
        }
        if (rows > 0)
            moveTo(std::clamp(target, 0, rows - 1));
        return true;
    }
    return ThemedDialog::eventFilter(watched, event);
}

void ToolSearchPopup::showEvent(QShowEvent *event)
{
    ThemedDialog::showEvent(event);
    m_search->setFocus(Qt::OtherFocusReason);
    m_search->selectAll();
}

void ToolSearchPopup::hideEvent(QHideEvent *event)
{
    toolSearchHideCard();
    ThemedDialog::hideEvent(event);
}

void ToolSearchPopup::paintEvent(QPaintEvent *)
{
    paintSearchPopupPanel(this);
}

void ToolSearchPopup::applyStyle()
{
    styleSearchPopup(m_search, m_list);
}

void ToolSearchPopup::applyTheme()
{
    applyStyle();
    rank();
}

} // namespace Vorn
