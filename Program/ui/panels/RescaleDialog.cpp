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

namespace {

// A length typed in the display unit, in scene units; 0 when it is none.
double rescaleDialogLength(const QLineEdit *field)
{
    double value = 0.0;
    if (!SceneUnits::instance().parseLength(field->text().trimmed(), &value))
        return 0.0;
    return value;
}

} // namespace

RescaleDialog::RescaleDialog(double oldDistance, bool hasSelection, QWidget *parent)
    : ThemedDialog(parent)
{
    setWindowTitle(tr("Rescale"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    m_byDistance = new QRadioButton(tr("By reference distance"), this);
    m_byFactor = new QRadioButton(tr("By scale factor"), this);
    m_byDistance->setChecked(true);
    auto *method = new QButtonGroup(this);
    method->addButton(m_byDistance);
    method->addButton(m_byFactor);
    layout->addWidget(m_byDistance);

    auto *distances = new QFormLayout;
    m_oldDistance = new QLineEdit(this);
    m_newDistance = new QLineEdit(this);
    if (oldDistance > 0.0) {
        const QString shown = SceneUnits::instance().format(oldDistance);
        m_oldDistance->setText(shown);
        m_newDistance->setPlaceholderText(shown);
    } else {
        m_oldDistance->setPlaceholderText(tr("e.g. 1000 mm"));
        m_newDistance->setPlaceholderText(tr("e.g. 900 mm"));
    }
    distances->addRow(tr("Current distance"), m_oldDistance);
    distances->addRow(tr("Should be"), m_newDistance);
    layout->addLayout(distances);

    layout->addWidget(m_byFactor);
    m_factor = new QLineEdit(this);
    m_factor->setPlaceholderText(tr("e.g. 2 or 0.5"));
    layout->addWidget(m_factor);

    m_factorLabel = new QLabel(this);
    m_factorLabel->setObjectName(QStringLiteral("vorn-small-label"));
    layout->addWidget(m_factorLabel);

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

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_rescale = buttons->addButton(tr("Rescale"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    for (QLineEdit *field : {m_oldDistance, m_newDistance, m_factor})
        connect(field, &QLineEdit::textChanged, this, &RescaleDialog::refresh);
    connect(m_byDistance, &QRadioButton::toggled, this, &RescaleDialog::refresh);
    refresh();
}

double RescaleDialog::scaleFactor() const
{
    if (m_byFactor->isChecked()) {
        bool ok = false;
        const double factor = m_factor->text().trimmed().toDouble(&ok);
        return ok && std::isfinite(factor) && factor > 0.0 ? factor : 0.0;
    }
    const double oldLength = rescaleDialogLength(m_oldDistance);
    const double newLength = rescaleDialogLength(m_newDistance);
    if (oldLength <= 0.0 || newLength <= 0.0)
        return 0.0;
    const double factor = newLength / oldLength;
    return std::isfinite(factor) && factor > 0.0 ? factor : 0.0;
}

bool RescaleDialog::isEntireDocument() const
{
    return m_entireDocument->isChecked();
}

bool RescaleDialog::scaleTextSize() const
{
    return m_scaleText->isChecked();
}

void RescaleDialog::refresh()
{
    const bool byDistance = m_byDistance->isChecked();
    m_oldDistance->setEnabled(byDistance);
    m_newDistance->setEnabled(byDistance);
    m_factor->setEnabled(!byDistance);
    const double factor = scaleFactor();
    m_factorLabel->setText(factor > 0.0 ? QStringLiteral("\u00D7 %1").arg(factor, 0, 'g', 6) : QStringLiteral("\u2014"));
    m_rescale->setEnabled(factor > 0.0);
}

} // namespace Vorn
