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

    // sizeHint: never narrower than the minimum size. A window is first sized
    // to the height its word-wrapped text needs at the hinted width; a hint
    // below the minimum width would give it that height at a width it is
    // never shown at, and the surplus would open gaps in its layout.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The hook of theme changes; the base does nothing.
    virtual void applyTheme();

private slots:
    void handleThemeChanged();
};

} // namespace Vorn
