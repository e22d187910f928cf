#pragma once

#include <QWidget>

class QToolButton;

namespace Vorn {

// ModeSwitchWidget: the segmented "Design" | "Paperwork" switch of the main
// window's chrome. A click on the other segment emits modeSelected once;
// setMode shows a mode chosen by other means without a signal. Both segments
// are always equally wide.
class ModeSwitchWidget : public QWidget
{
    Q_OBJECT

public:
    enum Mode { Design = 0, Paperwork = 1 };
    Q_ENUM(Mode)

    explicit ModeSwitchWidget(QWidget *parent = nullptr);

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    QToolButton *designButton() const { return m_designButton; }
    QToolButton *paperworkButton() const { return m_paperworkButton; }

signals:
    void modeSelected(Vorn::ModeSwitchWidget::Mode mode);

private:
    void applyStyle();

    Mode m_mode = Design;
    QToolButton *m_designButton = nullptr;
    QToolButton *m_paperworkButton = nullptr;
};

} // namespace Vorn
