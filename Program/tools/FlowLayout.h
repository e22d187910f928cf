#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

// FlowLayout: places its items left to right in rows, starting a new row when
// the next item would pass the right edge; each row is as high as its tallest
// item. It answers height-for-width, so a panel holding it grows and shrinks in
// height with its width. A negative spacing takes the spacing of the parent
// widget's style (or the parent layout's); without a parent it is -1.
class FlowLayout : public QLayout
{
public:
    FlowLayout(QWidget *parent, int margin, int horizontalSpacing, int verticalSpacing);
    FlowLayout(int margin, int horizontalSpacing, int verticalSpacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    int itemSpacing() const;
    int lineSpacing() const;

private:
    int defaultSpacing(QStyle::PixelMetric metric) const;
    int layoutRows(const QRect &rect, bool measureOnly) const;

    QList<QLayoutItem *> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
};
