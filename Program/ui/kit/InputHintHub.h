#pragma once

#include "ui/kit/InputHint.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace Vorn {

// InputHintHub: the one receiver of the key and mouse hints that the current
// source (a view, with its active tool's hints inside its list) publishes. It
// watches the modifier keys and marks the hints whose modifiers are held, and
// announces every new list with hintsChanged; the main window's hint bar draws
// it. The source is held weakly: a destroyed source simply stops counting.
// GUI thread only.
class InputHintHub : public QObject
{
    Q_OBJECT

public:
    // Created on the first call; installs itself as the application's event
    // filter when an application object exists by then.
    static InputHintHub *instance();

    void publish(QObject *source, const InputHints &hints);
    // Withdraws the hints, but only those of the current source.
    void clearSource(QWidget *source);

    InputHints currentHints() const { return m_current; }

signals:
    void hintsChanged(Vorn::InputHints hints);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InputHintHub();
    void recompute(bool force);

    QPointer<QObject> m_source;
    bool m_hasSource = false;
    InputHints m_published;
    InputHints m_current;
    int m_heldModifiers = 0;
};

} // namespace Vorn
