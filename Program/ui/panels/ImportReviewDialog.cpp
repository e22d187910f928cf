#include "ui/panels/ImportReviewDialog.h"

#include "io/ImportReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace Vorn {

ImportReviewDialog::ImportReviewDialog(const QString &path, const ImportReport &report,
                                       const QList<ImportOption> &options, QWidget *parent)
    : ThemedDialog(parent)
{
    setWindowTitle(tr("Import"));
    setMinimumWidth(460);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    form->addRow(tr("File:"), new QLabel(QFileInfo(path).fileName(), this));
    if (!report.format.isEmpty())
        form->addRow(tr("Format:"), new QLabel(report.format, this));
    for (const ImportInfoRow &row : report.info)
        form->addRow(row.label + QLatin1Char(':'), new QLabel(row.value, this));
    if (!report.contents.isEmpty()) {
        QStringList parts;
        for (const ImportCountRow &row : report.contents) {
            QString text = QStringLiteral("%1 %2").arg(row.count).arg(row.label);
            if (row.skipped > 0)
                text += tr(" (%1 skipped)").arg(row.skipped);
            parts.append(text);
        }
        form->addRow(tr("Contents:"), new QLabel(parts.join(QStringLiteral("  \u00B7  ")), this));
    }
    for (const ImportOption &option : options) {
        if (!option.shown)
            continue;
        OptionRow row{option, nullptr, nullptr};
        if (option.kind != ImportOption::Choice) {
            row.check = new QCheckBox(option.label, this);
            row.check->setChecked(option.defaultChecked);
            if (!option.help.isEmpty())
                row.check->setToolTip(option.help);
            form->addRow(QString(), row.check);
        } else {
            row.combo = new QComboBox(this);
            const qsizetype n = std::min(option.choiceLabels.size(), option.choiceValues.size());
            for (qsizetype i = 0; i < n; ++i)
                row.combo->addItem(option.choiceLabels.at(i), option.choiceValues.at(i));
            if (option.defaultIndex >= 0 && option.defaultIndex < n)
                row.combo->setCurrentIndex(option.defaultIndex);
            if (!option.help.isEmpty())
                row.combo->setToolTip(option.help);
            form->addRow(option.label + QLatin1Char(':'), row.combo);
        }
        rows.append(row);
    }
    layout->addLayout(form);

    layout->addWidget(new QLabel(tr("Warnings:"), this));
    auto *warnings = new QPlainTextEdit(this);
    warnings->setReadOnly(true);
    warnings->setFixedHeight(100);
    warnings->setPlainText(report.warnings.isEmpty() ? tr("No warnings.")
                                                     : QStringList(report.warnings).join(QLatin1Char('\n')));
    layout->addWidget(warnings);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *import = buttons->addButton(tr("Import"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(import, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

ImportOptionValues ImportReviewDialog::optionValues() const
{
    ImportOptionValues values;
    for (const OptionRow &row : rows) {
        if (row.combo)
            values.insert(row.option.key, row.combo->currentData(Qt::UserRole));
        else if (row.check)
            values.insert(row.option.key, row.check->isChecked());
    }
    return values;
}

} // namespace Vorn
