#include "ui/panels/RescaleDialog.h"

#include "scene/data/SceneUnits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace Vorn {

RescaleDialog::RescaleDialog(double oldDistance, bool hasSelection, QWidget *parent)
    : ThemedDialog(parent)
{
    setWindowTitle(tr("Rescale"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    m_byReference = new QRadioButton(tr("By reference distance"), this);
    m_byFactor = new QRadioButton(tr("By scale factor"), this);
    m_byReference->setChecked(true);
    auto *method = new QButtonGroup(this);
    method->addButton(m_byReference);
    method->addButton(m_byFactor);
    layout->addWidget(m_byReference);
    layout->addWidget(m_byFactor);

    auto *fields = new QFormLayout;
    m_oldDistance = new QLineEdit(this);
    m_oldDistance->setPlaceholderText(tr("e.g. 1000 mm"));
    m_newDistance = new QLineEdit(this);
    m_newDistance->setPlaceholderText(tr("e.g. 900 mm"));
    if (oldDistance > 0.0 && std::isfinite(oldDistance)) {
        const QString shown = SceneUnits::instance().format(oldDistance);
        m_oldDistance->setText(shown);
        m_newDistance->setPlaceholderText(shown);
    }
    m_factorEdit = new QLineEdit(this);
    m_factorEdit->setPlaceholderText(tr("e.g. 2 or 0.5"));
    m_oldLabel = new QLabel(tr("Old distance:"), this);
    m_newLabel = new QLabel(tr("New distance:"), this);
    m_factorLabel = new QLabel(tr("Scale factor:"), this);
    fields->addRow(m_oldLabel, m_oldDistance);
    fields->addRow(m_newLabel, m_newDistance);
    fields->addRow(m_factorLabel, m_factorEdit);
    layout->addLayout(fields);

    m_factorReadout = new QLabel(this);
    m_factorReadout->setObjectName(QStringLiteral("vorn-small-label"));
    layout->addWidget(m_factorReadout);

    m_entireDocument = new QRadioButton(tr("Entire document"), this);
    m_selectionOnly = new QRadioButton(tr("Selected objects only"), this);
    m_entireDocument->setChecked(true);
    auto *scope = new QButtonGroup(this);
    scope->addButton(m_entireDocument);
    scope->addButton(m_selectionOnly);
    if (!hasSelection) {
        m_selectionOnly->setEnabled(false);
        m_selectionOnly->setToolTip(tr("Nothing is selected."));
    }
    layout->addWidget(m_entireDocument);
    layout->addWidget(m_selectionOnly);

    m_scaleText = new QCheckBox(tr("Scale text size"), this);
    m_scaleText->setChecked(true);
    m_scaleText->setToolTip(
        tr("On: text scales with everything else.\nOff: text positions rescale but their size is preserved."));
    layout->addWidget(m_scaleText);

    auto *buttons = new QDialogButtonBox(this);
    m_rescale = buttons->addButton(tr("Rescale"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (QLineEdit *edit : {m_oldDistance, m_newDistance, m_factorEdit})
        connect(edit, &QLineEdit::textChanged, this, &RescaleDialog::updateFactor);
    connect(m_byReference, &QRadioButton::toggled, this, &RescaleDialog::updateFactor);
    updateFactor();
}

std::optional<double> RescaleDialog::factor() const
{
    double f = 0.0;
    if (m_byReference->isChecked()) {
        double oldLength = 0.0;
        double newLength = 0.0;
        if (!SceneUnits::instance().parseLength(m_oldDistance->text(), &oldLength)
            || !SceneUnits::instance().parseLength(m_newDistance->text(), &newLength) || !(oldLength > 0.0)
            || !(newLength > 0.0))
            return std::nullopt;
        f = newLength / oldLength;
    } else {
        bool ok = false;
        f = m_factorEdit->text().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (!std::isfinite(f) || !(f > 0.0))
        return std::nullopt;
    return f;
}

bool RescaleDialog::isEntireDocument() const
{
    return m_entireDocument->isChecked();
}

bool RescaleDialog::scaleTextSize() const
{
    return m_scaleText->isChecked();
}

void RescaleDialog::updateFactor()
{
    const bool byReference = m_byReference->isChecked();
    for (QWidget *widget : {static_cast<QWidget *>(m_oldLabel), static_cast<QWidget *>(m_oldDistance),
                            static_cast<QWidget *>(m_newLabel), static_cast<QWidget *>(m_newDistance)})
        widget->setVisible(byReference);
    m_factorLabel->setVisible(!byReference);
    m_factorEdit->setVisible(!byReference);
    const std::optional<double> f = factor();
    m_factorReadout->setText(f ? QStringLiteral("\u00d7 %1").arg(QString::number(*f, 'g', 6)) : QStringLiteral("\u2014"));
    m_rescale->setEnabled(f.has_value());
}

} // namespace Vorn
