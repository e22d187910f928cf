#pragma once

#include <QList>
#include <QString>

namespace Vorn {

// ImportInfoRow: one text row of what a read found ("Units", "Layers", ...).
struct ImportInfoRow
{
    QString label;
    QString value;
};

// ImportCountRow: how many of one kind of thing an import will create, and how
// many of them it leaves out.
struct ImportCountRow
{
    QString label;
    int count = 0;
    int skipped = 0;
};

// ImportReport: what the read step of an importer found in a file, before
// anything reaches the document. A plain value: it is built on a pool thread,
// copied to the GUI thread and may be amended there before the review.
struct ImportReport
{
    // The file was read and holds something to import; only then do review
    // and apply follow.
    bool ok = false;
    // The message for the user when `ok` is not set.
    QString error;
    // The file is valid but holds nothing this importer can import: an
    // information, not a failure.
    bool nothingToImport = false;
    // A short fixed code of the failure; when set, the failure goes to the
    // status overlay instead of a message box.
    QString errorCode;
    QList<QString> warnings;
    QString displayName;
    QString folder;
    QString format;
    QList<ImportInfoRow> info;
    QList<ImportCountRow> contents;
};

} // namespace Vorn
