#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace Vorn {

class Document;
class DocumentObject;
class PaperProperties;

// FieldContext: what field keys are resolved against when a text with field
// tokens is shown. Holds non-owning pointers; any of them may be null. The
// renderer of field tokens reads the last four members; the key resolution
// reads the first four.
struct FieldContext
{
    Document *document = nullptr;
    PaperProperties *sheet = nullptr; // the sheet the text is on
    QString fileName;                       // the value of "file.name"
    DocumentObject *object = nullptr;       // whose "object." fields are shown (an effective field object)

    int suppressPlaceholders = 0; // non-zero: an "object." field without object is empty, not a label
    const QHash<QString, QString> *overrides = nullptr; // field key (without "object.") -> shown text
    const QSet<QString> *hiddenKeys = nullptr;          // field keys shown as empty
    bool keepTokens = false;                            // write every token back unresolved
};

// resolveFieldKey: the value of a sheet, project, file, "date", "revision" or
// "object." key in the context. A key that is unknown or has no value gives the
// empty text when `emptyUnresolved` is set (printing, exports), else its
// placeholder label; "date" always gives the date. The key is taken whole:
// modifiers or blanks make it unknown.
QString resolveFieldKey(const QString &key, const FieldContext &context, bool emptyUnresolved);

// fieldPlaceholderLabel: the caption that stands for a field without a value:
// fixed labels for the built-in keys, a custom project field's stored name, else
// the last part of the key spelled out ("object.unitNumber" -> "Unit Number").
QString fieldPlaceholderLabel(const QString &key, const Document *document);

} // namespace Vorn
