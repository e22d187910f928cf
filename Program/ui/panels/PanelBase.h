#pragma once

#include "ui/kit/DockWidget.h"

class QVBoxLayout;

namespace Vorn {

// PanelBase: the base of every dock panel of the main window: a dock of the
// docking layer with its title; the panel's object name is its dock id
// ("panel-" and the title's letters and digits until a subclass renames it).
// A panel either sets its own widget or fills the body layout, which puts a
// frameless scroll area ("PanelBaseScroll") holding the body ("PanelBaseBody")
// into the dock.
class PanelBase : public DockWidget
{
    Q_OBJECT

public:
    explicit PanelBase(const QString &title, QWidget *parent = nullptr);

    // The text of the panel's help.
    virtual QString helpText() const;

protected:
    // The body's vertical layout (margins and spacing 0), made on first use.
    QVBoxLayout *bodyLayout();

private:
    QVBoxLayout *m_bodyLayout = nullptr;
};

} // namespace Vorn
