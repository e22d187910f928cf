#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace Vorn {

// openFileName / saveFileName: the program's file dialogs for choosing one
// file to open or a name to save under. They behave as QFileDialog's static
// functions do (the platform's own dialog where there is one; an empty text
// when cancelled; a directory that names a file preselects it). Where Qt's
// own dialog is shown, it is fitted first (fitFileDialog).
QString openFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter);
// confirmOverwrite false: an existing file is taken without asking (for
// exports that add to what the file holds).
QString saveFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter,
                     bool confirmOverwrite = true);
// existingDirectory: the program's dialog for choosing a folder (folders
// only); an empty text when cancelled.
QString existingDirectory(QWidget *parent, const QString &caption, const QString &directory);

// fitFileDialog: makes Qt's own file dialog show its Detail view whole: the
// size, type and date columns always as wide as their contents, the name
// column the rest, and the dialog wide and tall enough for names of some
// forty characters beside them (within the screen). Qt's defaults cut every
// column ("395…KiB", "pla…ent"). Does nothing to a platform dialog.
void fitFileDialog(QFileDialog &dialog);

} // namespace Vorn
