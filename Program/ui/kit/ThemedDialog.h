#pragma once

#include <QDialog>

namespace Vorn {

// ThemedDialog: the base of the program's dialogs, tool windows and search
// popups. Paints its background in the theme's window colour and calls
// applyTheme() on every theme change, before the repaint, so that a subclass
// can rebuild its own style sheets and colours in one place.
class ThemedDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ThemedDialog(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The hook of theme changes; the base does nothing.
    virtual void applyTheme();

private slots:
    void handleThemeChanged();
};

} // namespace Vorn
