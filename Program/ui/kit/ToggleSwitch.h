#pragma once

#include <QWidget>

#include <functional>

namespace Vorn {

// ToggleSwitch: a small painted on/off switch. A left click flips it and then
// tells onToggled; setChecked changes it silently.
class ToggleSwitch : public QWidget
{
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }

    std::function<void(bool checked)> onToggled;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_checked = false;
};

} // namespace Vorn
