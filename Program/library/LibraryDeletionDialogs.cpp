#include "library/LibraryDeletionDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Vorn {

namespace {

QLabel *libraryDeletionDialogsLabel(const QString &text, const char *objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

} // namespace

DeleteAssetDialog::DeleteAssetDialog(const QString &name, int instanceCount, const QList<Replacement> &replacements,
                                     QWidget *parent)
    : ThemedDialog(parent)
{
    setWindowTitle(tr("Delete Asset"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(libraryDeletionDialogsLabel(tr("\"%1\" has %2 placed instance%3 in this document.")
                                                      .arg(name)
                                                      .arg(instanceCount)
                                                      .arg(instanceCount == 1 ? QString() : QStringLiteral("s")),
                                                  "vorn-section-header", this));
    layout->addWidget(libraryDeletionDialogsLabel(tr("What should happen to the placed instances?"), "vorn-form-label", this));
    m_delete = new QRadioButton(tr("Delete all instances"), this);
    m_delete->setToolTip(tr("Remove the definition and every placed instance."));
    m_convert = new QRadioButton(tr("Convert instances to groups"), this);
    m_convert->setToolTip(
        tr("Each instance becomes an independent group of plain geometry, keeping its position, rotation and scale."));
    m_replace = new QRadioButton(tr("Replace instances with another symbol:"), this);
    m_replacements = new QComboBox(this);
    for (const Replacement &entry : replacements)
        m_replacements->addItem(entry.name, entry.itemId);
    if (replacements.isEmpty()) {
        m_replace->setEnabled(false);
        m_replace->setToolTip(tr("No other symbols exist in this document."));
    }
    m_delete->setChecked(true);
    m_replacements->setEnabled(false);
    connect(m_replace, &QRadioButton::toggled, m_replacements, &QComboBox::setEnabled);
    layout->addWidget(m_delete);
    layout->addWidget(m_convert);
    layout->addWidget(m_replace);
    auto *indent = new QHBoxLayout;
    indent->setContentsMargins(24, 0, 0, 0);
    indent->addWidget(m_replacements, 1);
    layout->addLayout(indent);
    layout->addWidget(libraryDeletionDialogsLabel(tr("This is one undoable step."), "vorn-small-label", this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Delete"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

DeleteAssetDialog::Choice DeleteAssetDialog::choice() const
{
    if (m_convert->isChecked())
        return ConvertToGroups;
    if (m_replace->isChecked())
        return ReplaceInstances;
    return DeleteInstances;
}

QString DeleteAssetDialog::replacementId() const
{
    return m_replacements->currentData().toString();
}

QRadioButton *DeleteAssetDialog::button(Choice which) const
{
    return which == ConvertToGroups ? m_convert : which == ReplaceInstances ? m_replace : m_delete;
}

PurgeUnusedDialog::PurgeUnusedDialog(const QList<Candidate> &candidates, QWidget *parent)
    : ThemedDialog(parent)
{
    setWindowTitle(tr("Purge Unused Assets"));
    setModal(true);
    resize(460, 400);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    const int count = int(candidates.size());
    layout->addWidget(libraryDeletionDialogsLabel(tr("%1 unused asset%2 found. Untick anything you want to keep.")
                                                      .arg(count)
                                                      .arg(count == 1 ? QString() : QStringLiteral("s")),
                                                  "vorn-section-header", this));
    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({tr("Asset"), tr("Type")});
    m_tree->setRootIsDecorated(false);
    m_tree->setIconSize(QSize(24, 24));
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    for (const Candidate &candidate : candidates) {
        auto *row = new QTreeWidgetItem(m_tree, {candidate.name, candidate.kindCaption});
        if (!candidate.thumbnail.isNull())
            row->setIcon(0, QIcon(candidate.thumbnail));
        row->setData(0, Qt::UserRole + 1, candidate.itemId);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Checked);
    }
    layout->addWidget(m_tree, 1);
    auto *note = libraryDeletionDialogsLabel(tr("Purging symbols is one undoable step; purging textures cannot be undone."),
                                             "vorn-small-label", this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Purge"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QStringList PurgeUnusedDialog::checkedIds() const
{
    QStringList ids;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_tree->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            ids.append(row->data(0, Qt::UserRole + 1).toString());
    }
    return ids;
}

} // namespace Vorn
