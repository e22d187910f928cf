#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Vorn {

// Where the program keeps its own files: untitled documents, templates, the
// example project and copies of templates in the user's Documents folder.

// How this platform's file system compares names: paths that differ only in
// letter case are one file on Windows and macOS, two files elsewhere.
Qt::CaseSensitivity pathCaseSensitivity();

// "Untitled yyyy-MM-dd HH.mm.ss".
QString untitledDocumentName(const QDateTime &when);
// <generic data folder>/Vorn Mirlow/Untitled (not created).
QString untitledDocumentsDir();
// The folder above the old one: <application configuration folder>/Untitled.
QString legacyUntitledDocumentsDir();
// Creates the untitled folder; the folder + "/" + name + ".VORN".
QString untitledDocumentPath(const QString &name);

// The "templates" folder beside the executable, and "Example.VORN" in it.
QString templatesDir();
QString exampleProjectPath();
// The templates (*.VORN, by name ignoring case), the example project last.
QStringList listTemplates();
// The file name without its folder and without the text from its last dot.
QString templateDisplayName(const QString &templatePath);
// Copies a template into "Vorn Mirlow" in the user's Documents folder and makes
// the copy writable. With keepName an earlier copy of the same name is reused
// (never overwritten); otherwise the copy gets a date stamp and a free number.
// Empty on any failure.
QString copyTemplateToDocuments(const QString &templatePath, bool keepName);

// "Beta/exampleShown" in the default settings store.
bool exampleProjectShown();
void markExampleProjectShown();

} // namespace Vorn
