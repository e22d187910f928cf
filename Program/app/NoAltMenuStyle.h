#pragma once

#include <QProxyStyle>

namespace Vorn {

// NoAltMenuStyle: the application style over the platform's own, except that
// pressing and releasing Alt alone never moves the keyboard focus to the menu
// bar (Alt is a drawing modifier here).
class NoAltMenuStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

} // namespace Vorn
