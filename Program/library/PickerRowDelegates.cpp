#include "library/PickerRowDelegates.h"

#include "ui/kit/ThemeManager.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace Vorn {

int FixtureDelegate::paintRowChrome(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    const QRect row = option.rect;
    const int x = row.x();
    const int y = row.y();
    const int r = x + row.width() - 1;
    const int b = y + row.height() - 1;
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_Selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(p.selectionBackground);
        painter->drawRoundedRect(QRectF(x + 4, y + 1, row.width() - 8, row.height() - 2), 6, 6);
    }
    const QVariant decoration = index.data(Qt::DecorationRole);
    const QPixmap thumbnail = decoration.canConvert<QPixmap>() ? decoration.value<QPixmap>() : QPixmap();
    if (!thumbnail.isNull()) {
        const int c = (y + b) / 2;
        const QRect square(x + 8, c - 16, 32, 32);
        painter->setClipRect(square);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(square, thumbnail);
        painter->setClipping(false);
    }
    int reserved = 0;
    const QString folder = index.data(kPickerFolderRole).toString();
    if (!folder.isEmpty()) {
        const int w = option.fontMetrics.horizontalAdvance(folder);
        painter->setFont(option.font);
        painter->setPen(p.panelTextMuted);
        painter->drawText(QRect(QPoint(r - 8 - w, y), QPoint(r - 9, b)), Qt::AlignRight | Qt::AlignVCenter, folder);
        reserved = w + 16;
    }
    return std::max(0, r - 8 - reserved - (x + 48));
}

void FixtureDelegate::paintNameLines(QPainter *painter, const QStyleOptionViewItem &option, const QStringList &lines,
                                     int available) const
{
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    const bool selected = option.state & QStyle::State_Selected;
    painter->setFont(option.font);
    painter->setPen(selected ? p.iconColor : p.panelText);
    const int h = option.fontMetrics.height();
    const int x = option.rect.x() + 48;
    int top = option.rect.y() + (option.rect.height() - int(lines.size()) * h) / 2;
    for (const QString &line : lines) {
        painter->drawText(QRect(x, top, available, h), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += h;
    }
}

void FixtureDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const int available = paintRowChrome(painter, option, index);
    paintNameLines(painter, option,
                   {option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, available)},
                   available);
    painter->restore();
}

QSize FixtureDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {0, std::max(option.fontMetrics.height(), 32) + 10};
}

void CatalogEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const int available = paintRowChrome(painter, option, index);
    paintNameLines(painter, option,
                   catalogNameLines(index.data(Qt::DisplayRole).toString(), option.fontMetrics, available), available);
    painter->restore();
}

QSize CatalogEntryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {0, std::max(2 * option.fontMetrics.height(), 32) + 10};
}

QStringList catalogNameLines(const QString &name, const QFontMetrics &metrics, int available)
{
    if (available <= 0 || name.isEmpty() || metrics.horizontalAdvance(name) <= available)
        return {name};
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {name};
    QStringList lines;
    QString line;
    for (int i = 0; i < words.size(); ++i) {
        const QString candidate = line.isEmpty() ? words[i] : line + u' ' + words[i];
        if (metrics.horizontalAdvance(candidate) > available && !line.isEmpty()) {
            lines = {line, words.mid(i).join(u' ')};
            break;
        }
        line = candidate;
    }
    if (lines.isEmpty())
        lines = {line};
    QString &last = lines.last();
    if (metrics.horizontalAdvance(last) > available)
        last = metrics.elidedText(last, Qt::ElideRight, available);
    return lines;
}

} // namespace Vorn
