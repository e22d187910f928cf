#include "ui/kit/Vec3Editor.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>

namespace Vorn {

Vec3Editor::Vec3Editor(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const QColor axisColours[] = {QColor(180, 60, 60), QColor(60, 170, 60), QColor(60, 60, 200)};
    for (int axis = 0; axis < 3; ++axis) {
        auto *holder = new QWidget(this);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *chip = new QLabel(holder);
        chip->setFixedWidth(holder->fontMetrics().averageCharWidth());
        chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px 0 0 2px;").arg(axisColours[axis].name()));
        row->addWidget(chip);
        auto *field = new QDoubleSpinBox(holder);
        field->setDecimals(2);
        field->setRange(-1000000000.0, 1000000000.0);
        field->setSingleStep(1.0);
        field->setButtonSymbols(QAbstractSpinBox::NoButtons);
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        field->setStyleSheet(
            QStringLiteral("QDoubleSpinBox { border-radius: 0 2px 2px 0; border-left: none; padding: 1px 2px; }"));
        row->addWidget(field);
        layout->addWidget(holder);
        m_fields[size_t(axis)] = field;
        connect(field, &QAbstractSpinBox::editingFinished, this, [this] {
            if (m_updating)
                return;
            const auto v = value();
            emit edited(v[0], v[1], v[2]);
        });
        connect(field, &QDoubleSpinBox::valueChanged, this, [this](double) {
            if (m_updating)
                return;
            const auto v = value();
            emit changing(v[0], v[1], v[2]);
        });
    }
}

void Vec3Editor::setValue(double x, double y, double z)
{
    m_updating = true;
    const double values[] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        QDoubleSpinBox *field = m_fields[size_t(axis)];
        const bool blocked = field->blockSignals(true);
        field->setValue(values[axis]);
        field->blockSignals(blocked);
    }
    m_updating = false;
}

std::array<double, 3> Vec3Editor::value() const
{
    return {m_fields[0]->value(), m_fields[1]->value(), m_fields[2]->value()};
}

void Vec3Editor::setSuffix(const QString &suffix)
{
    for (QDoubleSpinBox *field : m_fields)
        field->setSuffix(suffix);
}

void Vec3Editor::setDecimals(int decimals)
{
    for (QDoubleSpinBox *field : m_fields)
        field->setDecimals(decimals);
}

void Vec3Editor::setReadOnly(bool readOnly)
{
    for (QDoubleSpinBox *field : m_fields) {
        field->setReadOnly(readOnly);
        field->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::WheelFocus);
    }
}

} // namespace Vorn
