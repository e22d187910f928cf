#pragma once

#include <QWidget>

#include <array>

class QDoubleSpinBox;

namespace Vorn {

// Vec3Editor: edits a three-component vector (a position, a size, an offset)
// in three compact number fields with coloured x, y and z chips. changing
// reports every value change, edited every finished edit (Enter or focus
// loss), both with all three values; setValue reports neither.
class Vec3Editor : public QWidget
{
    Q_OBJECT

public:
    explicit Vec3Editor(QWidget *parent = nullptr);

    void setValue(double x, double y, double z);
    std::array<double, 3> value() const;
    void setSuffix(const QString &suffix);
    void setDecimals(int decimals);
    // Read-only fields take no focus; editable ones take the wheel focus.
    void setReadOnly(bool readOnly);

    QDoubleSpinBox *field(int axis) const { return m_fields[size_t(axis)]; }

signals:
    void edited(double x, double y, double z);
    void changing(double x, double y, double z);

private:
    std::array<QDoubleSpinBox *, 3> m_fields{};
    bool m_updating = false;
};

} // namespace Vorn
