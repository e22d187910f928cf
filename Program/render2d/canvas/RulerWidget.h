#pragma once

#include <QPointer>
#include <QWidget>

namespace Vorn {

class Canvas2DView;

// RulerWidget: the ruler beside a canvas view: ticks and labels in the user's
// display unit following the camera, and, on a sheet, the place from which a
// guide is dragged into the view. Orientation 1 is the horizontal ruler above
// the view, any other value the vertical one to its left.
class RulerWidget : public QWidget
{
    Q_OBJECT

public:
    RulerWidget(int orientation, Canvas2DView *view, QWidget *parent = nullptr);

    int orientation = 1;
    QPointer<Canvas2DView> view;
    bool dragging = false;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Vorn
