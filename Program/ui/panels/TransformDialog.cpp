#include "ui/panels/TransformDialog.h"

#include "scene/data/SceneUnits.h"
#include "ui/kit/Vec3Editor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace Vorn {

namespace {

QLabel *transformDialogLabel(const QString &text, const char *objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

} // namespace

TransformDialog::TransformDialog(int selectedCount, QWidget *parent)
    : ThemedDialog(parent)
{
    setWindowTitle(tr("Transform"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(transformDialogLabel(tr("Transform"), "vorn-section-header", this));

    auto *form = new QFormLayout;
    m_operation = new QComboBox(this);
    m_operation->addItems({tr("Translate"), tr("Rotate"), tr("Scale")});
    form->addRow(transformDialogLabel(tr("Operation"), "vorn-form-label", this), m_operation);

    auto *spaceRow = new QWidget(this);
    auto *spaceLayout = new QHBoxLayout(spaceRow);
    spaceLayout->setContentsMargins(0, 0, 0, 0);
    spaceLayout->setSpacing(4);
    m_space = new QComboBox(spaceRow);
    m_space->addItems({tr("World"), tr("Local")});
    m_space->setToolTip(tr("World: transform the selection as one group about a shared pivot.\n"
                           "Local: transform each object about its own origin."));
    spaceLayout->addWidget(m_space, 1);
    // The difference between the spaces, for whoever rests on the "?".
    auto *help = new QToolButton(spaceRow);
    help->setText(QStringLiteral("?"));
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize) + 4;
    help->setFixedSize(side, side);
    help->setCursor(Qt::PointingHandCursor);
    help->setFocusPolicy(Qt::NoFocus);
    help->setToolTip(tr("Local transforms each object about its own origin; World transforms the whole selection "
                        "as one group about a shared pivot."));
    spaceLayout->addWidget(help, 0);
    form->addRow(transformDialogLabel(tr("Apply"), "vorn-form-label", this), spaceRow);

    m_values = new Vec3Editor(this);
    form->addRow(transformDialogLabel(tr("Values"), "vorn-form-label", this), m_values);
    layout->addLayout(form);

    QLabel *count = transformDialogLabel(
        tr("Apply to %1 selected object%2.").arg(selectedCount).arg(selectedCount == 1 ? QString() : QStringLiteral("s")),
        "vorn-small-label", this);
    count->setWordWrap(true);
    layout->addWidget(count);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Apply"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_operation, &QComboBox::currentIndexChanged, this, &TransformDialog::updateForMode);
    updateForMode();
}

int TransformDialog::mode() const
{
    const int index = m_operation->currentIndex();
    return index == 1 || index == 2 ? index : 0;
}

bool TransformDialog::isWorld() const
{
    return m_space->currentIndex() != 1;
}

glm::dvec3 TransformDialog::values() const
{
    const std::array<double, 3> entered = m_values->value();
    if (mode() != 0)
        return {entered[0], entered[1], entered[2]};
    const SceneUnits &units = SceneUnits::instance();
    return {units.fromDisplay(entered[0]), units.fromDisplay(entered[1]), units.fromDisplay(entered[2])};
}

void TransformDialog::showEvent(QShowEvent *event)
{
    ThemedDialog::showEvent(event);
    m_values->setFocus(Qt::OtherFocusReason);
}

void TransformDialog::updateForMode()
{
    switch (m_operation->currentIndex()) {
    case 1:
        m_values->setDecimals(2);
        m_values->setSuffix(QStringLiteral(" \u00B0"));
        m_values->setValue(0, 0, 0);
        break;
    case 2:
        m_values->setDecimals(3);
        m_values->setSuffix(QString());
        m_values->setValue(1, 1, 1);
        break;
    default: {
        const int unit = SceneUnits::instance().unit();
        m_values->setDecimals(unit == SceneUnits::Millimetres ? 0 : 2);
        m_values->setSuffix(QLatin1Char(' ') + SceneUnits::unitAbbreviation(unit));
        m_values->setValue(0, 0, 0);
        break;
    }
    }
    setWindowTitle(tr("Transform \u2014 %1").arg(m_operation->currentText()));
}

} // namespace Vorn
