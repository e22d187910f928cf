#include "ui/panels/PanelBase.h"

namespace Vorn {

PanelBase::PanelBase(const QString &title, QWidget *parent)
    : DockWidget(title, parent)
{
}

} // namespace Vorn
