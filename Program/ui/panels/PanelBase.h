#pragma once

#include "ui/kit/DockWidget.h"

namespace Vorn {

// PanelBase: the base of every dock panel of the main window: a dock of the
// docking layer with its title; the panel's object name is its dock id.
class PanelBase : public DockWidget
{
    Q_OBJECT

public:
    explicit PanelBase(const QString &title, QWidget *parent = nullptr);
};

} // namespace Vorn
