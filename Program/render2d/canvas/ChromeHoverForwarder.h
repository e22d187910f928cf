#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace Vorn {

// ChromeHoverForwarder: keeps the canvas's hover feedback alive while the
// pointer passes over a widget floating above it: button-free mouse moves on
// the watched widgets are re-sent to the target as moves at the same screen
// point, unless the predicate takes them. The watched widgets still get their
// own events. Does not own the target.
class ChromeHoverForwarder : public QObject
{
    Q_OBJECT

public:
    ChromeHoverForwarder(QWidget *target, QObject *parent);
    ~ChromeHoverForwarder() override;

    std::function<bool(QPoint)> predicate;
    QPointer<QWidget> target;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace Vorn
