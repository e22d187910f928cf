#pragma once

#include "io/ImportOption.h"
#include "ui/kit/ThemedDialog.h"

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;

namespace Vorn {

struct ImportReport;

// ImportReviewDialog: the confirmation step of every file import. Shows what
// the read found (file, format, information rows, counts, warnings) with the
// importer's shown options as check boxes and combo boxes; "Import" accepts
// and `optionValues` hands the choices to the importer's apply step. Shown
// for every successful read, also without options.
class ImportReviewDialog : public ThemedDialog
{
    Q_OBJECT

public:
    ImportReviewDialog(const QString &path, const ImportReport &report, const QList<ImportOption> &options,
                       QWidget *parent);

    // The chosen value of each shown option by key: a combo box's current
    // item data, a check box's state. Options not shown give no key.
    ImportOptionValues optionValues() const;

private:
    struct OptionRow
    {
        ImportOption option;
        QComboBox *combo = nullptr;
        QCheckBox *check = nullptr;
    };
    QList<OptionRow> rows;
};

} // namespace Vorn
