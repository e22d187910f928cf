#include "library/LibraryItemDelegate.h"

#include "library/LibraryItemRoles.h"
#include "ui/kit/ThemeManager.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

const QColor kLibraryItemDelegateBandGrey(0x78, 0x78, 0x78);

double libraryItemDelegateLinear(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Light text on dark bands, dark text on light ones.
QColor libraryItemDelegateBandText(const QColor &band)
{
    const double luminance = 0.2126 * libraryItemDelegateLinear(band.red())
                             + 0.7152 * libraryItemDelegateLinear(band.green())
                             + 0.0722 * libraryItemDelegateLinear(band.blue());
    return luminance < 0.18 ? QColor(0xff, 0xff, 0xff) : QColor(0x1a, 0x1a, 0x1a);
}

QPixmap libraryItemDelegatePixmap(const QVariant &value)
{
    return value.canConvert<QPixmap>() ? value.value<QPixmap>() : QPixmap();
}

// A drawn folder: a back panel with a tab, up to three preview cards fanned
// out of it, and the front panel over their lower part.
void libraryItemDelegateFolder(QPainter *painter, const QRectF &square, const QColor &colour,
                               const QList<QPixmap> &previews)
{
    const double s = square.width();
    const QRectF back(square.left(), square.top() + s * 0.18, s, s * 0.7);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(back.left(), back.top() - s * 0.08, s * 0.4, s * 0.16), 3, 3);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour.darker(125));
    painter->drawPath(tab);
    painter->drawRoundedRect(back, 4, 4);
    const int count = int(std::min<qsizetype>(previews.size(), 3));
    for (int i = 0; i < count; ++i) {
        const double w = s * 0.42;
        const QRectF card(back.left() + s * 0.08 + i * s * 0.16, back.top() - s * 0.04 + i * s * 0.03, w, w);
        painter->setBrush(QColor(0xf6, 0xf7, 0xf9));
        painter->setPen(QPen(QColor(0, 0, 0, 60), 1));
        painter->drawRoundedRect(card, 2, 2);
        const QPixmap scaled = previews.at(i).scaled(card.size().toSize() - QSize(4, 4), Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation);
        painter->drawPixmap(QPointF(card.center().x() - scaled.width() / 2.0, card.center().y() - scaled.height() / 2.0),
                            scaled);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawRoundedRect(QRectF(back.left(), back.top() + back.height() * 0.35, s, back.height() * 0.65), 4, 4);
}

} // namespace

LibraryItemDelegate::LibraryItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void LibraryItemDelegate::setTileSize(int size)
{
    m_tileSize = std::clamp(size, 32, 256);
}

QSize LibraryItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    if (m_viewMode == List) {
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        return view ? QSize(std::max(200, view->viewport()->width() - 4), 28) : QSize(200, 28);
    }
    return {m_tileSize + 28, m_tileSize + 46};
}

void LibraryItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_viewMode == List)
        paintRow(painter, option, index);
    else
        paintTile(painter, option, index);
    painter->restore();
}

void LibraryItemDelegate::paintTile(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const UiTheme::Palette &theme = ThemeManager::instance()->palette;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    const bool folder = index.data(FolderTileRole).toBool();
    const bool request = index.data(RequestTileRole).toBool();
    const QString name = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics = option.fontMetrics;
    const int h = metrics.height();
    const QRect rect = option.rect;
    const int available = std::max(1, rect.width() - 16);

    int band = std::max(18, h + 6);
    bool wrapped = false;
    if (!folder && (request || metrics.horizontalAdvance(name) > available)) {
        const QRect box = metrics.boundingRect(QRect(0, 0, available, 3 * h), Qt::AlignCenter | Qt::TextWordWrap, name);
        const int lines = std::clamp(int(std::ceil(double(box.height()) / h)), 1, 3);
        band = std::max(band, lines * h + 6);
        wrapped = true;
    }
    const QRect inner = rect.adjusted(3, 3, -3, -3);
    const QRect bandRect(inner.left(), inner.bottom() - band + 1, inner.width(), band);
    const QRect picture(inner.left(), inner.top(), inner.width(), inner.height() - band);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(inner), 6, 6);

    painter->save();
    painter->setClipPath(clip);
    const QColor area = request ? theme.windowBackground.darker(hovered ? 118 : 130) : theme.windowBackground.darker(130);
    painter->fillRect(picture, area);
    if (!folder && !request) {
        const QColor light = area.lighter(112);
        for (int y = picture.top(), r = 0; y <= picture.bottom(); y += 8, ++r) {
            for (int x = picture.left(), c = 0; x <= picture.right(); x += 8, ++c) {
                if ((c + r) % 2 == 1)
                    painter->fillRect(QRect(x, y, 8, 8).intersected(picture), light);
            }
        }
    }
    QColor bandColour = request ? theme.accent : index.data(ColourRole).value<QColor>();
    if (!bandColour.isValid())
        bandColour = kLibraryItemDelegateBandGrey;
    if (selected)
        bandColour = bandColour.lighter(125);
    else if (hovered)
        bandColour = bandColour.lighter(110);
    painter->fillRect(bandRect, bandColour);
    painter->restore();

    painter->setBrush(Qt::NoBrush);
    if (request) {
        QPen dashed(hovered ? theme.accent : theme.borderColor, 1.5, Qt::DashLine);
        painter->setPen(dashed);
        painter->drawRoundedRect(QRectF(inner).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
        const QPointF centre = QRectF(picture).center();
        const double arm = std::min(picture.width(), picture.height()) * 0.18;
        painter->setPen(QPen(theme.accent, 2, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
        painter->drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
    } else if (selected) {
        painter->setPen(QPen(theme.accent, 2));
        painter->drawRoundedRect(QRectF(inner), 6, 6);
    } else if (hovered) {
        painter->setPen(QPen(theme.borderColor, 1));
        painter->drawRoundedRect(QRectF(inner), 6, 6);
    }
    if (index.data(DropHighlightRole).toBool()) {
        QColor wash = theme.accent;
        wash.setAlpha(48);
        painter->setBrush(wash);
        painter->setPen(QPen(theme.accent, 2));
        painter->drawRoundedRect(QRectF(inner), 6, 6);
    }

    if (!request) {
        int side = std::min({m_tileSize, rect.width() - 16, picture.height() - 12});
        if (side <= 16)
            side = 16;
        const int cx = (picture.left() + picture.right()) / 2;
        const int cy = (picture.top() + picture.bottom()) / 2;
        const QRect square(cx - side / 2, cy - side / 2, side, side);
        if (folder) {
            QColor colour = index.data(FolderColourRole).value<QColor>();
            if (!colour.isValid())
                colour = theme.accent;
            QList<QPixmap> previews;
            for (const QVariant &value : index.data(FolderPreviewsRole).toList()) {
                const QPixmap pixmap = libraryItemDelegatePixmap(value);
                if (!pixmap.isNull())
                    previews.append(pixmap);
            }
            libraryItemDelegateFolder(painter, QRectF(square), colour, previews);
        } else {
            const QPixmap thumbnail = libraryItemDelegatePixmap(index.data(Qt::DecorationRole));
            if (!thumbnail.isNull()) {
                const QPixmap scaled = thumbnail.scaled(square.size() * thumbnail.devicePixelRatio(), Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation);
                const QSizeF shown = QSizeF(scaled.size()) / thumbnail.devicePixelRatio();
                painter->drawPixmap(QRectF(QPointF(square.center()) - QPointF(shown.width() / 2, shown.height() / 2), shown),
                                    scaled, QRectF(scaled.rect()));
            } else {
                painter->setPen(QPen(theme.borderColor, 1));
                painter->drawRoundedRect(QRectF(square), 4, 4);
            }
            const uint uses = index.data(UseCountRole).toUInt();
            if (uses > 0) {
                QFont font = option.font;
                font.setWeight(QFont::Bold);
                font.setPointSizeF(font.pointSizeF() * 0.85);
                painter->setFont(font);
                const QFontMetrics badgeMetrics(font);
                const QString text = uses > 999 ? QStringLiteral("999+") : QString::number(uses);
                const int b = badgeMetrics.height();
                const int a = badgeMetrics.horizontalAdvance(text);
                const int width = a + 8 >= b + 2 ? a + 8 : b + 2;
                const QRectF badge(square.left() - 2, square.top() - 2, width, b + 2);
                painter->setPen(Qt::NoPen);
                painter->setBrush(theme.accent);
                painter->drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
                painter->setPen(theme.iconColor);
                painter->drawText(badge, Qt::AlignCenter, text);
                painter->setFont(option.font);
            }
            const QIcon icon = index.data(KindIconRole).value<QIcon>();
            if (!icon.isNull())
                icon.paint(painter, QRect(square.left(), square.bottom() + 2 - 14, 14, 14), Qt::AlignCenter);
        }
    }

    const QRect textRect = bandRect.adjusted(5, 0, -5, 0);
    painter->setPen(libraryItemDelegateBandText(bandColour));
    if (wrapped)
        painter->drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, name);
    else
        painter->drawText(textRect, Qt::AlignCenter, metrics.elidedText(name, Qt::ElideRight, textRect.width()));
}

void LibraryItemDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const UiTheme::Palette &theme = ThemeManager::instance()->palette;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    const QRectF row = QRectF(option.rect).adjusted(1, 1, -1, -1);
    if (selected || hovered) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(selected ? theme.selectionBackground : theme.hoverTint);
        painter->drawRoundedRect(row, 4, 4);
    }
    if (index.data(DropHighlightRole).toBool()) {
        QColor wash = theme.accent;
        wash.setAlpha(48);
        painter->setBrush(wash);
        painter->setPen(QPen(theme.accent, 2));
        painter->drawRoundedRect(row, 4, 4);
    }
    const int side = option.rect.height() - 6;
    const QRect square(option.rect.left() + 6, option.rect.top() + 3, side, side);
    if (index.data(FolderTileRole).toBool()) {
        QColor colour = index.data(FolderColourRole).value<QColor>();
        libraryItemDelegateFolder(painter, QRectF(square), colour.isValid() ? colour : theme.accent, {});
    } else {
        const QPixmap thumbnail = libraryItemDelegatePixmap(index.data(Qt::DecorationRole));
        if (!thumbnail.isNull()) {
            painter->drawPixmap(square, thumbnail.scaled(square.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        } else {
            const QColor chip = index.data(ColourRole).value<QColor>();
            painter->setPen(Qt::NoPen);
            painter->setBrush(chip.isValid() ? chip : kLibraryItemDelegateBandGrey);
            painter->drawRoundedRect(QRectF(square).adjusted(4, 4, -4, -4), 2, 2);
        }
    }
    painter->setPen(theme.iconColor);
    const QRect text(square.right() + 8, option.rect.top(), option.rect.right() - square.right() - 50, option.rect.height());
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    const uint uses = index.data(UseCountRole).toUInt();
    if (uses > 0) {
        painter->setPen(theme.panelTextMuted);
        painter->drawText(option.rect.adjusted(0, 0, -8, 0), Qt::AlignVCenter | Qt::AlignRight,
                          uses > 999 ? QStringLiteral("999+") : QString::number(uses));
    }
}

} // namespace Vorn
