#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace Vorn {

// ImportOption: one choice an importer offers in the review, shown as a
// combo box (kind 0) or a check box (any other kind).
struct ImportOption
{
    static constexpr int Choice = 0;
    static constexpr int Toggle = 1;

    QString key;
    QString label;
    int kind = Choice;
    QList<QString> choiceLabels;
    QList<QVariant> choiceValues;
    int defaultIndex = 0;
    bool defaultChecked = false;
    // The review offers the option only when set; an option not offered
    // sends no value and the importer uses its own default.
    bool shown = true;
    QString help;
};

// ImportOptionValues: the chosen value of each offered option by its key (a
// choice's value, or a toggle's bool).
using ImportOptionValues = QHash<QString, QVariant>;

} // namespace Vorn
