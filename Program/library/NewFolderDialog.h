#pragma once

#include "ui/kit/ThemedDialog.h"

#include <QString>
#include <QStringList>

class QLineEdit;

namespace Vorn {

// NewFolderDialog: asks for the name of a new library folder inside a parent
// folder and accepts only a name that is not empty, holds no '/' and does not
// repeat (ignoring case) a folder already there. It never touches a source:
// the caller creates the folder from folderName() after an accepted run.
class NewFolderDialog : public ThemedDialog
{
    Q_OBJECT

public:
    NewFolderDialog(const QString &parentPath, const QStringList &existingNames, QWidget *parent = nullptr);

    // The accepted name, trimmed; empty until the dialog accepts.
    QString folderName() const { return m_name.trimmed(); }
    QLineEdit *nameField() const { return m_field; }

public Q_SLOTS:
    void onAccepted();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refuse(const QString &title, const QString &text, bool selectText);

    QString m_parentPath;
    QStringList m_existingNames;
    QString m_name;
    QLineEdit *m_field = nullptr;
};

} // namespace Vorn
