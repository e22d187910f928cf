#pragma once

#include <QToolButton>

namespace Vorn {

// ToolButton: a checkable icon-only tool button the size of the style's large
// icons plus 8 pixels each way, coloured by the theme (again on every change).
class ToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ToolButton(QWidget *parent = nullptr);

private:
    void applyTheme();
};

} // namespace Vorn
