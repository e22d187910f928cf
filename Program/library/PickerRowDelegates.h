#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

class QFontMetrics;

namespace Vorn {

// The data roles of a picker popup's rows besides the name (display role) and
// the thumbnail (decoration role).
constexpr int kPickerEntryRole = Qt::UserRole + 100;  // index of the row's entry
constexpr int kPickerFolderRole = Qt::UserRole + 101; // the entry's folder path

// FixtureDelegate: one picker row: the selection as a rounded fill, a 32-pixel
// thumbnail square, the name elided on one line and the folder at the right
// in the secondary text colour. Stateless; colours follow the theme at every
// paint.
class FixtureDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // Paints the selection, the thumbnail and the folder (the painter's state
    // is the caller's to save); the width left for the name, which starts at
    // x + 48.
    int paintRowChrome(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintNameLines(QPainter *painter, const QStyleOptionViewItem &option, const QStringList &lines,
                        int available) const;
};

// CatalogEntryDelegate: the catalog picker's row, two text lines high, so a
// long name wraps onto a second line at a word break instead of losing its end.
class CatalogEntryDelegate : public FixtureDelegate
{
    Q_OBJECT

public:
    using FixtureDelegate::FixtureDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// catalogNameLines: the name laid out in the available width as one or two
// lines: words fill the first line greedily, the rest go to the second; the
// last line is elided at the right when it is too wide, the first of two
// never (a first word wider than the room is cut off at the edge instead).
QStringList catalogNameLines(const QString &name, const QFontMetrics &metrics, int available);

} // namespace Vorn
