#include "library/NewFolderDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace Vorn {

NewFolderDialog::NewFolderDialog(const QString &parentPath, const QStringList &existingNames, QWidget *parent)
    : ThemedDialog(parent)
    , m_parentPath(parentPath)
    , m_existingNames(existingNames)
{
    setWindowTitle(tr("Create Folder"));
    setModal(true);
    auto *location = new QLabel(tr("Create in: %1").arg(parentPath.isEmpty() ? tr("Library root") : parentPath), this);
    location->setObjectName(QStringLiteral("vorn-small-label"));
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(tr("Folder name"));
    auto *form = new QFormLayout;
    form->setContentsMargins(12, 12, 12, 4);
    form->setSpacing(8);
    form->addRow(tr("Name:"), m_field);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &NewFolderDialog::onAccepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(location);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void NewFolderDialog::onAccepted()
{
    const QString name = m_field->text().trimmed();
    if (name.isEmpty()) {
        refuse(tr("Name Required"), tr("Please enter a name for the folder."), false);
        return;
    }
    if (name.contains(QLatin1Char('/'))) {
        refuse(tr("Invalid Name"), tr("A folder name cannot contain '/'."), true);
        return;
    }
    for (const QString &existing : m_existingNames) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            refuse(tr("Name Already In Use"), tr("A folder named \"%1\" already exists here.").arg(name), true);
            return;
        }
    }
    m_name = name;
    accept();
}

void NewFolderDialog::showEvent(QShowEvent *event)
{
    ThemedDialog::showEvent(event);
    m_field->setFocus();
    m_field->selectAll();
}

void NewFolderDialog::refuse(const QString &title, const QString &text, bool selectText)
{
    QMessageBox::warning(this, title, text, QMessageBox::Ok);
    m_field->setFocus();
    if (selectText)
        m_field->selectAll();
}

} // namespace Vorn
