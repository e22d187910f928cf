#pragma once

#include "ui/kit/ThemedDialog.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QComboBox;
class QRadioButton;
class QTreeWidget;

namespace Vorn {

// DeleteAssetDialog: what becomes of the placed instances of an asset that is
// being deleted: deleted with it, turned into groups, or replaced by another
// symbol of the document.
class DeleteAssetDialog : public ThemedDialog
{
    Q_OBJECT

public:
    enum Choice : int { DeleteInstances = 0, ConvertToGroups = 1, ReplaceInstances = 2 };
    struct Replacement
    {
        QString itemId;
        QString name;
    };

    DeleteAssetDialog(const QString &name, int instanceCount, const QList<Replacement> &replacements,
                      QWidget *parent = nullptr);

    Choice choice() const;
    // Empty when there is nothing to replace with.
    QString replacementId() const;

    QRadioButton *button(Choice which) const;
    QComboBox *replacementBox() const { return m_replacements; }

private:
    QRadioButton *m_delete = nullptr;
    QRadioButton *m_convert = nullptr;
    QRadioButton *m_replace = nullptr;
    QComboBox *m_replacements = nullptr;
};

// PurgeUnusedDialog: a tick list of the document's unused assets.
class PurgeUnusedDialog : public ThemedDialog
{
    Q_OBJECT

public:
    struct Candidate
    {
        QString itemId;
        QString name;
        QString kindCaption;
        QPixmap thumbnail;
    };

    PurgeUnusedDialog(const QList<Candidate> &candidates, QWidget *parent = nullptr);

    // The ids of the ticked rows, in row order.
    QStringList checkedIds() const;
    QTreeWidget *list() const { return m_tree; }

private:
    QTreeWidget *m_tree = nullptr;
};

} // namespace Vorn
