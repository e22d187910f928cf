#pragma once

#include <QAbstractButton>

namespace Vorn {

// CaptionButton: one of the frameless window's caption buttons (minimise,
// maximise, restore, close), painted in the theme's colours; the close button
// turns red under the mouse.
class CaptionButton : public QAbstractButton
{
public:
    enum Kind { Minimise = 0, Maximise = 1, Restore = 2, Close = 3 };

    CaptionButton(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Kind m_kind;
};

} // namespace Vorn
